#pragma once
// The text-style dialog "选择字体风格" for one of the five text styles: font, size, alignment,
// fill pattern, outline width, font style and three colours. It edits its own working copy;
// Run stores the copy into the slot after the dialog has closed by " 确定 ".
#include "ui/FontSlots.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QListWidget;
class TextButton;
struct AppModel;

// Asks the user for a colour: the chosen 0x00BBGGRR, or -1 when cancelled. The dialog's own
// default is the program's colour picker (basPubicSubs::PickColor); tests script it.
using ColorPicker = std::function<int64_t(uint32_t initial, QWidget* owner)>;

struct FontDialogResult {
    bool Stored = false;
    // The headline font changed: the caller measures the headlines again.
    bool HeadlineFontChanged = false;
};

class FrmFont : public QDialog {
    Q_OBJECT
public:
    // slot: 1 caption, 2 headline, 3 lyrics, 4 titles, 5 lyric highlight.
    FrmFont(AppModel& model, int slot, ColorPicker picker = {}, QWidget* parent = nullptr);

    // Runs the dialog for the model's FontDialogSlot; " 确定 " stores the working copy.
    static FontDialogResult Run(AppModel& model, QWidget* parent = nullptr, ColorPicker picker = {});

    const FontWorkingCopy& WorkingCopy() const { return copy_; }
    int Slot() const { return slot_; }

    std::array<QLabel*, 7> Label1{};
    std::array<QLabel*, 6> Style{}; // only 0 and 5 exist
    QListWidget* ListName = nullptr;
    QListWidget* ListSize = nullptr;
    QListWidget* ListAlign = nullptr;
    QListWidget* ListPattern = nullptr;
    QListWidget* ListBorderSize = nullptr;
    QListWidget* ListStyle = nullptr;
    QLabel* LblStartColor = nullptr;
    QLabel* LblEndColor = nullptr;
    QLabel* LblBorderColor = nullptr;
    std::array<TextButton*, 1> LblBtn{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void PickInto(QLabel* swatch, uint32_t& field);
    static void SetSwatch(QLabel* swatch, uint32_t colour);

    AppModel& model_;
    int slot_;
    ColorPicker picker_;
    FontWorkingCopy copy_;
};
