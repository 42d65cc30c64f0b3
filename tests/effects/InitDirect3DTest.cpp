// Device initialisation: every result code through the injected adapter, the behaviour flags,
// the texture size mode, the present parameters, and what a failure leaves behind.
#include "EffectFixture.h"

#include "effects/cFuncCall.h"
#include "platform/SystemFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

using namespace fxtest;

namespace {

// Runs InitDirect3D against a fake adapter and checks the code it leaves in D3DInitState, the
// readiness flag and the objects in model.D3D. A test first bends the adapter or the model, then
// initialises, then reads the state back; TearDown releases the device. Codes 0 to 2 leave a
// usable device and report only on the runtime files, while 3 to 6 mean that no device is left.
// InitDetails reuses the same set-up for single questions.
struct InitCase {
    const char* Name;
    std::function<void(d3d::AdapterConfig&, AppModel&)> Setup;
    int Code;
    bool Ready;
    uint32_t Behaviour; // checked when ready
};

class InitCodes : public ::testing::TestWithParam<InitCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(systemDir.isValid());
        model.Env.SystemDir = systemDir.path() + "/";
        for (const char* f : {"core.so", "gui.so"}) {
            QFile file(systemDir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Points the adapter at the two empty files just created, so the unchanged set-up ends in
        // code 0. A case makes a file missing by renaming its entry here, not by deleting it.
        adapter->RuntimeFiles = {"core.so", "gui.so"};
        model.Pkg.RainbowTexture = Encode(CodedImage(16, 8), "JPG");
    }
    // Runs after failed initialisations and after tests that have already released, so
    // ReleaseDirect3D has to cope with an empty state.
    void TearDown() override { basDirect3D::ReleaseDirect3D(model); }

    QTemporaryDir systemDir;
    d3d::ScopedAdapter adapter;
    platform::ManualFrameClock clock;
    platform::ScopedFrameClock useClock{clock};
    platform::RecordingSink canvas{QSize(40, 30)};
    // Declared last and so destroyed first: its D3D state keeps a pointer to canvas in D3DHwnd.
    AppModel model;
};

// A missing second file gives 2 whether or not the first is there, so the codes are not added up.
// DevCaps must include hardware transform: 0 and the pure flag alone both end in 4. With it the
// flags are 0x40 for hardware vertex processing, plus 0x10 for a pure device, hence 0x50.
const InitCase InitCases[] = {
    {"AllPresent", [](auto&, auto&) {}, 0, true, 0x50},
    {"FirstRuntimeFileMissing", [](auto& a, auto&) { a.RuntimeFiles[0] = "missing1.so"; }, 1, true, 0x50},
    {"BothRuntimeFilesMissing",
     [](auto& a, auto&) { a.RuntimeFiles = {"missing1.so", "missing2.so"}; }, 2, true, 0x50},
    {"OnlySecondMissing", [](auto& a, auto&) { a.RuntimeFiles[1] = "missing2.so"; }, 2, true, 0x50},
    {"NoPureDevice",
     [](auto& a, auto&) { a.DevCaps = d3d::D3DDEVCAPS_HWTRANSFORMANDLIGHT; }, 0, true, 0x40},
    {"NoHardwareVertexProcessing", [](auto& a, auto&) { a.DevCaps = 0; }, 4, false, 0},
    {"PureWithoutTransformIsStillPure",
     [](auto& a, auto&) { a.DevCaps = d3d::D3DDEVCAPS_PUREDEVICE; }, 4, false, 0},
    {"DeviceCreationFails",
     [](auto& a, auto&) { a.CreateDeviceResult = d3d::D3DERR_NOTAVAILABLE; }, 4, false, 0},
    {"NoDirect3DObject", [](auto& a, auto&) { a.CreateObject = false; }, 6, false, 0},
    {"NoRainbowTexture", [](auto&, auto& m) { m.Pkg.RainbowTexture.clear(); }, 5, false, 0},
    {"UndecodableRainbowTexture", [](auto&, auto& m) { m.Pkg.RainbowTexture = "not a picture"; }, 5, false, 0},
    {"TextureCreationFails", [](auto& a, auto&) { a.FailTextureCreation = true; }, 5, false, 0},
    {"SpriteCreationFails", [](auto& a, auto&) { a.FailSpriteCreation = true; }, 5, false, 0},
    {"MissingFileThenDeviceFails",
     [](auto& a, auto&) {
         a.RuntimeFiles[0] = "missing1.so";
         a.CreateDeviceResult = d3d::D3DERR_NOTAVAILABLE;
     },
     4, false, 0},
};

TEST_P(InitCodes, CodeReadinessAndFlags)
{
    const InitCase& c = GetParam();
    // Has to come before InitDirect3D, which meets the changed capabilities and forced failures
    // while it runs.
    c.Setup(*adapter, model);
    basDirect3D::InitDirect3D(model, canvas);
    const D3DState& d = model.D3D;
    EXPECT_EQ(d.D3DInitState, c.Code);
    EXPECT_EQ(d.IsD3DReady, c.Ready);
    if (c.Ready) {
        ASSERT_TRUE(d.D3DDevice && d.D3DObject && d.D3DXCaller);
        EXPECT_EQ(d.D3DDevice->BehaviourFlags(), c.Behaviour);
        EXPECT_FALSE(d.IsDeviceLost);
        EXPECT_FALSE(d.TexPicture1) << "the test texture is released again";
        EXPECT_TRUE(d.SprPicture1) << "its sprite stays";
    } else {
        // Nothing of the device survives a failed initialisation.
        EXPECT_FALSE(d.D3DDevice);
        EXPECT_FALSE(d.D3DObject);
        EXPECT_FALSE(d.D3DXCaller);
        EXPECT_FALSE(d.SprPicture1);
        // The D3DX module is counted by open handles, so a failure path that forgets to free it
        // shows here even when D3DXCaller is empty.
        EXPECT_EQ(d3d::Modules().OpenHandles(d3d::D3DXModuleName), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Adapter, InitCodes, ::testing::ValuesIn(InitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class InitDetails : public InitCodes {};

TEST_F(InitDetails, NoD3DXLibraryGivesCodeThreeAfterAMissingRuntimeFile)
{
    adapter->RuntimeFiles[0] = "missing1.so";
    // Makes the module lookup yield nothing for the rest of the test. Code 3 then wins over the 1
    // that the missing file alone would give.
    d3d::ScopedModule hidden(d3d::D3DXModuleName, nullptr);
    basDirect3D::InitDirect3D(model, canvas);
    EXPECT_EQ(model.D3D.D3DInitState, 3);
    EXPECT_FALSE(model.D3D.IsD3DReady);
    EXPECT_FALSE(model.D3D.D3DDevice);
    EXPECT_EQ(model.D3D.D3DXDllName, "D3DX9_24.DLL");
}

TEST_F(InitDetails, TextureSizeModeFollowsThePowerOfTwoCapability)
{
    basDirect3D::InitDirect3D(model, canvas);
    EXPECT_EQ(model.D3D.TextureSizeMode, -2);
    // The capability is read during initialisation, so the device is released and set up again.
    // The modes match D3DX's size defaults: -2 keeps the picture's own size, -1 rounds up to a
    // power of two.
    basDirect3D::ReleaseDirect3D(model);
    adapter->TextureCaps = d3d::D3DPTEXTURECAPS_POW2;
    basDirect3D::InitDirect3D(model, canvas);
    EXPECT_EQ(model.D3D.TextureSizeMode, -1);
    EXPECT_TRUE(model.D3D.IsD3DReady);
}

TEST_F(InitDetails, PresentParametersStatesAndMatrix)
{
    // Differs from the fixture's 40 x 30 and has unequal sides, so a stale size or swapped width
    // and height would fail.
    canvas.SetCanvasSize(QSize(41, 29));
    basDirect3D::InitDirect3D(model, canvas);
    const D3DState& d = model.D3D;
    ASSERT_TRUE(d.IsD3DReady);
    EXPECT_EQ(d.D3DHwnd, &canvas);
    EXPECT_EQ(d.D3DTargetWidth, 41);
    EXPECT_EQ(d.D3DTargetHeight, 29);
    EXPECT_EQ(d.D3DSystemDir, model.Env.SystemDir);
    const auto& p = d.PresentParams;
    EXPECT_EQ(p.BackBufferWidth, 41u);
    EXPECT_EQ(p.BackBufferHeight, 29u);
    EXPECT_EQ(p.BackBufferFormat, d.DisplayMode.Format);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.SwapEffect, d3d::D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(p.hDeviceWindow, &canvas);
    EXPECT_TRUE(p.Windowed);
    EXPECT_FALSE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.Flags, d3d::D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
    EXPECT_EQ(p.PresentationInterval, d3d::D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(d.D3DDevice->BackBuffer().size(), QSize(41, 29));
    EXPECT_EQ(d.D3DDevice->RenderState(d3d::D3DRS_CULLMODE), d3d::D3DCULL_NONE);
    EXPECT_EQ(d.D3DDevice->RenderState(d3d::D3DRS_LIGHTING), 0u);
    EXPECT_EQ(d.D3DDevice->SamplerState(d3d::D3DSAMP_MINFILTER), d3d::D3DTEXF_LINEAR);
    EXPECT_EQ(d.D3DDevice->SamplerState(d3d::D3DSAMP_MAGFILTER), d3d::D3DTEXF_LINEAR);
    EXPECT_EQ(d.SpriteMatrix._33, 1.0f);
    EXPECT_EQ(d.SpriteMatrix._44, 1.0f);
}

TEST_F(InitDetails, TheRealRuntimeFilesAreInTheSystemFolder)
{
    // On this system the layer's own libraries lie in the shared-library folder: code 0.
    d3d::ScopedAdapter realFiles;
    // realFiles stands in for the fixture's adapter until the test ends, so its default file names
    // are looked up here instead of core.so and gui.so.
    model.Env.SystemDir = platform::SharedLibraryFolder();
    basDirect3D::InitDirect3D(model, canvas);
    EXPECT_TRUE(model.D3D.IsD3DReady);
    EXPECT_EQ(model.D3D.D3DInitState, 0) << model.Env.SystemDir.toStdString();
}

TEST_F(InitDetails, ReleaseEmptiesEveryObjectAndFreesTheLibrary)
{
    basDirect3D::InitDirect3D(model, canvas);
    ASSERT_TRUE(model.D3D.IsD3DReady);
    basDirect3D::LoadPictureBoxTexture(model, CodedImage(40, 30), 1);
    basDirect3D::LoadPictureBoxTexture(model, CodedImage(40, 30), 2);
    ASSERT_EQ(d3d::Modules().OpenHandles(d3d::D3DXModuleName), 1);
    basDirect3D::ReleaseDirect3D(model);
    const D3DState& d = model.D3D;
    EXPECT_FALSE(d.SprPicture1 || d.SprPicture2 || d.SprText || d.SprFrame);
    EXPECT_FALSE(d.TexPicture1 || d.TexPicture2 || d.TexText || d.TexFrame);
    EXPECT_FALSE(d.D3DDevice || d.D3DObject || d.D3DXCaller);
    EXPECT_EQ(d3d::Modules().OpenHandles(d3d::D3DXModuleName), 0);
    // ReleaseDirect3D leaves this flag set, so after a release it does not prove that a device
    // exists.
    EXPECT_TRUE(d.IsD3DReady) << "the flags are the callers'";
}

} // namespace
