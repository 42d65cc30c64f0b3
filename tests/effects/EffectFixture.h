#pragma once
// A ready software device on a recording canvas, a manual clock and fresh fake hardware, for
// tests that play previews and read their frames by pixels.
#include "effects/basDirect3D.h"
#include "platform/D3DXModules.h"
#include "platform/FrameClock.h"
#include "platform/FrameSink.h"
#include "platform/SoftD3D.h"
#include "project/model/AppModel.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <cctype>
#include <memory>
#include <string>

namespace fxtest {

// Coordinate-coded picture: red = x, green = y, blue = the given value (opaque).
inline QImage CodedImage(int w, int h, int blue = 0)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, blue));
    return img;
}

inline QImage SolidImage(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    return img;
}

inline QByteArray Encode(const QImage& img, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

// A sprite draw of a source rectangle scaled by Sx, Sy then moved by Tx, Ty.
struct DrawCase {
    const char* Name;
    d3d::RECT Src;
    float Sx, Sy, Tx, Ty;
    d3d::D3DMATRIX Matrix() const { return {Sx, 0, 0, 0, 0, Sy, 0, 0, 0, 0, 1, 0, Tx, Ty, 0, 1}; }
};

// A test case's name for a parameterised suite: a case's words with every other character made '_'.
struct NameOfCase {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        std::string name;
        for (const char* p = info.param.Name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    }
};

// rgb of a pixel without alpha.
inline QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// The pixels where two pictures of one size differ (alpha ignored).
inline QRect DiffBox(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Px(a, x, y) != Px(b, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A back-buffer pixel and the texel of a coded picture it must show (Tx < 0: left untouched).
struct TexelProbe {
    int Px, Py, Tx, Ty;
};

// A sprite draw (destination, source) and four probes of what it must show.
struct MapCase {
    const char* Name;
    float X, Y, W, H, SrcX, SrcY, SrcW, SrcH;
    TexelProbe Probes[4];
};

template <size_t N>
void ExpectTexels(const QImage& img, const TexelProbe (&probes)[N], int blue, QRgb untouched)
{
    for (const TexelProbe& p : probes) {
        const QRgb got = Px(img, p.Px, p.Py);
        if (p.Tx < 0)
            EXPECT_EQ(got, untouched) << "pixel " << p.Px << "," << p.Py;
        else
            EXPECT_EQ(got, qRgb(p.Tx, p.Ty, blue) & 0xFFFFFF) << "pixel " << p.Px << "," << p.Py;
    }
}

class EffectTest : public ::testing::Test {
protected:
    explicit EffectTest(QSize canvasSize = QSize(64, 48)) : canvas(canvasSize, true)
    {
        model.Pkg.RainbowTexture = Encode(SolidImage(8, 8, qRgb(200, 100, 50)), "PNG");
        model.Env.SystemDir = "/nonexistent-system-folder/";
        adapter->RuntimeFiles = {}; // the runtime-file checks have their own tests
    }
    void SetUp() override { Init(); }
    void TearDown() override { basDirect3D::ReleaseDirect3D(model); }

    void Init()
    {
        basDirect3D::InitDirect3D(model, canvas);
        ASSERT_TRUE(model.D3D.IsD3DReady) << model.D3D.D3DInitState;
    }
    int W() const { return model.D3D.D3DTargetWidth; }
    int H() const { return model.D3D.D3DTargetHeight; }
    d3d::Device& Device() { return *model.D3D.D3DDevice; }
    QImage& Back() { return model.D3D.D3DDevice->BackBuffer(); }

    d3d::ScopedAdapter adapter;
    platform::ManualFrameClock clock;
    platform::ScopedFrameClock useClock{clock};
    platform::RecordingSink canvas;
    AppModel model;
};

} // namespace fxtest
