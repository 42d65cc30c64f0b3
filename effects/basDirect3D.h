#pragma once
// The effect engine over the software device: the device's life (initialisation with its
// result codes, release, the timer's check and the reset), the D3DX library search, the four
// texture and sprite pairs, the sprite draws, the still frame and the paced frame loop.
// Everything works on AppModel::D3D; nothing raises to its caller.
#include "platform/FrameClock.h"
#include "platform/FrameSink.h"
#include "project/model/AppModel.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace basDirect3D {

// ---- device lifecycle ----

// Creates the device on pic (the canvas), sets D3DInitState (0 to 6), IsD3DReady, IsDeviceLost.
void InitDirect3D(AppModel& model, platform::FrameSink& pic);
// Releases every Direct3D object and the D3DX caller; the flags are left to the callers.
void ReleaseDirect3D(AppModel& model);
// The 500 ms timer's check (only while IsD3DReady and not IsBusy): resets the device when the
// canvas size changed, re-creates it after an internal driver error, else updates IsDeviceLost.
void CheckDevice(AppModel& model);
// Resets the device to pic's current size and rebuilds the frame texture when a frame is chosen.
void ResetDevice(AppModel& model, platform::FrameSink& pic);
// The D3DX library search (versions 50 down to 24); creates D3DXCaller bound to the library.
bool LoadD3DX(AppModel& model);

// The texts start-up shows for D3DInitState (empty for 0).
QString D3DErrorText(int d3dInitState);

// ---- textures ----

// A complete 24-bit bottom-up Windows bitmap file of an image (rows padded to 4 bytes), and
// the header kept in PictureBitmapInfo.
void PictureBoxToBmpBytes(AppModel& model, const QImage& pic, QByteArray& bytes);
void BitmapToBmpBytes(AppModel& model, const QImage& bitmap, int w, int h, QByteArray& bytes);
// The same for a w x h bitmap given row by row: row(y, scratch) gives the first n pixels (RGB32)
// of row y, in scratch (room for w pixels) or elsewhere, or null for a row past the bitmap (the
// rest of a row and such rows are 0). Rows are asked for on the raster threads, each once.
using BmpRowSource = std::function<const uint32_t*(int y, uint32_t* scratch)>;
void RowsToBmpBytes(AppModel& model, int w, int h, int n, const BmpRowSource& row, QByteArray& bytes);
// Image file bytes into picture texture 1 (which = 1) or 2 (any other value), and once its sprite.
void CreatePictureTexture(AppModel& model, const QByteArray& bytes, int which);
void LoadPictureBoxTexture(AppModel& model, const QImage& pic, int which);
void LoadBitmapTexture(AppModel& model, const QImage& bitmap, int w, int h, int which);
// The frame at the preview's size (PNG bytes) into the frame texture and sprite.
void CreateFrameTexture(AppModel& model, const QByteArray& pngBytes);
// The text alone, rendered once into the text texture (its rectangle's size, clamped to the back
// buffer), and once its sprite. Colours are ARGB.
void CreateTextTexture(AppModel& model, const QString& text, int align, const QString& fontName, double size, int style,
                       const QRectF& rect, int outlineWidth, int pattern, bool noOutline, uint32_t colour1,
                       uint32_t colour2, uint32_t outlineColour);
// A text rectangle made safe for a texture: sides within 0 .. the back buffer's, the position
// within one back buffer of it (values from a project file may be anything).
QRectF ClampToBackBuffer(const AppModel& model, const QRectF& rect);

// ---- sprite draws (between BeginScene and EndScene; see platform/SoftD3D.h for the pixel mapping) ----

// Picture 1 (which = 1) or 2 into (x, y, w, h) at alpha 0 to 255; source (srcX, srcY, srcW, srcH)
// in texels, all four 0 for the whole picture; withFrame adds the frame overlay over (x, y, w, h).
void DrawPicture(AppModel& model, float x, float y, float w, float h, int which, int alpha, float srcX, float srcY,
                 float srcW, float srcH, bool withFrame);
// The text texture into (x, y, w, h); source all 0 for the whole text.
void DrawText(AppModel& model, float x, float y, float w, float h, int unused, int alpha, float srcX, float srcY,
              float srcW, float srcH);
// The part of the frame over (x, y, w, h), unscaled; w or h = FrameToEdge reaches the edge.
constexpr float FrameToEdge = -32000.0f;
void DrawFrameOverlay(AppModel& model, float x, float y, float w, float h);
// Picture 1 with the frame, presented.
void RenderStill(AppModel& model);

int32_t PackLong(int b0, int b1, int b2, int b3);
int32_t ColorARGB(int a, int r, int g, int b);

// ---- the frame loop ----

// True when frames are drawn (a ready device, not lost, no error).
bool CanDraw(const AppModel& model);
// BeginScene, draw(), EndScene, Present to D3DHwnd, unless the device is lost or an error is set.
template <class Draw>
void DrawFrame(AppModel& model, Draw&& draw);
// Waits (1-ms waits) while progress > elapsed / budget, i.e. progress * budget > now - start,
// then lets window events run once. A budget of 0 never waits; a late frame is never skipped.
void PaceFrame(int64_t phaseStart, int budgetMs, double progress);
// One frame of a phase: DrawFrame then PaceFrame.
template <class Draw>
void PlayFrame(AppModel& model, int64_t phaseStart, int budgetMs, double progress, Draw&& draw)
{
    DrawFrame(model, std::forward<Draw>(draw));
    PaceFrame(phaseStart, budgetMs, progress);
}

// Milliseconds of the animation clock (timeGetTime).
inline int64_t timeGetTime() { return platform::Clock().NowMs(); }

// Non-template parts of DrawFrame.
bool BeginFrame(AppModel& model);
void EndFrame(AppModel& model);

template <class Draw>
void DrawFrame(AppModel& model, Draw&& draw)
{
    if (!BeginFrame(model))
        return;
    try {
        draw();
    } catch (const std::exception&) {
        // A failing step skips the rest of this frame's draws. The scene must still end: a
        // device left inside a scene refuses every later reset and stays lost for good.
    }
    EndFrame(model);
}

// The device's last presented frame (what "the screen" shows); null without a device.
QImage ScreenContent(const AppModel& model);

} // namespace basDirect3D

namespace basPubicSubs {

// The integers a to b once each in random order (the shared generator, reseeded from the
// clock); empty when b < a.
std::vector<int32_t> RandomPermutation(int32_t a, int32_t b);

} // namespace basPubicSubs
