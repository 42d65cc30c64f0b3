// The timer's device check: the three answers, the reset to the canvas's new size, the
// re-creation after an internal driver error, and the device's own reset rules.
#include "EffectFixture.h"

using namespace fxtest;

namespace {

// Starts each test with a frame, two pictures and a text texture in place, because a reset treats
// them differently: the frame is rebuilt, the pictures are dropped and the text stays.
class DeviceCheck : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        frame = Encode(SolidImage(W(), H(), qRgba(0, 255, 0, 255)), "PNG");
        // CheckDevice is given only the model, so the frame's bytes and a PictureFrameNum other
        // than 0 must be stored there for TexFrame to be made again.
        model.Frames.FramePngBytes = frame;
        model.Settings.PictureFrameNum = 4;
        basDirect3D::CreateFrameTexture(model, frame);
        basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H()), 1);
        basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H()), 2);
        basDirect3D::CreateTextTexture(model, "A", 4, "DejaVu Sans", 12, 0, QRectF(0, 0, 20, 20), 1, 0, false,
                                       0xFFFF0000, 0xFF00FF00, 0xAA000000);
        // A fatal failure in SetUp keeps the test body from running on a half-loaded device.
        ASSERT_FALSE(model.D3D.HasD3DError);
    }
    QByteArray frame;
};

TEST_F(DeviceCheck, OkClearsTheLostFlag)
{
    model.D3D.IsDeviceLost = true;
    basDirect3D::CheckDevice(model);
    EXPECT_FALSE(model.D3D.IsDeviceLost);
}

TEST_F(DeviceCheck, LostDeviceWaitsUntilItCanBeReset)
{
    const auto device = model.D3D.D3DDevice;
    // Kept only to compare addresses; a raw pointer does not hold the texture alive.
    const d3d::Texture* tex1 = model.D3D.TexPicture1.get();
    adapter->CooperativeLevel = d3d::D3DERR_DEVICELOST;
    for (int tick = 0; tick < 3; ++tick) {
        basDirect3D::CheckDevice(model);
        EXPECT_TRUE(model.D3D.IsDeviceLost);
        EXPECT_EQ(model.D3D.D3DDevice, device);
        EXPECT_EQ(model.D3D.TexPicture1.get(), tex1) << "nothing else happens while lost";
    }
    // Drawing is skipped while lost, timing is not.
    const int presents = canvas.PresentCount();
    basDirect3D::RenderStill(model);
    EXPECT_EQ(canvas.PresentCount(), presents);

    adapter->CooperativeLevel.reset();
    canvas.SetCanvasSize(QSize(80, 60)); // the size change is what asks for the reset
    basDirect3D::CheckDevice(model);
    EXPECT_FALSE(model.D3D.IsDeviceLost);
    EXPECT_EQ(model.D3D.D3DDevice, device) << "reset, not re-created";
    EXPECT_EQ(Device().BackBuffer().size(), QSize(80, 60));
    EXPECT_EQ(model.D3D.D3DTargetWidth, 80);
    EXPECT_EQ(model.D3D.D3DTargetHeight, 60);
    // The picture textures have to go before the device accepts a reset, and the check does not
    // load them again.
    EXPECT_FALSE(model.D3D.TexPicture1);
    EXPECT_FALSE(model.D3D.TexPicture2);
    EXPECT_TRUE(model.D3D.TexText) << "the managed text texture stays";
    ASSERT_TRUE(model.D3D.TexFrame) << "the chosen frame is rebuilt";
    EXPECT_EQ(model.D3D.SprPicture1.get() != nullptr, true);
    EXPECT_FALSE(model.D3D.SprPicture1->IsLost()) << "sprites told OnResetDevice";
    // A Direct3D 9 reset puts sampler states back to their defaults, so linear filtering has to be
    // set once more afterwards.
    EXPECT_EQ(Device().SamplerState(d3d::D3DSAMP_MINFILTER), d3d::D3DTEXF_LINEAR);
}

TEST_F(DeviceCheck, NoFrameChosenNoFrameRebuilt)
{
    // 0 stands for no chosen frame: the texture made in SetUp goes with the reset and nothing
    // replaces it.
    model.Settings.PictureFrameNum = 0;
    canvas.SetCanvasSize(QSize(70, 50));
    basDirect3D::CheckDevice(model);
    EXPECT_FALSE(model.D3D.IsDeviceLost);
    EXPECT_FALSE(model.D3D.TexFrame);
}

TEST_F(DeviceCheck, FailedResetKeepsTryingOnLaterTicks)
{
    canvas.SetCanvasSize(QSize(70, 50));
    adapter->ResetResult = d3d::D3DERR_DEVICELOST;
    basDirect3D::CheckDevice(model);
    EXPECT_TRUE(model.D3D.IsDeviceLost);
    // The canvas has not changed size again since the failed attempt, so the wish for a reset must
    // outlast the failure.
    basDirect3D::CheckDevice(model);
    EXPECT_TRUE(model.D3D.IsDeviceLost);
    adapter->ResetResult = d3d::D3D_OK;
    basDirect3D::CheckDevice(model);
    EXPECT_FALSE(model.D3D.IsDeviceLost);
    EXPECT_EQ(Device().BackBuffer().size(), QSize(70, 50));
}

TEST_F(DeviceCheck, DriverErrorRecreatesTheDeviceAndDrawsAfterTheNextCheck)
{
    const auto old = model.D3D.D3DDevice;
    adapter->CooperativeLevel = d3d::D3DERR_DRIVERINTERNALERROR;
    basDirect3D::CheckDevice(model);
    // Back to the normal answer; otherwise the second check would meet the driver error again
    // instead of D3D_OK.
    adapter->CooperativeLevel.reset();
    EXPECT_TRUE(model.D3D.IsD3DReady);
    EXPECT_NE(model.D3D.D3DDevice, old);
    EXPECT_TRUE(model.D3D.IsDeviceLost) << "drawing resumes only after a check sees D3D_OK";
    EXPECT_TRUE(model.D3D.TexFrame) << "the new device gets the chosen frame again";
    basDirect3D::CheckDevice(model);
    EXPECT_FALSE(model.D3D.IsDeviceLost);
    // Without the frame on top, pixel (1, 1) would show this picture's (1, 1, 3) instead of green.
    basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H(), 3), 1);
    basDirect3D::RenderStill(model);
    EXPECT_FALSE(model.D3D.HasD3DError);
    EXPECT_EQ(Px(canvas.LastFrame(), 1, 1), qRgb(0, 255, 0) & 0xFFFFFF) << "the frame is drawn over the picture";
}

TEST_F(DeviceCheck, FailedRecreationLeavesTheFailedState)
{
    adapter->CooperativeLevel = d3d::D3DERR_DRIVERINTERNALERROR;
    adapter->CreateDeviceResult = d3d::D3DERR_NOTAVAILABLE;
    basDirect3D::CheckDevice(model);
    EXPECT_FALSE(model.D3D.IsD3DReady);
    EXPECT_EQ(model.D3D.D3DInitState, 4);
    EXPECT_FALSE(model.D3D.D3DDevice);
    EXPECT_TRUE(model.D3D.IsDeviceLost);
}

TEST_F(DeviceCheck, CheckWithoutADeviceLeavesItLost)
{
    // TearDown releases a second time, so ReleaseDirect3D must cope with a model that is already
    // released.
    basDirect3D::ReleaseDirect3D(model);
    basDirect3D::CheckDevice(model);
    EXPECT_TRUE(model.D3D.IsDeviceLost);
}

TEST_F(DeviceCheck, DeviceRefusesResetWhileDefaultPoolObjectsLive)
{
    d3d::D3DPRESENT_PARAMETERS p = Device().PresentParameters();
    p.BackBufferWidth = 10;
    EXPECT_EQ(Device().Reset(p), d3d::D3DERR_INVALIDCALL) << "picture textures are alive";
    // TexText is not released here, yet the last Reset succeeds: a managed texture does not stand
    // in its way.
    model.D3D.TexPicture1.reset();
    model.D3D.TexPicture2.reset();
    model.D3D.TexFrame.reset();
    EXPECT_EQ(Device().Reset(p), d3d::D3DERR_INVALIDCALL) << "sprites were not told OnLostDevice";
    // All four sprites must be told, the text's included, before the device accepts the same
    // parameters it has just refused twice.
    for (auto* s : {&model.D3D.SprPicture1, &model.D3D.SprPicture2, &model.D3D.SprFrame, &model.D3D.SprText})
        (*s)->OnLostDevice();
    EXPECT_EQ(Device().Reset(p), d3d::D3D_OK);
    EXPECT_EQ(Device().BackBuffer().width(), 10);
}

} // namespace
