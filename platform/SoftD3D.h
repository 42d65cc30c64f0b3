#pragma once
// A small software Direct3D 9: the object, one device drawing into a QImage back buffer that is
// kept across presents, ARGB textures and sprites with the ID3DXSprite calls the previews use.
// Only what the previews need exists: axis-aligned sprite transforms (scale and translation),
// colour modulation, source-over alpha blending, linear filtering where the scale is not 1.
//
// What the "hardware" offers and which calls fail is the process-wide Adapter(), so that tests
// reach every branch of the device's callers.
//
// Pixel mapping of a sprite draw: the source rectangle (left, top, right, bottom), in whole
// texels, is a quad from local 0 to (right - left) by 0 to (bottom - top), local point p showing
// texel position (left + p.x, top + p.y); the transform maps local to back-buffer coordinates
// (x * _11 + _41, y * _22 + _42). A back-buffer pixel is drawn when its centre (i + 0.5, j + 0.5)
// falls inside the transformed quad (edges: left and top inclusive in local space), and it shows
// the texel under the centre; with |scale| = 1 on an axis that is the texel itself (exact copy),
// otherwise the two nearest texels along that axis are blended linearly, clamped to the source
// rectangle. A negative scale or a source whose right lies left of its left mirrors.
#include "platform/FrameSink.h"
#include "platform/SpriteRaster.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace d3d {

using HRESULT = int32_t;

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = static_cast<HRESULT>(0x88760827u);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);

constexpr uint32_t D3D_SDK_VERSION = 32;
constexpr uint32_t D3DADAPTER_DEFAULT = 0;
constexpr uint32_t D3DDEVTYPE_HAL = 1;
constexpr uint32_t D3DFMT_A8R8G8B8 = 21;
constexpr uint32_t D3DFMT_X8R8G8B8 = 22;

constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr uint32_t D3DDEVCAPS_PUREDEVICE = 0x100000;
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 2;
constexpr uint32_t D3DCREATE_PUREDEVICE = 0x10;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

constexpr uint32_t D3DSWAPEFFECT_DISCARD = 1;
constexpr uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 1;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

constexpr uint32_t D3DRS_CULLMODE = 22;
constexpr uint32_t D3DRS_LIGHTING = 137;
constexpr uint32_t D3DCULL_NONE = 1;
constexpr uint32_t D3DSAMP_MAGFILTER = 5;
constexpr uint32_t D3DSAMP_MINFILTER = 6;
constexpr uint32_t D3DTEXF_LINEAR = 2;

constexpr uint32_t D3DUSAGE_RENDERTARGET = 1;
constexpr uint32_t D3DPOOL_DEFAULT = 0;
constexpr uint32_t D3DPOOL_MANAGED = 1;
constexpr uint32_t D3DCLEAR_TARGET = 1;
constexpr uint32_t D3DXSPRITE_ALPHABLEND = 0x10;

struct D3DDISPLAYMODE {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t RefreshRate = 0;
    uint32_t Format = 0;
};

struct D3DCAPS9 {
    uint32_t DeviceType = D3DDEVTYPE_HAL;
    uint32_t AdapterOrdinal = 0;
    uint32_t DevCaps = 0;
    uint32_t TextureCaps = 0;
    uint32_t MaxTextureWidth = 0;
    uint32_t MaxTextureHeight = 0;
};

struct D3DPRESENT_PARAMETERS {
    uint32_t BackBufferWidth = 0;
    uint32_t BackBufferHeight = 0;
    uint32_t BackBufferFormat = 0;
    uint32_t BackBufferCount = 0;
    uint32_t MultiSampleType = 0;
    uint32_t MultiSampleQuality = 0;
    uint32_t SwapEffect = 0;
    platform::FrameSink* hDeviceWindow = nullptr;
    bool Windowed = false;
    bool EnableAutoDepthStencil = false;
    uint32_t AutoDepthStencilFormat = 0;
    uint32_t Flags = 0;
    uint32_t FullScreen_RefreshRateInHz = 0;
    uint32_t PresentationInterval = 0;
};

struct D3DXVECTOR3 {
    float x = 0, y = 0, z = 0;
};

// The simulated graphics adapter and the failures tests inject. Adapter() is read when the
// calls happen, so a test sets it before the code under test runs and restores it afterwards
// (ScopedAdapter).
struct AdapterConfig {
    bool CreateObject = true; // Direct3DCreate9 gives an object
    uint32_t DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    uint32_t TextureCaps = 0; // D3DPTEXTURECAPS_POW2 to demand power-of-two textures
    uint32_t MaxTextureSize = 8192;
    HRESULT CreateDeviceResult = D3D_OK;
    // TestCooperativeLevel's answer; unset: D3D_OK, or D3DERR_DEVICENOTRESET when the window's
    // canvas size differs from the back buffer.
    std::optional<HRESULT> CooperativeLevel;
    HRESULT ResetResult = D3D_OK;          // a failing Reset (the device stays as it was)
    bool FailTextureCreation = false;      // texture creation gives no texture
    bool FailSpriteCreation = false;       // sprite creation gives no sprite
    bool FailSpriteDraw = false;           // sprite draws fail with D3DERR_INVALIDCALL
    // Files the device layer stands on, looked for in the system folder by the device's
    // initialisation (the first missing one gives code 1, the second code 2). Empty entries are
    // not looked for. Defaults: the libraries that hold Qt's core and its image and painting code.
    std::vector<QString> RuntimeFiles;
    // Threads that draw a frame's rows (0: one per processor, up to 8; 1: the calling thread
    // alone). Frames that touch fewer pixels than RasterSerialPixels stay on the calling thread.
    int RasterThreads = 0;
    int64_t RasterSerialPixels = 150000;
    bool FailRasterBand = false; // drawing a band of rows throws std::bad_alloc
    // Counters the tests read.
    int DevicesCreated = 0;
    int TexturesCreated = 0;
    int SpritesCreated = 0;
};
AdapterConfig& Adapter();
// Threads for raster work over that many pixels, as AdapterConfig's RasterThreads and
// RasterSerialPixels say; the work goes in bands of at least RasterBandRows rows.
int RasterThreadsFor(int64_t pixels);
constexpr int RasterBandRows = 8;
// The default runtime files (file names without folder).
std::vector<QString> DefaultRuntimeFiles();

// Puts a fresh default adapter in place for its lifetime and the previous one back afterwards.
class ScopedAdapter {
public:
    ScopedAdapter();
    ~ScopedAdapter();
    AdapterConfig& operator*() { return Adapter(); }
    AdapterConfig* operator->() { return &Adapter(); }

private:
    AdapterConfig saved_;
};

class Device;

// An ARGB texture (QImage::Format_ARGB32, not premultiplied): its image is the whole surface,
// padding included. Default-pool textures must be released before a device reset.
class Texture {
public:
    Texture(QImage image, uint32_t usage, uint32_t pool) : image_(std::move(image)), usage_(usage), pool_(pool) {}
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    uint32_t Usage() const { return usage_; }
    uint32_t Pool() const { return pool_; }
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }
    // The runs of the image as it is now: made again after any change through the image (each
    // write access changes its cacheKey); null when they would not pay.
    const TexelRuns* Runs() const { return SharedRuns().get(); }
    std::shared_ptr<const TexelRuns> SharedRuns() const;

private:
    QImage image_;
    uint32_t usage_;
    uint32_t pool_;
    mutable std::shared_ptr<const TexelRuns> runs_;
    mutable qint64 runsKey_ = 0;
};

// ID3DXSprite: Begin, SetTransform, Draw, End; OnLostDevice before a device reset and
// OnResetDevice after it. Draws are the device's (Device::DrawSprite).
class Sprite {
public:
    explicit Sprite(std::shared_ptr<Device> device) : device_(std::move(device)) {}
    HRESULT Begin(uint32_t flags);
    HRESULT SetTransform(const D3DMATRIX& m);
    // src null: the whole texture. centre and position: null or (0, 0, 0) only.
    HRESULT Draw(const Texture* texture, const RECT* src, const D3DXVECTOR3* centre, const D3DXVECTOR3* position,
                 D3DCOLOR colour);
    HRESULT End();
    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

    bool IsLost() const { return lost_; }
    int DrawCount() const { return draws_; }
    const std::shared_ptr<Device>& GetDevice() const { return device_; }

private:
    std::shared_ptr<Device> device_;
    D3DMATRIX transform_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t flags_ = 0;
    bool begun_ = false;
    bool lost_ = false;
    int draws_ = 0;
};

class Device {
public:
    Device(platform::FrameSink* window, const D3DPRESENT_PARAMETERS& params, uint32_t behaviour);

    HRESULT TestCooperativeLevel() const;
    // Resizes the back buffer (cleared to black). Fails with D3DERR_INVALIDCALL while a
    // default-pool texture or a sprite not told OnLostDevice is alive.
    HRESULT Reset(D3DPRESENT_PARAMETERS& params);
    HRESULT SetRenderState(uint32_t state, uint32_t value);
    HRESULT SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    uint32_t RenderState(uint32_t state) const;
    uint32_t SamplerState(uint32_t type) const;

    HRESULT BeginScene();
    HRESULT EndScene();
    // Fills the given rectangles (all of the back buffer when count is 0) with the colour.
    // Within a scene, fills and sprite draws are drawn in their order by EndScene, band by band
    // of rows on the raster threads (AdapterConfig), or earlier when the back buffer is read.
    HRESULT Clear(uint32_t count, const RECT* rects, uint32_t flags, D3DCOLOR colour, float z, uint32_t stencil);
    // Shows the back buffer in window (null: the device window); the rectangles and the dirty
    // region must be null. The back buffer keeps its content: the window is handed the back
    // buffer itself and told to let it go before the next draw (FrameSink::ReleaseFrame), so a
    // frame costs no copy unless someone keeps it.
    HRESULT Present(const RECT* src, const RECT* dst, platform::FrameSink* window, const void* dirtyRegion);

    // A sprite draw of texture (see SpriteQuad).
    void DrawSprite(const Texture& texture, const RECT& src, const D3DMATRIX& m, D3DCOLOR colour, bool alphaBlend);

    // A texture of the given size (usage and pool as in D3D), transparent black.
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                          uint32_t pool, std::shared_ptr<Texture>* out);

    uint32_t BehaviourFlags() const { return behaviour_; }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return params_; }
    bool InScene() const { return inScene_; }
    // The back buffer (Format_RGB32). Write access counts as drawing (see LastPresented).
    QImage& BackBuffer()
    {
        Flush();
        WillDraw();
        return backBuffer_;
    }
    const QImage& BackBuffer() const
    {
        // The draws still to come are drawn already as far as anyone can tell.
        const_cast<Device*>(this)->Flush();
        return backBuffer_;
    }
    // The frame presented last: null before the first present. Until the next draw this is the
    // back buffer itself; a draw keeps the presented frame only while someone else still holds
    // it (the copy is then made anyway), otherwise it is gone and this is null. Read it before
    // drawing the next frame.
    QImage LastPresented() const { return presentedIntact_ ? backBuffer_ : keptPresented_; }
    int PresentCount() const { return presents_; }

    // Book-keeping of the objects that block a reset.
    void Track(const std::shared_ptr<Texture>& texture);
    void Track(const std::shared_ptr<Sprite>& sprite);

private:
    // Before every change of the back buffer.
    void WillDraw();
    // Draws what the scene queued.
    void Flush();
    struct Fill {
        QRect Rect;
        uint32_t Colour;
    };

    platform::FrameSink* window_;
    D3DPRESENT_PARAMETERS params_;
    uint32_t behaviour_;
    QImage backBuffer_;
    // The back buffer unchanged since it was presented to presentedTo_.
    bool presentedIntact_ = false;
    platform::FrameSink* presentedTo_ = nullptr;
    QImage keptPresented_;
    bool inScene_ = false;
    int presents_ = 0;
    uint32_t renderStates_[256] = {};
    uint32_t samplerStates_[16] = {};
    std::vector<std::weak_ptr<Texture>> defaultPool_;
    std::vector<std::weak_ptr<Sprite>> sprites_;
    // The scene's fills and draws not drawn yet, in order.
    std::vector<std::variant<Fill, SpriteQuad>> queued_;
};

// IDirect3D9.
class Direct3D9 {
public:
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) const;
    HRESULT GetDeviceCaps(uint32_t adapter, uint32_t deviceType, D3DCAPS9* caps) const;
    // focusWindow and params.hDeviceWindow: the sink the device presents to.
    HRESULT CreateDevice(uint32_t adapter, uint32_t deviceType, platform::FrameSink* focusWindow, uint32_t behaviour,
                         D3DPRESENT_PARAMETERS* params, std::shared_ptr<Device>* out) const;
};

// Null when the adapter config refuses (or the SDK version is not 32).
std::shared_ptr<Direct3D9> Direct3DCreate9(uint32_t sdkVersion);

// The next power of two at or above n (1 for n <= 1).
int NextPowerOfTwo(int n);

} // namespace d3d
