#pragma once
// The text-style dialog's working copy of one text style and the rules that move it between the
// five style slots and the dialog's lists. No widgets.
#include <QString>
#include <QStringList>
#include <cstdint>

struct AppModel;
struct TextStyle;

// What the dialog edits; kept by the dialog itself, so nothing outside sees a half-made choice.
struct FontWorkingCopy {
    uint32_t StartColor = 0; // 0x00BBGGRR
    uint32_t EndColor = 0;
    uint32_t BorderColor = 0;
    QString Name;
    int32_t Size = 0;
    int32_t Align = 0;
    int32_t Pattern = 0;
    int32_t BorderWidth = 0;
    int32_t Style = 0;
    bool operator==(const FontWorkingCopy&) const = default;
};

namespace basPubicSubs {

// Slots 1 to 4: the slot's fields. Slot 5 (lyric highlight): its pattern and colours, the rest
// from the lyric slot.
FontWorkingCopy LoadFontSlot(const TextStyle& styles, int slot);
// Slots 1 to 4: every field; slot 5: only the pattern and the two colours. Storing the headline
// slot also restyles the current photo's headline (all but the font name and the alignment).
void StoreFontSlot(AppModel& model, int slot, const FontWorkingCopy& copy);

} // namespace basPubicSubs

namespace fontdialog {

constexpr int SlotCount = 5;

QStringList SizeItems(int slot);      // 16, 24, ... 112; the title slot up to 200
QStringList AlignItems();
QStringList PatternItems(int slot);   // the headline slot has no rainbow
QStringList BorderSizeItems();
QStringList StyleItems();

// The stored pattern value of a pattern list row, and the row of a stored value. A value that is
// not one of the list's own selects no row (-1); the headline slot shows a rainbow as the solid fill.
int32_t PatternValueOfRow(int slot, int row);
int PatternRowOfValue(int slot, int32_t value);

// Which lists and swatches a slot lets the user change.
struct EnabledControls {
    bool Name = true, Size = true, Align = true, Pattern = true, BorderSize = true, Style = true;
    bool StartColor = true, EndColor = true, BorderColor = true;
    bool operator==(const EnabledControls&) const = default;
};
EnabledControls EnabledFor(int slot);

} // namespace fontdialog
