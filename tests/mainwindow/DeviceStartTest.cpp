// The effect device of the real window at start-up, on the timer and at shutdown: it comes up on the canvas at
// its final size, a failure is shown on the frame, headline and transition panels, a code that
// stands beside a ready device changes nothing, the timer checks it while no preview is busy,
// and closing the window releases everything.
#include "TestPrinters.h"
#include "app/CanvasOptionStrip.h"
#include "app/FrmMain.h"
#include "app/PreviewCanvas.h"
#include "app/ProgramFolder.h"
#include "app/panels/PanelScreen.h"
#include "effects/basDirect3D.h"
#include "platform/D3DXModules.h"
#include "platform/SoftD3D.h"

#include <QListWidget>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <optional>

namespace {

struct StartCase {
    const char* Name;
    std::function<void(d3d::AdapterConfig&)> Inject;
    bool HideD3DX;
    int Code;
    bool Ready;
};

class DeviceStart : public ProgramFolder, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DeviceStart, CodeAndWhatThePanelsShow)
{
    const StartCase& c = GetParam();
    d3d::ScopedAdapter adapter;
    if (c.Inject)
        c.Inject(*adapter);
    std::unique_ptr<d3d::ScopedModule> hidden;
    if (c.HideD3DX)
        hidden = std::make_unique<d3d::ScopedModule>(d3d::D3DXModuleName, nullptr);
    std::unique_ptr<FrmMain> w = Start();
    const D3DState& d = w->Model().D3D;
    EXPECT_EQ(d.D3DInitState, c.Code);
    EXPECT_EQ(d.IsD3DReady, c.Ready);

    const QString text = basDirect3D::D3DErrorText(c.Code);
    QGroupBox* boxes[] = {w->Panels().Screen->FraPictureFrame, w->FraCT[4], w->FraCT[5]};
    QRadioButton* floating = w->CanvasOptions->OptPhotoState[1];
    if (c.Ready) {
        // The device draws at the canvas's final size: the first timer check needs no reset.
        EXPECT_EQ(QSize(d.D3DTargetWidth, d.D3DTargetHeight), w->PicDst->CanvasSize());
        EXPECT_EQ(d.D3DDevice->TestCooperativeLevel(), d3d::D3D_OK);
        for (QGroupBox* box : boxes) {
            EXPECT_NE(box->title(), text) << "a code beside a ready device is not shown";
            EXPECT_FALSE(box->font().bold());
        }
        EXPECT_NE(floating->text(), QStringLiteral("初始化失败"));
        EXPECT_TRUE(w->Panels().Screen->ListPicFrame->isEnabled());
    } else {
        for (QGroupBox* box : boxes) {
            EXPECT_EQ(box->title(), text) << box->objectName().toStdString();
            EXPECT_TRUE(box->font().bold());
        }
        EXPECT_EQ(floating->text(), QStringLiteral("初始化失败"));
        EXPECT_FALSE(w->Panels().Screen->ListPicFrame->isEnabled());
    }
}

const StartCase StartCases[] = {
    {"Ready", nullptr, false, 0, true},
    {"MissingRuntimeFileBesideAReadyDevice",
     [](d3d::AdapterConfig& a) { a.RuntimeFiles.at(0) = "kovex-no-such-runtime.so"; }, false, 1, true},
    {"NoHardwareVertexProcessing", [](d3d::AdapterConfig& a) { a.DevCaps = 0; }, false, 4, false},
    {"NoD3DXLibrary", nullptr, true, 3, false},
    {"NoTestTexture", [](d3d::AdapterConfig& a) { a.FailTextureCreation = true; }, false, 5, false},
};

INSTANTIATE_TEST_SUITE_P(Adapter, DeviceStart, ::testing::ValuesIn(StartCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class DeviceLife : public ProgramFolder {};

TEST_F(DeviceLife, TheWindowsTimerChecksTheDeviceWhileNoPreviewIsBusy)
{
    d3d::ScopedAdapter adapter;
    std::unique_ptr<FrmMain> w = Start();
    D3DState& d = w->Model().D3D;
    ASSERT_TRUE(d.IsD3DReady);
    const auto device = d.D3DDevice;
    // One tick per row: the device's answer, whether a preview holds the busy flag, the lost flag after.
    const struct {
        std::optional<d3d::HRESULT> Answer;
        bool Busy;
        bool Lost;
    } ticks[] = {
        {d3d::D3DERR_DEVICELOST, false, true},
        {std::nullopt, true, true}, // the device is fine again, but a busy tick checks nothing
        {std::nullopt, false, false},
    };
    for (const auto& t : ticks) {
        adapter->CooperativeLevel = t.Answer;
        w->Model().Editor.IsBusy = t.Busy;
        w->Timer1_Timer();
        EXPECT_EQ(d.IsDeviceLost, t.Lost);
    }
    w->Model().Editor.IsBusy = false;
    EXPECT_EQ(d.D3DDevice, device) << "lost and found again, never re-created";
    // An internal driver error re-creates the device on the canvas.
    adapter->CooperativeLevel = d3d::D3DERR_DRIVERINTERNALERROR;
    w->Timer1_Timer();
    adapter->CooperativeLevel.reset();
    EXPECT_TRUE(d.IsD3DReady);
    EXPECT_NE(d.D3DDevice, device);
    EXPECT_EQ(d.D3DHwnd, w->PicDst);
}

TEST_F(DeviceLife, ClosingTheWindowReleasesTheDeviceAndTheLibrary)
{
    d3d::ScopedAdapter adapter;
    std::unique_ptr<FrmMain> w = Start();
    ASSERT_TRUE(w->Model().D3D.IsD3DReady);
    EXPECT_EQ(d3d::Modules().OpenHandles(d3d::D3DXModuleName), 1);
    ASSERT_TRUE(w->close());
    const D3DState& d = w->Model().D3D;
    EXPECT_FALSE(d.D3DDevice || d.D3DObject || d.D3DXCaller);
    EXPECT_FALSE(d.SprPicture1) << "the test texture's sprite goes too";
    EXPECT_EQ(d3d::Modules().OpenHandles(d3d::D3DXModuleName), 0);
}

} // namespace
