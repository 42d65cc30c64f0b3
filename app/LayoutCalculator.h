#pragma once
// The arithmetic of adapting the window to the screen, without widgets: the shrink factor for
// small or high-resolution screens, the wide-screen factor, the canvas trimmed to a multiple of
// 4 pixels and the option strip under the canvas.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace LayoutCalculator {

// Design size of the window in pixels at 96 dpi.
constexpr int DesignWidthPx = 960;
constexpr int DesignHeightPx = 740;

// f = screen height / 740 on a 96-dpi screen lower than 700 pixels, 96 / d above 96 dpi; no
// scaling (nullopt) below 96 dpi or on a 96-dpi screen of 700 pixels or more.
std::optional<double> DpiScaleFactor(int dpiY, int screenHeightPx);

// 1.2 when round(width / height x 100) is at least 150, else 1.0 (1.0 for a zero height).
double WideScreenFactor(int screenWidthPx, int screenHeightPx);

// round(v), halves to the even neighbour.
int RoundEven(double v);

// The extra width the wide layout adds to the window: round(0.2 x canvas width).
int WideScreenExtra(int canvasWidth);

// The canvas width after the wide factor, made up to three pixels narrower until it is a
// multiple of 4.
int TrimCanvasWidth(int widthPx);

// A list fitted to what lies below it: 0.95 x (top of the control below - top of the list),
// never negative.
int FitListHeight(int listTop, int belowTop);

// The option strip between the scale combo and the full-screen button.
struct OptionStrip {
    int Left = 0;
    int Width = 0;
    int Option0Left = 0;
    int Option1Left = 0;
    int OptionWidth = 0;
};
OptionStrip FitOptionStrip(int canvasWidth, int comboLeft, int comboWidth, int buttonWidth);

// The window on its first showing: a frame that does not lie inside the free area of the desktop
// (the screen without its panels) is moved into it, and a frame larger than the area loses the
// difference from its client size, so that no edge of the window is out of reach. An empty area
// changes nothing.
struct WindowFit {
    QPoint FrameTopLeft;
    QSize ClientSize;
};
WindowFit FitFrameIntoArea(const QRect& frame, const QSize& client, const QRect& area);

} // namespace LayoutCalculator
