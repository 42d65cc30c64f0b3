// Sprite draws, the still frame, colour packing, the frame loop and the random permutation.
#include "effects/basDirect3D.h"

#include "platform/Rounding.h"
#include "platform/VbRandom.h"

#include <QTime>
#include <cmath>
#include <exception>

namespace basDirect3D {

namespace {

using namespace d3d;

int32_t R(double v) { return platform::RoundToInt32(v); }

D3DCOLOR ColourFor(int alpha)
{
    return alpha == 255 ? 0xFFFFFFFFu : static_cast<D3DCOLOR>(ColorARGB(alpha, 255, 255, 255));
}

// Begin, transform, draw, End with one pair; false when any step failed.
bool SpriteDraw(D3DState& d, Sprite* sprite, const Texture* texture, const RECT& src, float sx, float sy, float tx,
                float ty, D3DCOLOR colour)
{
    if (!sprite || !texture)
        return false;
    d.SpriteMatrix._11 = sx;
    d.SpriteMatrix._22 = sy;
    d.SpriteMatrix._41 = tx;
    d.SpriteMatrix._42 = ty;
    d.SpriteMatrix._33 = 1.0f;
    d.SpriteMatrix._44 = 1.0f;
    d.SpriteSrcRect = src;
    if (sprite->Begin(D3DXSPRITE_ALPHABLEND) != D3D_OK)
        return false;
    const bool ok = sprite->SetTransform(d.SpriteMatrix) == D3D_OK &&
                    sprite->Draw(texture, &d.SpriteSrcRect, nullptr, nullptr, colour) == D3D_OK;
    const bool ended = sprite->End() == D3D_OK;
    return ok && ended;
}

// The source rectangle and scale of a draw of (w x h): a source of 0 x 0 is the whole
// fullW x fullH; otherwise it must have both sides. False: nothing to draw.
bool SourceAndScale(float w, float h, float srcX, float srcY, float srcW, float srcH, int fullW, int fullH,
                    RECT& src, float& sx, float& sy)
{
    if ((srcW == 0) != (srcH == 0))
        return false;
    if (srcW == 0) {
        if (fullW == 0 || fullH == 0)
            return false;
        src = RECT{0, 0, fullW, fullH};
        sx = w / static_cast<float>(fullW);
        sy = h / static_cast<float>(fullH);
    } else {
        // Partial draws (the wipe's column, the gather's tiles) take their source position.
        src = RECT{R(srcX), R(srcY), R(srcX + srcW), R(srcY + srcH)};
        sx = w / srcW;
        sy = h / srcH;
    }
    return sx != 0 && sy != 0;
}

// One draw with a texture and sprite pair; a failed one raises the device error and drops the
// pair, so later draws of it are skipped. False when it failed.
bool DrawOrDrop(D3DState& d, std::shared_ptr<Sprite>& sprite, std::shared_ptr<Texture>& texture, const RECT& src,
                float sx, float sy, float tx, float ty, D3DCOLOR colour)
{
    bool ok = false;
    try {
        ok = SpriteDraw(d, sprite.get(), texture.get(), src, sx, sy, tx, ty, colour);
    } catch (const std::exception&) {
    }
    if (!ok) {
        d.HasD3DError = true;
        sprite.reset();
        texture.reset();
    }
    return ok;
}

} // namespace

int32_t PackLong(int b0, int b1, int b2, int b3)
{
    const uint32_t v = (static_cast<uint32_t>(b3 & 0xFF) << 24) | (static_cast<uint32_t>(b2 & 0xFF) << 16) |
                       (static_cast<uint32_t>(b1 & 0xFF) << 8) | static_cast<uint32_t>(b0 & 0xFF);
    return static_cast<int32_t>(v);
}

int32_t ColorARGB(int a, int r, int g, int b)
{
    return PackLong(b, g, r, a);
}

void DrawPicture(AppModel& model, float x, float y, float w, float h, int which, int alpha, float srcX, float srcY,
                 float srcW, float srcH, bool withFrame)
{
    D3DState& d = model.D3D;
    auto& tex = which == 1 ? d.TexPicture1 : d.TexPicture2;
    auto& spr = which == 1 ? d.SprPicture1 : d.SprPicture2;
    RECT src;
    float sx;
    float sy;
    if (!SourceAndScale(w, h, srcX, srcY, srcW, srcH, d.D3DTargetWidth, d.D3DTargetHeight, src, sx, sy))
        return;
    if (!DrawOrDrop(d, spr, tex, src, sx, sy, x, y, ColourFor(alpha)))
        return;
    if (withFrame)
        DrawFrameOverlay(model, x, y, w, h);
}

void DrawText(AppModel& model, float x, float y, float w, float h, int, int alpha, float srcX, float srcY, float srcW,
              float srcH)
{
    D3DState& d = model.D3D;
    RECT src;
    float sx;
    float sy;
    if (!SourceAndScale(w, h, srcX, srcY, srcW, srcH, d.TextTextureWidth, d.TextTextureHeight, src, sx, sy))
        return;
    DrawOrDrop(d, d.SprText, d.TexText, src, sx, sy, x, y, ColourFor(alpha));
}

void DrawFrameOverlay(AppModel& model, float x, float y, float w, float h)
{
    D3DState& d = model.D3D;
    if (model.Settings.PictureFrameNum == 0 || w == 0 || h == 0)
        return;
    // A frame whose texture went with a device re-creation draws nothing rather than blocking
    // every later preview with an error.
    if (!d.TexFrame || !d.SprFrame)
        return;
    const RECT src{R(x), R(y), w == FrameToEdge ? d.D3DTargetWidth : R(x + w),
                   h == FrameToEdge ? d.D3DTargetHeight : R(y + h)};
    bool ok = false;
    try {
        ok = SpriteDraw(d, d.SprFrame.get(), d.TexFrame.get(), src, 1.0f, 1.0f, x, y, 0xFFFFFFFFu);
    } catch (const std::exception&) {
    }
    if (!ok) {
        d.HasD3DError = true;
        d.TexFrame.reset();
        d.SprFrame.reset();
    }
}

bool CanDraw(const AppModel& model)
{
    const D3DState& d = model.D3D;
    return d.D3DDevice && !d.IsDeviceLost && !d.HasD3DError;
}

bool BeginFrame(AppModel& model)
{
    if (!CanDraw(model))
        return false;
    model.D3D.D3DDevice->BeginScene();
    return true;
}

void EndFrame(AppModel& model)
{
    D3DState& d = model.D3D;
    if (!d.D3DDevice)
        return;
    d.D3DDevice->EndScene();
    d.D3DDevice->Present(nullptr, nullptr, d.D3DHwnd, nullptr);
}

void RenderStill(AppModel& model)
{
    DrawFrame(model, [&] {
        DrawPicture(model, 0, 0, static_cast<float>(model.D3D.D3DTargetWidth),
                    static_cast<float>(model.D3D.D3DTargetHeight), 1, 255, 0, 0, 0, 0, false);
        DrawFrameOverlay(model, 0, 0, FrameToEdge, FrameToEdge);
    });
}

void PaceFrame(int64_t phaseStart, int budgetMs, double progress)
{
    platform::FrameClock& clock = platform::Clock();
    if (budgetMs > 0 && std::isfinite(progress)) {
        // progress > elapsed / budget, compared as progress * budget > elapsed.
        const double due = progress * static_cast<double>(budgetMs);
        for (;;) {
            const double ahead = due - static_cast<double>(clock.NowMs() - phaseStart);
            if (!(ahead > 0))
                break;
            // One wait for the rest; it serves window events as the 1-ms waits do.
            clock.WaitMs(static_cast<int>(std::min(std::ceil(ahead), 1000.0)));
        }
    }
    clock.PumpOnce();
}

QImage ScreenContent(const AppModel& model)
{
    return model.D3D.D3DDevice ? model.D3D.D3DDevice->LastPresented() : QImage();
}

} // namespace basDirect3D

namespace basPubicSubs {

std::vector<int32_t> RandomPermutation(int32_t a, int32_t b)
{
    if (b < a)
        return {};
    const int64_t n = static_cast<int64_t>(b) - a + 1;
    std::vector<int32_t> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<int32_t>(a + i);
    platform::VbRandom& rnd = platform::SharedRandom();
    rnd.Randomize(static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f);
    for (int64_t i = n - 1; i >= 0; --i) {
        const auto j = static_cast<int64_t>(static_cast<double>(rnd.Next()) * static_cast<double>(i + 1));
        std::swap(out[static_cast<size_t>(i)], out[static_cast<size_t>(std::min(j, i))]);
    }
    return out;
}

} // namespace basPubicSubs
