/*
 * Works out window and control sizes from plain numbers and rectangles, keeping no state.
 * Fractions are turned into pixels through RoundEven, and FitFrameIntoArea treats width and height
 * separately with FitAxis.
 */
#include "app/LayoutCalculator.h"

#include "platform/Rounding.h"

#include <algorithm>

namespace LayoutCalculator {

int RoundEven(double v)
{
    return platform::RoundToInt32(v);
}

std::optional<double> DpiScaleFactor(int dpiY, int screenHeightPx)
{
    if (dpiY < 96 || (dpiY == 96 && screenHeightPx > 699))
        return std::nullopt;
    // A height of 600 gives 600 / 740, about 0.81. The lower bound of 1 keeps the factor above
    // zero.
    if (dpiY == 96)
        return std::max(1, screenHeightPx) / static_cast<double>(DesignHeightPx);
    return 96.0 / dpiY;
}

double WideScreenFactor(int screenWidthPx, int screenHeightPx)
{
    if (screenHeightPx <= 0)
        return 1.0;
    // 1280 x 800 gives 160 and so 1.2; 1024 x 768 gives 133 and so 1.0.
    const int aspect = RoundEven(static_cast<double>(screenWidthPx) / screenHeightPx * 100.0);
    return aspect >= 150 ? 1.2 : 1.0;
}

int WideScreenExtra(int canvasWidth)
{
    return RoundEven(0.2 * canvasWidth);
}

int TrimCanvasWidth(int widthPx)
{
    for (int k = 0; k < 3 && widthPx % 4 != 0 && widthPx > 0; ++k)
        --widthPx;
    return widthPx;
}

int FitListHeight(int listTop, int belowTop)
{
    return std::max(0, RoundEven(0.95 * (belowTop - listTop)));
}

OptionStrip FitOptionStrip(int canvasWidth, int comboLeft, int comboWidth, int buttonWidth)
{
    OptionStrip s;
    // Canvas 600 with combo and button 100 each gives w = 380: options 171 wide at 19 and 190,
    // side by side.
    const double w = std::max(0.0, 0.95 * (canvasWidth - comboWidth - buttonWidth));
    s.Width = RoundEven(w);
    s.Left = RoundEven(comboLeft + comboWidth + 0.05 * w);
    s.OptionWidth = RoundEven(0.45 * w);
    s.Option0Left = RoundEven(0.05 * w);
    s.Option1Left = RoundEven(0.5 * w);
    return s;
}

namespace {

void FitAxis(int& start, int frameLength, int& clientLength, int areaStart, int areaLength)
{
    // A frame of 800 in an area of 700 takes 100 off the client length. The shortened frame then
    // fits exactly, so the start lands on the area's start.
    if (frameLength > areaLength) {
        clientLength = std::max(0, clientLength - (frameLength - areaLength));
        frameLength = areaLength;
    }
    if (start < areaStart)
        start = areaStart;
    else if (start + frameLength > areaStart + areaLength)
        start = areaStart + areaLength - frameLength;
}

} // namespace

WindowFit FitFrameIntoArea(const QRect& frame, const QSize& client, const QRect& area)
{
    WindowFit fit{frame.topLeft(), client};
    if (area.isEmpty())
        return fit;
    int x = frame.left(), y = frame.top(), w = client.width(), h = client.height();
    FitAxis(x, frame.width(), w, area.left(), area.width());
    FitAxis(y, frame.height(), h, area.top(), area.height());
    return {QPoint(x, y), QSize(w, h)};
}

} // namespace LayoutCalculator
