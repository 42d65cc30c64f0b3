// Present hands the window the back buffer itself: frames cost no copy unless someone keeps
// them, the window is told to let a frame go before the next draw, and the last presented frame
// stays readable while it is held.
#include "EffectFixture.h"

#include <utility>

using namespace fxtest;

namespace {

// A window that paints later, as the editor's canvas does: it keeps the frame until told to
// let it go, and counts the calls.
class PaintLaterSink : public platform::FrameSink {
public:
    QSize CanvasSize() const override { return QSize(64, 48); }
    void PresentFrame(const QImage& frame) override
    {
        held = frame;
        ++presents;
    }
    void ReleaseFrame() override
    {
        held = QImage();
        ++releases;
    }
    QImage held;
    int presents = 0;
    int releases = 0;
};

class PresentedFrames : public EffectTest {
protected:
    void SetUp() override
    {
        basDirect3D::InitDirect3D(model, sink);
        ASSERT_TRUE(model.D3D.IsD3DReady);
        basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H(), 10), 1);
        basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H(), 200), 2);
    }
    void Still(int which)
    {
        basDirect3D::DrawFrame(model, [&] {
            basDirect3D::DrawPicture(model, 0, 0, static_cast<float>(W()), static_cast<float>(H()), which, 255, 0, 0,
                                     0, 0, false);
        });
    }
    const uchar* Bits() const { return std::as_const(*model.D3D.D3DDevice).BackBuffer().constBits(); }

    PaintLaterSink sink;
};

TEST_F(PresentedFrames, NoCopyWhileNobodyKeepsTheFrame)
{
    Still(1);
    const uchar* buffer = Bits();
    EXPECT_EQ(sink.held.constBits(), buffer) << "the window is shown the back buffer itself";
    for (int i = 0; i < 5; ++i)
        Still(i % 2 + 1);
    EXPECT_EQ(Bits(), buffer) << "drawing after a present did not copy the buffer";
    EXPECT_EQ(sink.presents, 6);
    EXPECT_EQ(sink.releases, 5) << "told before each draw after a present, once";
    EXPECT_EQ(Px(sink.held, 3, 4), qRgb(3, 4, 10) & 0xFFFFFF) << "the last frame shows";
}

TEST_F(PresentedFrames, LastPresentedReadableUntilTheNextDraw)
{
    EXPECT_TRUE(basDirect3D::ScreenContent(model).isNull()) << "nothing presented yet";
    Still(2);
    EXPECT_EQ(Px(basDirect3D::ScreenContent(model), 5, 6), qRgb(5, 6, 200) & 0xFFFFFF);
    // Held across the next draw: it keeps the presented frame, and so does the device.
    const QImage held = basDirect3D::ScreenContent(model);
    basDirect3D::BeginFrame(model);
    basDirect3D::DrawPicture(model, 0, 0, static_cast<float>(W()), static_cast<float>(H()), 1, 255, 0, 0, 0, 0, false);
    EXPECT_EQ(Px(held, 5, 6), qRgb(5, 6, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(basDirect3D::ScreenContent(model), 5, 6), qRgb(5, 6, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(std::as_const(*model.D3D.D3DDevice).BackBuffer(), 5, 6), qRgb(5, 6, 10) & 0xFFFFFF);
    basDirect3D::EndFrame(model);
    EXPECT_EQ(Px(basDirect3D::ScreenContent(model), 5, 6), qRgb(5, 6, 10) & 0xFFFFFF) << "the new frame";
}

TEST_F(PresentedFrames, UnheldFrameIsGoneOnceTheDeviceDraws)
{
    Still(2);
    basDirect3D::BeginFrame(model);
    basDirect3D::DrawPicture(model, 0, 0, static_cast<float>(W()), static_cast<float>(H()), 1, 255, 0, 0, 0, 0, false);
    EXPECT_TRUE(basDirect3D::ScreenContent(model).isNull()) << "never a frame that was not presented";
    basDirect3D::EndFrame(model);
    EXPECT_EQ(Px(basDirect3D::ScreenContent(model), 5, 6), qRgb(5, 6, 10) & 0xFFFFFF);
}

TEST_F(PresentedFrames, ResetKeepsThePresentedFrame)
{
    Still(2);
    sink.held = QImage(); // nobody holds the frame
    basDirect3D::ResetDevice(model, sink);
    ASSERT_TRUE(model.D3D.D3DDevice);
    EXPECT_EQ(Px(basDirect3D::ScreenContent(model), 5, 6), qRgb(5, 6, 200) & 0xFFFFFF);
    EXPECT_EQ(Px(std::as_const(*model.D3D.D3DDevice).BackBuffer(), 5, 6), 0u) << "the buffer is cleared";
}

TEST_F(EffectTest, RecordingSinkSeesEveryFrameAsPresented)
{
    basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H(), 10), 1);
    basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H(), 200), 2);
    for (int i = 0; i < 4; ++i)
        basDirect3D::DrawFrame(model, [&] {
            basDirect3D::DrawPicture(model, 0, 0, static_cast<float>(W()), static_cast<float>(H()), i % 2 + 1, 255, 0,
                                     0, 0, 0, false);
        });
    ASSERT_EQ(canvas.Frames().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qBlue(canvas.Frames()[static_cast<size_t>(i)].pixel(2, 2)), i % 2 ? 200 : 10) << i;
}

} // namespace
