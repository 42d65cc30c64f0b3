#pragma once
// The lyric and title rectangles, in pixels of the editing screen. Their defaults depend on the
// screen size: ApplyModelDefaults (ModelDefaults.h) sets them.
#include <cstdint>

struct TextRects {
    int32_t LyricPosX = 0;
    int32_t LyricPosY = 0;
    int32_t LyricPosW = 0;
    int32_t LyricPosH = 0; // one measured lyric line (the window measures it after start-up)
    int32_t TitlePosX = 0;
    int32_t TitlePosY = 0;
    int32_t TitlePosW = 0;
    int32_t TitlePosH = 0;

    bool operator==(const TextRects&) const = default;
};
