/*
 * Moves text styles between the model and the font dialog's working copy, and supplies the
 * dialog's list entries and enabled controls. A slot is loaded into a copy, edited there and
 * stored back as a whole. The lyric highlight is a special slot: it has a pattern and two colours
 * of its own and borrows the rest from the lyric slot. List rows and stored pattern values differ,
 * so the two pattern functions have to stay inverses of each other and in step with PatternItems.
 */
#include "ui/FontSlots.h"

#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

namespace basPubicSubs {

FontWorkingCopy LoadFontSlot(const TextStyle& styles, int slot)
{
    // The highlight starts as a copy of the lyric slot, and its own three values are laid over it
    // further down.
    const int from = slot == LyricHighlightSlot ? static_cast<int>(LyricSlot) : slot;
    FontWorkingCopy c;
    // Slots count from 1. Any other number yields a default working copy instead of reading
    // outside the arrays.
    if (from < 1 || from > TextStyle::SlotCount)
        return c;
    c.StartColor = styles.FontStartColor[from];
    c.EndColor = styles.FontEndColor[from];
    c.BorderColor = styles.BorderColor[from];
    c.Name = styles.fFontName[from];
    c.Size = styles.fFontSize[from];
    c.Align = styles.fFontAlign[from];
    c.Pattern = styles.fFontPattern[from];
    c.BorderWidth = styles.fBorderWidth[from];
    c.Style = styles.fFontStyle[from];
    if (slot == LyricHighlightSlot) {
        c.Pattern = styles.LyricDynamicFontPattern;
        c.StartColor = styles.LyricDynamicFontStartColor;
        c.EndColor = styles.LyricDynamicFontEndColor;
    }
    return c;
}

void StoreFontSlot(AppModel& model, int slot, const FontWorkingCopy& c)
{
    TextStyle& s = model.Styles;
    // Stores the highlight's own three values and leaves. Going on would write the borrowed font,
    // size and border somewhere they do not belong.
    if (slot == LyricHighlightSlot) {
        s.LyricDynamicFontPattern = c.Pattern;
        s.LyricDynamicFontStartColor = c.StartColor;
        s.LyricDynamicFontEndColor = c.EndColor;
        return;
    }
    if (slot < 1 || slot > TextStyle::SlotCount)
        return;
    s.FontStartColor[slot] = c.StartColor;
    s.FontEndColor[slot] = c.EndColor;
    s.BorderColor[slot] = c.BorderColor;
    s.fFontName[slot] = c.Name;
    s.fFontSize[slot] = c.Size;
    s.fFontAlign[slot] = c.Align;
    s.fFontPattern[slot] = c.Pattern;
    s.fBorderWidth[slot] = c.BorderWidth;
    s.fFontStyle[slot] = c.Style;

    PhotoEntry& p = model.Photos;
    const int i = model.Editor.CurrentPhoto;
    // A headline style also goes to the current photo, provided there is one: its index has to lie
    // between 1 and NowI and inside the headline arrays.
    if (slot != HeadlineSlot || i < 1 || i > p.NowI || !p.HeadSize.InRange(i))
        return;
    // Called after the slot has been updated, so the photo gets the new style.
    CopyHeadlineSlotStyle(p, i, s);
}

} // namespace basPubicSubs

namespace fontdialog {

QStringList SizeItems(int slot)
{
    QStringList items;
    // Sizes go up in steps of 8, so the largest size is listed only when it lies a whole number of
    // steps above the smallest.
    for (int size = TextStyle::SmallestSize; size <= TextStyle::LargestSize(slot); size += 8)
        items << QString::number(size);
    return items;
}

QStringList AlignItems()
{
    return {QStringLiteral("左上"), QStringLiteral("中上"), QStringLiteral("右上"), QStringLiteral("左中"), QStringLiteral("正中"),
            QStringLiteral("右中"), QStringLiteral("左下"), QStringLiteral("中下"), QStringLiteral("右下")};
}

QStringList PatternItems(int slot)
{
    QStringList items{QStringLiteral("固定颜色"), QStringLiteral("彩虹颜色"), QStringLiteral("左右渐变"), QStringLiteral("上下渐变"),
                      QStringLiteral("左上右下渐变"), QStringLiteral("右上左下渐变"), QStringLiteral("左中右渐变"), QStringLiteral("上中下渐变"),
                      QStringLiteral("左上中右下渐变"), QStringLiteral("右上中左下渐变")};
    // Headlines have no rainbow entry. Taking it out moves the later rows up by one, which
    // PatternValueOfRow makes up for.
    if (slot == HeadlineSlot)
        items.removeAt(1);
    return items;
}

QStringList BorderSizeItems() { return {"0", "1", "2", "3", "4", "5"}; }

QStringList StyleItems() { return {QStringLiteral("正常"), QStringLiteral("粗体"), QStringLiteral("斜体"), QStringLiteral("粗斜体")}; }

// Values are even numbers in the order of the full list. Row 1 stands for 2 in general but for 4
// in a headline, where value 2, the rainbow, is skipped; a headline with no row selected gives 0.
int32_t PatternValueOfRow(int slot, int row)
{
    if (slot == HeadlineSlot)
        return row <= 0 ? 0 : 2 * row + 2;
    return 2 * row;
}

int PatternRowOfValue(int slot, int32_t value)
{
    const int rows = static_cast<int>(PatternItems(slot).size());
    if (slot == HeadlineSlot && value == 2)
        return 0; // headlines have no rainbow: shown, and then stored, as the solid fill
    // Searches with the forward mapping, so the rule is written down once. A value that no row
    // stands for, such as an odd one, gives -1, which means no selection.
    for (int row = 0; row < rows; ++row)
        if (PatternValueOfRow(slot, row) == value)
            return row;
    return -1;
}

EnabledControls EnabledFor(int slot)
{
    EnabledControls e;
    // Alignment can be chosen for the caption slot alone.
    e.Align = slot == CaptionSlot;
    if (slot == LyricHighlightSlot) {
        // These settings are borrowed from the lyric slot and would not be stored for the
        // highlight, so their controls are switched off.
        e.Name = e.Size = e.BorderSize = e.Style = false;
        e.BorderColor = false;
    }
    return e;
}

} // namespace fontdialog
