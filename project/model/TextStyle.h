#pragma once
// The text styles of the captions, headlines, lyrics and titles, and the lyric highlight.
#include <cstddef> // VbArray.h uses size_t without including it

#include "platform/VbArray.h"

#include <QString>
#include <cstdint>

// Slot numbers of the style arrays.
enum TextStylePurpose : int {
    CaptionSlot = 1,
    HeadlineSlot = 2,
    LyricSlot = 3,
    TitleSlot = 4,
    LyricHighlightSlot = 5, // only pattern and colours; the rest comes from LyricSlot
};

struct TextStyle {
    static constexpr int SlotCount = 4; // slots held by the arrays below

    // What the text-style dialog offers: sizes from 16 to 112 (titles to 200), outlines 0 to 5.
    // Sizes and outlines read from files are held to these.
    static constexpr int32_t SmallestSize = 16;
    static constexpr int32_t LargestSize(int slot) { return slot == TitleSlot ? 200 : 112; }
    static constexpr int32_t WidestOutline = 5;

    // Slots 1..4, indexed by TextStylePurpose. Colours are 0x00BBGGRR.
    VbArray<uint32_t> FontStartColor{1, SlotCount};
    VbArray<uint32_t> FontEndColor{1, SlotCount};
    VbArray<uint32_t> BorderColor{1, SlotCount};
    VbArray<QString> fFontName{1, SlotCount};
    VbArray<int32_t> fFontSize{1, SlotCount};
    VbArray<int32_t> fFontAlign{1, SlotCount};   // 0..8: column = value mod 3, row = value div 3
    VbArray<int32_t> fFontPattern{1, SlotCount}; // TextFillPattern
    VbArray<int32_t> fBorderWidth{1, SlotCount}; // 0..5
    VbArray<int32_t> fFontStyle{1, SlotCount};   // 0 regular, 1 bold, 2 italic, 3 bold italic

    // Slot 5, the lyric highlight.
    int32_t LyricDynamicFontPattern = 6;
    uint32_t LyricDynamicFontStartColor = 0x000000FF; // red
    uint32_t LyricDynamicFontEndColor = 0x0000FFFF;   // yellow

    // The default text font (the UI font when installed, else Arial) and the text-style
    // dialog's slot; the dialog's working copy starts from these.
    QString CurFontName = QStringLiteral("Arial");
    int FontDialogSlot = 1;

    bool operator==(const TextStyle&) const = default;

    TextStyle()
    {
        for (int i = 1; i <= SlotCount; ++i) {
            FontStartColor[i] = 0x00FFFFFF; // white
            FontEndColor[i] = 0x00FF0000;   // blue
            BorderColor[i] = 0x00010101;    // RGB(1, 1, 1): the colour picker never gives black
            fFontName[i] = CurFontName;
            fFontSize[i] = 56;
            fFontAlign[i] = 4;
            fFontPattern[i] = 0;
            fBorderWidth[i] = 2;
            fFontStyle[i] = 1;
        }
        FontStartColor[HeadlineSlot] = 0x000000FF; // red
        FontEndColor[HeadlineSlot] = 0x0000FFFF;   // yellow
        fFontSize[HeadlineSlot] = 64;
        fFontSize[TitleSlot] = 120;
        fFontAlign[CaptionSlot] = 8; // right, bottom
        fFontPattern[HeadlineSlot] = 6;
        fBorderWidth[TitleSlot] = 3;
    }
};
