#pragma once
// The geometry of the five ImageFitMode values: where a W x H picture goes in an SW x SH box.
// Single-precision arithmetic; whole pixels by rounding halves to even.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace render {

enum ImageFitMode : int32_t {
    FitCentred = 0,      // "正常居中"
    FitRandomNative = 1, // "原始大小位置随机"
    FitTiled = 2,        // "原始大小平铺"
    FitKeepAspect = 3,   // "全屏保持宽高比例"
    FitStretched = 4,    // "全屏拉伸"
};

struct FitRectF {
    float X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const FitRectF&) const = default;
};

int32_t RoundToInt(float v); // halves to even

// The fit rectangle (mode 3, and mode 0 for a picture larger than the box).
FitRectF FitRectangle(float SW, float SH, int32_t W, int32_t H);
// The same with each value rounded to whole pixels, as the drawing of decoded TGA/PCX takes it.
QRect FitRectangleRounded(float SW, float SH, int32_t W, int32_t H);
// Mode 0: the picture fits at native size.
bool FitsNatively(float SW, float SH, int32_t W, int32_t H);
// Mode 0 native position: (round((SW - W) / 2), round((SH - H) / 2)).
QPoint CentredPosition(float SW, float SH, int32_t W, int32_t H);
// Mode 1 with (0, 0): Randomize from the clock, then x from the first Rnd, y from the second.
QPoint RandomPosition(float SW, float SH, int32_t W, int32_t H);
// Mode 2: columns Int(SW / W) + 1 and rows Int(SH / H) + 1.
QSize TileCount(float SW, float SH, int32_t W, int32_t H);
// The size the picture is drawn at in a mode (for scaled decoding): native in modes 1 and 2 and
// mode 0 when it fits, the rounded fit size, or the box in mode 4.
QSize DrawnSize(int32_t mode, float SW, float SH, int32_t W, int32_t H);

} // namespace render
