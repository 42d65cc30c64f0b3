// The device's life: initialisation with its result codes, release, the timer's device check
// and the reset, and the D3DX library search.
#include "effects/basDirect3D.h"
#include "effects/cFuncCall.h"

#include "platform/Rounding.h"

#include <QFileInfo>
#include <exception>

namespace basDirect3D {

namespace {

using namespace d3d;

// Runs after device creation and again after a successful Reset, because a Direct3D 9 reset puts
// render and sampler states back to their defaults. A state that must survive a reset belongs
// here.
void ApplyDeviceStates(Device& device)
{
    // Without culling, a quad whose winding is flipped by a negative scale is still drawn.
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device.SetRenderState(D3DRS_LIGHTING, 0);
    device.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
}

// Stores a bare pointer to the sink, which CheckDevice dereferences later, so the sink must
// outlive its use here. The stored sizes set the back buffer and also bound text rectangles
// through ClampToBackBuffer.
void TakeCanvasSize(D3DState& d, platform::FrameSink& pic)
{
    d.D3DHwnd = &pic;
    const QSize size = pic.CanvasSize();
    d.D3DTargetWidth = platform::RoundToInt32(size.width());
    d.D3DTargetHeight = platform::RoundToInt32(size.height());
}

bool FileExists(const QString& path)
{
    // Hidden and read-only files count; only a plain file does.
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace

// Maps the codes InitDirect3D leaves in D3DInitState to user text. 0 and unlisted codes give a
// null string, so an empty answer means there is nothing to report.
QString D3DErrorText(int d3dInitState)
{
    switch (d3dInitState) {
    case 1: return QStringLiteral("未找到d3d8thk.dll");
    case 2: return QStringLiteral("未找到d3d9.dll");
    case 3: return QStringLiteral("未找到d3dx9_42.dll");
    case 4: return QStringLiteral("显卡硬件加速失败");
    case 5: return QStringLiteral("创建纹理失败");
    case 6: return QStringLiteral("未知DirectX9错误");
    default: return {};
    }
}

// Tries the versions from 50 down to 24 and settles on the newest one that loads and has the
// texture export. On success D3DXCaller holds the library that TextureFromBytes and NewSprite
// call; on failure it is empty.
bool LoadD3DX(AppModel& model)
{
    D3DState& d = model.D3D;
    ModuleRegistry& modules = Modules();
    ModuleRegistry::Handle h = 0;
    try {
        for (int n = 50; n >= 24; --n) {
            d.D3DXDllName = QStringLiteral("D3DX9_%1.DLL").arg(n);
            h = modules.LoadLibrary(d.D3DXDllName);
            if (h == 0)
                continue;
            const bool hasExport = modules.GetProcAddress(h, QStringLiteral("D3DXCreateTextureFromFileInMemoryEx"));
            modules.FreeLibrary(h);
            // Cleared after the release so that the catch block cannot free the same handle twice.
            h = 0;
            if (hasExport) {
                d.D3DXCaller = std::make_shared<cFuncCall>();
                // The caller's own load is the one that lasts; its answer decides.
                if (d.D3DXCaller->LibraryFile(d.D3DXDllName))
                    return true;
                // The search ends here: if the caller cannot load a version that passed the probe,
                // lower versions are not tried.
                d.D3DXCaller.reset();
                return false;
            }
        }
        return false;
    } catch (...) {
        if (h != 0)
            modules.FreeLibrary(h);
        d.D3DXCaller.reset();
        return false;
    }
}

// Drops things in order of dependence: sprites and textures before the device, the device before
// the Direct3D object, and the D3DX library last, because the sprites were made by it. Resetting
// an empty pointer does nothing, so a half-finished initialisation can be released too.
void ReleaseDirect3D(AppModel& model)
{
    D3DState& d = model.D3D;
    d.SprPicture1.reset();
    d.SprPicture2.reset();
    d.SprText.reset();
    d.SprFrame.reset();
    d.TexPicture2.reset();
    d.TexPicture1.reset();
    d.TexText.reset();
    d.TexFrame.reset();
    d.D3DDevice.reset();
    d.D3DObject.reset();
    d.D3DXCaller.reset(); // frees the library
}

void InitDirect3D(AppModel& model, platform::FrameSink& pic)
{
    D3DState& d = model.D3D;
    // Shared failure exit. A code already set is kept and only 0 becomes 6, so an exception after
    // a missing-file report still leaves 1 or 2.
    auto fail = [&] {
        if (d.D3DInitState == 0)
            d.D3DInitState = 6;
        d.IsD3DReady = false;
        ReleaseDirect3D(model);
    };
    d.D3DInitState = 0;
    // With these two diagonal entries at 1, a flat sprite transform leaves depth and the
    // homogeneous coordinate unscaled.
    d.SpriteMatrix._33 = 1.0f;
    d.SpriteMatrix._44 = 1.0f;
    try {
        TakeCanvasSize(d, pic);
        d.D3DSystemDir = model.Env.SystemDir;

        // The files the device layer stands on; missing ones are reported, not fatal.
        const std::vector<QString>& files = Adapter().RuntimeFiles;
        // Only the first two entries have a code: index 0 gives 1 and index 1 gives 2. If both
        // files are missing, the later one wins and 2 remains. The name is joined to the folder as
        // it stands, with no separator added.
        for (size_t i = 0; i < files.size() && i < 2; ++i)
            if (!files[i].isEmpty() && !FileExists(d.D3DSystemDir + files[i]))
                d.D3DInitState = static_cast<int32_t>(i + 1);

        d.D3DObject = Direct3DCreate9(D3D_SDK_VERSION);
        if (!d.D3DObject) {
            d.D3DInitState = 6;
            fail();
            return;
        }
        d.D3DObject->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &d.DisplayMode);

        d.PresentParams = D3DPRESENT_PARAMETERS{};
        // A negative size would turn into a huge unsigned number, so it is raised to 0 before the
        // cast.
        d.PresentParams.BackBufferWidth = static_cast<uint32_t>(std::max(0, d.D3DTargetWidth));
        d.PresentParams.BackBufferHeight = static_cast<uint32_t>(std::max(0, d.D3DTargetHeight));
        d.PresentParams.BackBufferFormat = d.DisplayMode.Format;
        d.PresentParams.BackBufferCount = 1;
        d.PresentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        d.PresentParams.hDeviceWindow = d.D3DHwnd;
        d.PresentParams.Windowed = true;
        d.PresentParams.EnableAutoDepthStencil = false;
        d.PresentParams.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        d.PresentParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

        d.DeviceCaps = D3DCAPS9{};
        d.D3DObject->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &d.DeviceCaps);
        uint32_t behaviour = 0;
        // Takes the most capable mode first. A card without hardware transform and lighting gets
        // no software fallback: it ends with code 4.
        if (d.DeviceCaps.DevCaps & D3DDEVCAPS_PUREDEVICE)
            behaviour = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
        else if (d.DeviceCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)
            behaviour = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        else {
            d.D3DInitState = 4;
            fail();
            return;
        }
        // TextureFromBytes passes this as both width and height. For D3DX, -1 rounds the image
        // size up to a power of two, for example 800 to 1024, while -2 keeps 800.
        d.TextureSizeMode = (d.DeviceCaps.TextureCaps & D3DPTEXTURECAPS_POW2) ? -1 : -2;

        d.D3DObject->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, d.D3DHwnd, behaviour, &d.PresentParams,
                                  &d.D3DDevice);
        // Success is judged by the pointer that was filled in, not by the returned result code.
        if (!d.D3DDevice) {
            d.D3DInitState = 4;
            fail();
            return;
        }
        ApplyDeviceStates(*d.D3DDevice);

        // Must come before the first texture: TextureFromBytes throws while D3DXCaller is empty.
        if (!LoadD3DX(model)) {
            d.D3DInitState = 3;
            fail();
            return;
        }

        // A trial run of the whole texture and sprite path. HasD3DError carries the result, since
        // CreatePictureTexture swallows its own exceptions.
        CreatePictureTexture(model, model.Pkg.RainbowTexture, 1);
        if (d.HasD3DError) {
            d.D3DInitState = 5;
            fail();
            return;
        }
        d.TexPicture1.reset(); // the sprite stays for later previews
        d.IsDeviceLost = false;
        d.IsD3DReady = true;
    } catch (const std::exception&) {
        fail();
    }
}

// Brings the existing device back at the canvas's present size. Everything in the default pool has
// to go before Reset, or Direct3D refuses it; what is needed again is rebuilt afterwards.
void ResetDevice(AppModel& model, platform::FrameSink& pic)
{
    D3DState& d = model.D3D;
    try {
        if (!d.D3DDevice || !d.D3DObject) {
            d.IsDeviceLost = true;
            return;
        }
        TakeCanvasSize(d, pic);
        d.D3DObject->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &d.DisplayMode);
        d.PresentParams.BackBufferWidth = static_cast<uint32_t>(std::max(0, d.D3DTargetWidth));
        d.PresentParams.BackBufferHeight = static_cast<uint32_t>(std::max(0, d.D3DTargetHeight));
        d.PresentParams.BackBufferCount = 1;
        d.PresentParams.BackBufferFormat = d.DisplayMode.Format;
        d.PresentParams.hDeviceWindow = d.D3DHwnd;

        // Sprites are kept and only told to let go of their device resources. Each OnLostDevice
        // here is paired with an OnResetDevice after a successful Reset.
        for (auto* s : {&d.SprText, &d.SprPicture1, &d.SprPicture2, &d.SprFrame})
            if (*s)
                (*s)->OnLostDevice();
        // TexText is not in this list: it lives in the managed pool, which survives a reset. The
        // two picture textures stay empty until a preview loads them again.
        d.TexPicture1.reset();
        d.TexPicture2.reset();
        d.TexFrame.reset();

        if (d.D3DDevice->Reset(d.PresentParams) != D3D_OK) {
            d.IsDeviceLost = true;
            return;
        }
        ApplyDeviceStates(*d.D3DDevice);
        for (auto* s : {&d.SprText, &d.SprPicture1, &d.SprPicture2, &d.SprFrame})
            if (*s)
                (*s)->OnResetDevice();
        // The frame texture was dropped above, so it is made anew from the stored PNG bytes.
        if (model.Settings.PictureFrameNum != 0 && !model.Frames.FramePngBytes.isEmpty())
            CreateFrameTexture(model, model.Frames.FramePngBytes);
        d.IsDeviceLost = false;
    } catch (const std::exception&) {
        // After an exception the device itself decides: it counts as lost unless it exists and
        // answers D3D_OK.
        d.IsDeviceLost = !(d.D3DDevice && d.D3DDevice->TestCooperativeLevel() == D3D_OK);
    }
}

// Polls the device and picks the mildest cure: nothing when it is fine, a reset when it can be
// reset, a full rebuild after an internal driver error. Any other answer only marks it lost, and
// the next call asks again.
void CheckDevice(AppModel& model)
{
    D3DState& d = model.D3D;
    try {
        if (!d.D3DDevice) {
            d.IsDeviceLost = true;
            return;
        }
        const HRESULT r = d.D3DDevice->TestCooperativeLevel();
        if (r == D3D_OK) {
            d.IsDeviceLost = false;
            return;
        }
        d.IsDeviceLost = true;
        if (r == D3DERR_DEVICENOTRESET && d.D3DHwnd) {
            ResetDevice(model, *d.D3DHwnd);
        } else if (r == D3DERR_DRIVERINTERNALERROR && d.D3DHwnd) {
            platform::FrameSink& pic = *d.D3DHwnd;
            d.IsD3DReady = false;
            ReleaseDirect3D(model);
            InitDirect3D(model, pic);
            // The new device shows a frame again: rebuild it now rather than leave it missing.
            if (d.IsD3DReady && model.Settings.PictureFrameNum != 0 && !model.Frames.FramePngBytes.isEmpty())
                CreateFrameTexture(model, model.Frames.FramePngBytes);
            // Stays set even after a successful rebuild; the next call clears it once the device
            // answers D3D_OK.
            d.IsDeviceLost = true;
        }
    } catch (const std::exception&) {
        d.IsDeviceLost = true;
    }
}

} // namespace basDirect3D
