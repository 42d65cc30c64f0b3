#pragma once
// The PicBtn array: the fourteen main buttons with their captions (a row along the top, a column
// down the left), the banner beside them, and the small buttons the panels register. Paints each
// button's face for its state and forwards the mouse to the dispatcher.
#include <QImage>
#include <QObject>
#include <array>

struct AppModel;
class CommandDispatcher;
class PicBtn;
class QLabel;
class QWidget;

class ToolBar : public QObject {
    Q_OBJECT
public:
    static constexpr int MainButtonPx = 64;  // 960 twips
    static constexpr int PanelButtonPx = 28; // 420 twips
    static constexpr int IconButtonPx = 40;  // button 50, 600 twips

    ToolBar(AppModel& model, CommandDispatcher& dispatcher, QWidget* topRowParent, QWidget* leftColumnParent);

    QWidget* TopRow() const { return topRow_; }
    QWidget* LeftColumn() const { return leftColumn_; }
    QLabel* PicCopyRight() const { return banner_; }

    // A small button made by a panel.
    void Register(PicBtn* button);
    PicBtn* Button(int index) const;
    QLabel* Label5(int index) const;

    // FrmMain.DrawToolButton.
    void DrawToolButton(int index, int state);
    // FrmMain.PaintToolButtonsAndBanner (button 50 is painted with the window icon).
    void PaintToolButtonsAndBanner();
    void SetProgramIcon(const QImage& icon) { programIcon_ = icon; }
    const QImage& ProgramIcon() const { return programIcon_; }
    // The dispatcher's hover state of a button as last painted (0, 1, 2), for tests and repaints.
    int PaintedState(int index) const;

private:
    PicBtn* MakeMainButton(int index, QWidget* parent);

    AppModel& model_;
    CommandDispatcher& dispatcher_;
    QWidget* topRow_;
    QWidget* leftColumn_;
    QLabel* banner_ = nullptr;
    std::array<PicBtn*, 51> buttons_{};
    std::array<QLabel*, 14> labels_{};
    std::array<int, 51> painted_{};
    QImage programIcon_;
};
