#pragma once
// Transitions as scripts: each procedure describes its frames to a sink (draws, then the frame's
// progress value), so the same geometry drives the device, a recorder in tests and benchmarks.
#include <cstdint>
#include <functional>
#include <vector>

namespace transitions {

// One sprite draw of picture 1 (old) or 2 (new); a source of all zeros is the whole picture.
struct SpriteDraw {
    int which = 2;
    float x = 0, y = 0, w = 0, h = 0;
    int alpha = 255;
    float srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    bool withFrame = false;
};

// What a transition reads from the engine's state.
struct TransGeometry {
    int width = 0;  // D3DTargetWidth
    int height = 0; // D3DTargetHeight
    int stepX = 2;  // TransitionStepX
    int stepY = 2;  // TransitionStepY
    int screenWidthPx = 0;
    int durationMs = 1000; // TransitionDuration

    // The horizontal slides move 4 px on screens wider than 1920 px.
    int SlideStep() const { return screenWidthPx > 1920 ? 4 : 2; }
};

class TransSink {
public:
    virtual ~TransSink() = default;
    // Presents the old picture with its frame once, before the first frame.
    virtual void RenderStill() = 0;
    // Starts a phase: TransitionStart := now, with this budget for its progress values.
    virtual void StartPhase(int budgetMs) = 0;
    virtual void Picture(const SpriteDraw& d) = 0;
    virtual void OverlayWhole() = 0;
    // Clears the whole target to black.
    virtual void ClearBlack() = 0;
    // Ends a frame: present, wait until the clock reaches progress x budget, pump messages.
    virtual void EndFrame(double progress) = 0;
    // Ends a frame without the pacing wait.
    virtual void EndFrameUnpaced() = 0;
};

// Sliding, wipe and fade family.
void PlayScrollSoftWipe(const TransGeometry& g, int direction, TransSink& out);
void PlayCrossFade(const TransGeometry& g, TransSink& out);
void PlayPushPull(const TransGeometry& g, int direction, TransSink& out);
void PlayDiagonalSlideIn(const TransGeometry& g, int corner, TransSink& out);
void PlaySlideIn(const TransGeometry& g, int edge, TransSink& out);
void PlayAlternate(const TransGeometry& g, int direction, TransSink& out);

// Blinds, zoom, scale, rectangle, curtain, squares and lines.
void PlayBlinds(const TransGeometry& g, int orientation, TransSink& out);
void PlayFocusZoom(const TransGeometry& g, int divisor, TransSink& out);
void PlayFocusZoomClear(const TransGeometry& g, TransSink& out);
void PlayScale(const TransGeometry& g, int grow, TransSink& out);
void PlayRectangle(const TransGeometry& g, int outward, TransSink& out);
void PlayRollCurtainRings(const TransGeometry& g, int outward, TransSink& out);
void PlayFancySquares(const TransGeometry& g, int cell, TransSink& out);
void PlayRollCurtainBands(const TransGeometry& g, int direction, TransSink& out);
// permutation(a, b) gives the integers a to b once each in random order.
using Permutation = std::function<std::vector<int32_t>(int32_t a, int32_t b)>;
void PlayRandomLines(const TransGeometry& g, int columns, const Permutation& permutation, TransSink& out);

} // namespace transitions
