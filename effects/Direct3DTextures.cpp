// The four texture and sprite pairs: bitmap images of pictures, picture, frame and text textures.
#include "effects/basDirect3D.h"
#include "effects/cFuncCall.h"

#include "platform/Rounding.h"
#include "platform/SoftD3D.h"
#include "platform/WorkerThreads.h"
#include "render/TextPath.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace basDirect3D {

namespace {

using namespace d3d;

// A 14-byte file header plus the 40-byte info header, which is also the offset of the first pixel.
constexpr int BmpHeadSize = 54;

// Writes the low byte first, as BMP requires on any host: 54 in 4 bytes becomes 36 00 00 00 in
// hex. The array must already reach offset + size.
void PutLE(QByteArray& b, int offset, uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        b[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// D3DXCreateTextureFromFileInMemoryEx through the caller; null when it gave nothing.
std::shared_ptr<Texture> TextureFromBytes(D3DState& d, const QByteArray& bytes, int usage, int pool)
{
    std::shared_ptr<Texture> result;
    // The creating functions catch this and report it through HasD3DError.
    if (!d.D3DXCaller)
        throw std::runtime_error("no D3DX library");
    d.D3DXCaller->FunctionName(QStringLiteral("D3DXCreateTextureFromFileInMemoryEx"));
    // The order must match the D3DX signature exactly, since nothing checks the types of this
    // list. It asks for one mip level, takes the format from the file and uses no scaling filter,
    // so an image in a larger power-of-two texture keeps its pixel size. The call's own result is
    // not read; an empty pointer means failure.
    d.D3DXCaller->CallFunction({&d.D3DDevice, bytes.constData(), static_cast<long long>(bytes.size()),
                                d.TextureSizeMode, d.TextureSizeMode, 1, usage, 0, pool, 1, -1, 0, 0, 0, &result});
    return result;
}

// The sprite belongs to the device and not to a texture, which is why callers can keep one while
// textures change.
std::shared_ptr<Sprite> NewSprite(D3DState& d)
{
    std::shared_ptr<Sprite> result;
    if (!d.D3DXCaller)
        throw std::runtime_error("no D3DX library");
    d.D3DXCaller->FunctionName(QStringLiteral("D3DXCreateSprite"));
    d.D3DXCaller->CallFunction({&d.D3DDevice, &result});
    return result;
}

} // namespace

// Layout: "BM", total size, 0, pixel offset 54, the 40-byte info header, then the rows bottom
// first, blue-green-red, each padded to a multiple of 4 bytes.
void RowsToBmpBytes(AppModel& model, int w, int h, int n, const BmpRowSource& row, QByteArray& bytes)
{
    w = std::max(0, w);
    h = std::max(0, h);
    // Needs w to be raised to 0 first, because std::clamp requires its lower bound not to exceed
    // the upper one. n is the number of pixels each source row really supplies.
    n = std::clamp(n, 0, w);
    // Rounds up to a multiple of 4: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4 gives 16. The
    // 64-bit type keeps wide images from overflowing.
    const int64_t stride = (static_cast<int64_t>(w) * 3 + 3) / 4 * 4;
    const int64_t imageSize = stride * h;
    // The model's header is filled in even when the image proves too large and the bytes come back
    // empty; its size field is then capped.
    BitmapInfoHeader& info = model.D3D.PictureBitmapInfo;
    info = BitmapInfoHeader{};
    info.biWidth = w;
    info.biHeight = h;
    info.biSizeImage = static_cast<int32_t>(std::min<int64_t>(imageSize, INT32_MAX));
    if (imageSize > INT32_MAX - BmpHeadSize) {
        bytes.clear();
        return;
    }
    // The buffer starts with undefined content, so every byte must be written: the memset covers
    // the header and the row loop covers each full stride.
    bytes = QByteArray(static_cast<qsizetype>(BmpHeadSize + imageSize), Qt::Uninitialized);
    std::memset(bytes.data(), 0, BmpHeadSize);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLE(bytes, 2, static_cast<uint32_t>(BmpHeadSize + imageSize), 4);
    PutLE(bytes, 10, BmpHeadSize, 4);
    PutLE(bytes, 14, 40, 4);
    PutLE(bytes, 18, static_cast<uint32_t>(w), 4);
    PutLE(bytes, 22, static_cast<uint32_t>(h), 4);
    PutLE(bytes, 26, 1, 2);
    PutLE(bytes, 28, 24, 2);
    PutLE(bytes, 34, static_cast<uint32_t>(imageSize), 4);
    auto* out = reinterpret_cast<uint8_t*>(bytes.data()) + BmpHeadSize;
    // Bands may run at the same time. Each writes only its own output lines and has its own
    // scratch row, and the row callback must be fit for parallel calls. It may fill the scratch
    // row or return a pointer to pixels it already has.
    const auto rows = [&](int top, int bottom) {
        std::vector<uint32_t> scratch(static_cast<size_t>(w));
        for (int y = top; y < bottom; ++y) {
            uint8_t* line = out + stride * (h - 1 - y);
            const uint32_t* px = row(y, scratch.data());
            int x = 0;
            if (px)
                for (; x < n; ++x) {
                    line[3 * x] = static_cast<uint8_t>(px[x]);
                    line[3 * x + 1] = static_cast<uint8_t>(px[x] >> 8);
                    line[3 * x + 2] = static_cast<uint8_t>(px[x] >> 16);
                }
            // Blackens what the source did not supply, together with the padding. With w = 5 and n
            // = 3 it clears 16 - 9 = 7 bytes; a null row leaves x at 0 and clears the whole line.
            std::memset(line + 3 * x, 0, static_cast<size_t>(stride - 3 * x));
        }
    };
    platform::RunRowBands(h, d3d::RasterThreadsFor(static_cast<int64_t>(w) * h), d3d::RasterBandRows, rows);
}

void PictureBoxToBmpBytes(AppModel& model, const QImage& pic, QByteArray& bytes)
{
    BitmapToBmpBytes(model, pic, pic.width(), pic.height(), bytes);
}

// Cuts or pads the bitmap to w by h without scaling: missing columns and rows turn black. The
// conversion guarantees 32-bit pixels, which the cast of the scan line relies on.
void BitmapToBmpBytes(AppModel& model, const QImage& bitmap, int w, int h, QByteArray& bytes)
{
    const QImage img = bitmap.convertToFormat(QImage::Format_RGB32);
    RowsToBmpBytes(
        model, w, h, std::min(w, img.width()),
        [&](int y, uint32_t*) {
            return y < img.height() ? reinterpret_cast<const uint32_t*>(img.constScanLine(y)) : nullptr;
        },
        bytes);
}

// Replaces one picture texture and keeps its sprite if there is one. Failure empties both halves
// of the pair and sets HasD3DError; success clears the flag. A value of which other than 1 means
// the second pair.
void CreatePictureTexture(AppModel& model, const QByteArray& bytes, int which)
{
    D3DState& d = model.D3D;
    auto& tex = which == 1 ? d.TexPicture1 : d.TexPicture2;
    auto& spr = which == 1 ? d.SprPicture1 : d.SprPicture2;
    try {
        // The old texture goes before the new one is made, so the two never need memory together,
        // and a failed load cannot leave the previous picture in place.
        tex.reset();
        tex = TextureFromBytes(d, bytes, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
        if (tex) {
            if (spr) {
                d.HasD3DError = false;
                return;
            }
            spr = NewSprite(d);
            if (spr) {
                d.HasD3DError = false;
                return;
            }
        }
    } catch (const std::exception&) {
    }
    d.HasD3DError = true;
    spr.reset();
    tex.reset();
}

// The image passes through an in-memory BMP because the D3DX loader takes the bytes of a file, not
// raw pixels.
void LoadPictureBoxTexture(AppModel& model, const QImage& pic, int which)
{
    QByteArray bytes;
    PictureBoxToBmpBytes(model, pic, bytes);
    CreatePictureTexture(model, bytes, which);
}

void LoadBitmapTexture(AppModel& model, const QImage& bitmap, int w, int h, int which)
{
    QByteArray bytes;
    BitmapToBmpBytes(model, bitmap, w, h, bytes);
    CreatePictureTexture(model, bytes, which);
}

// Unlike the picture pairs, this rebuilds the sprite each time. The texture is in the default pool
// and is lost with a reset, so ResetDevice and CheckDevice call this again.
void CreateFrameTexture(AppModel& model, const QByteArray& pngBytes)
{
    D3DState& d = model.D3D;
    try {
        d.SprFrame.reset();
        d.TexFrame.reset();
        d.TexFrame = TextureFromBytes(d, pngBytes, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
        if (d.TexFrame) {
            d.SprFrame = NewSprite(d);
            if (d.SprFrame) {
                d.HasD3DError = false;
                return;
            }
        }
    } catch (const std::exception&) {
    }
    d.HasD3DError = true;
    d.SprFrame.reset();
    d.TexFrame.reset();
}

void CreateTextTexture(AppModel& model, const QString& text, int align, const QString& fontName, double size, int style,
                       const QRectF& rect, int outlineWidth, int pattern, bool noOutline, uint32_t colour1,
                       uint32_t colour2, uint32_t outlineColour)
{
    D3DState& d = model.D3D;
    try {
        // A rectangle from a project file may be anything: the texture is never larger than
        // the back buffer.
        const QRectF r = ClampToBackBuffer(model, rect);
        // Taken from the clamped rectangle, so the stored size agrees with the one the text is
        // rendered in.
        d.TextTextureWidth = platform::RoundToInt32(r.width());
        d.TextTextureHeight = platform::RoundToInt32(r.height());
        d.TexText.reset();
        const basGdiPlus::TextFillContext fill = basGdiPlus::TextFillFor(model, d.D3DTargetWidth, d.D3DTargetHeight);
        QByteArray png = basGdiPlus::RenderTextToPngBytes(fill, text, align, fontName, size, style, r, outlineWidth,
                                                          pattern, noOutline, colour1, colour2, outlineColour);
        // The managed pool lets the text outlast a reset. An empty PNG skips the upload and ends
        // in the error path below, with neither texture nor sprite.
        if (!png.isEmpty())
            d.TexText = TextureFromBytes(d, png, 0, D3DPOOL_MANAGED);
        if (d.TexText) {
            if (!d.SprText)
                d.SprText = NewSprite(d);
            if (d.SprText) {
                d.HasD3DError = false;
                return;
            }
        }
    } catch (const std::exception&) {
    }
    d.HasD3DError = true;
    d.SprText.reset();
    d.TexText.reset();
}

// The limits are the sizes stored by TakeCanvasSize, so they follow the canvas only after an
// initialisation or a reset.
QRectF ClampToBackBuffer(const AppModel& model, const QRectF& rect)
{
    return basGdiPlus::ClampTextRect(rect, QSize(model.D3D.D3DTargetWidth, model.D3D.D3DTargetHeight));
}

} // namespace basDirect3D
