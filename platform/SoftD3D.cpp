/*
 * Stands in for Direct3D 9 by drawing textured sprites and colour fills into a QImage back buffer.
 * Direct3DCreate9 gives the object that creates a Device. Sprite::Draw folds its offsets into the
 * matrix and passes the draw to the device, which queues it beside the fills. EndScene flushes the
 * queue in order, or at once outside a scene, and Present then hands the buffer to a FrameSink.
 * The process-wide adapter settings are consulted along the way and decide capabilities, forced
 * failures and thread counts. Before a Reset, default-pool textures must be released, sprites told
 * OnLostDevice and the scene ended.
 */
#include "platform/SoftD3D.h"

#include "platform/WorkerThreads.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <new>
#include <dlfcn.h>

namespace d3d {

namespace {

// The one shared configuration, built on the first call. DefaultRuntimeFiles runs inside that
// initialisation, so it must not call Adapter() itself: re-entering a static's initialiser is
// undefined.
AdapterConfig& CurrentAdapter()
{
    static AdapterConfig config = [] {
        AdapterConfig c;
        c.RuntimeFiles = DefaultRuntimeFiles();
        return c;
    }();
    return config;
}

// Asks the dynamic loader which loaded file contains the symbol's address and keeps only the file
// name, without its folder. The fallback serves when the lookup fails or leaves no name.
QString LibraryFileOf(void* symbol, const char* fallback)
{
    Dl_info info{};
    if (dladdr(symbol, &info) == 0 || !info.dli_fname)
        return QString::fromLatin1(fallback);
    const QString name = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

// Clearing the lowest set bit of a power of two leaves nothing: 64 & 63 is 0, while 96 & 95 is 64.
// Zero would pass that test too, hence the separate check.
bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

} // namespace

AdapterConfig& Adapter()
{
    return CurrentAdapter();
}

std::vector<QString> DefaultRuntimeFiles()
{
    return {LibraryFileOf(reinterpret_cast<void*>(&qVersion), "libQt6Core.so.6"),
            LibraryFileOf(reinterpret_cast<void*>(&QGuiApplication::primaryScreen), "libQt6Gui.so.6")};
}

// The old configuration is copied in the initialiser list, before the body overwrites it. Nested
// scopes therefore unwind correctly when destroyed in reverse order.
ScopedAdapter::ScopedAdapter() : saved_(Adapter())
{
    AdapterConfig fresh;
    fresh.RuntimeFiles = DefaultRuntimeFiles();
    Adapter() = fresh;
}

// Puts back the whole saved copy, counters included, so whatever was counted during the scope has
// to be read before it ends.
ScopedAdapter::~ScopedAdapter()
{
    Adapter() = saved_;
}

// Doubles from 1 until n is reached, so 100 gives 128 and 128 stays 128. Doubling stops at 2^30,
// the largest power of two a 32-bit int holds.
int NextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

// ---- texture and sprite ----

std::shared_ptr<const TexelRuns> Texture::SharedRuns() const
{
    // The runs are read as 32-bit pixels with alpha in the top byte, so another format gets none.
    if (image_.format() != QImage::Format_ARGB32)
        return nullptr;
    // A result that proved unusable stays cached as well, so an unchanged image is scanned only
    // once. Returning shared ownership lets a queued draw keep its runs after the texture has made
    // new ones.
    if (!runs_ || runsKey_ != image_.cacheKey()) {
        runs_ = std::make_shared<const TexelRuns>(image_);
        runsKey_ = image_.cacheKey();
    }
    return runs_->Usable() ? runs_ : nullptr;
}

// Batches do not nest, and a lost sprite refuses until OnResetDevice. Of the flags, Draw looks
// only at D3DXSPRITE_ALPHABLEND.
HRESULT Sprite::Begin(uint32_t flags)
{
    if (begun_ || lost_)
        return D3DERR_INVALIDCALL;
    begun_ = true;
    flags_ = flags;
    return D3D_OK;
}

HRESULT Sprite::SetTransform(const D3DMATRIX& m)
{
    if (lost_)
        return D3DERR_INVALIDCALL;
    transform_ = m;
    return D3D_OK;
}

HRESULT Sprite::Draw(const Texture* texture, const RECT* src, const D3DXVECTOR3* centre, const D3DXVECTOR3* position,
                     D3DCOLOR colour)
{
    // Both the sprite's batch and the device's scene must be open; OnLostDevice closes the batch,
    // so a lost sprite is refused here too.
    if (!begun_ || !texture || !device_ || !device_->InScene() || Adapter().FailSpriteDraw)
        return D3DERR_INVALIDCALL;
    RECT r = src ? *src : RECT{0, 0, texture->Width(), texture->Height()};
    D3DMATRIX m = transform_;
    // The quad's local origin moves by position - centre before the transform.
    const float ox = (position ? position->x : 0.0f) - (centre ? centre->x : 0.0f);
    const float oy = (position ? position->y : 0.0f) - (centre ? centre->y : 0.0f);
    // The offset is in local units and so is scaled before it joins the translation: position 10,
    // centre 4, scale 2 and _41 of 100 give 100 + 6 * 2 = 112. Only the diagonal terms take part,
    // as transforms are axis-aligned.
    m._41 += ox * m._11;
    m._42 += oy * m._22;
    device_->DrawSprite(*texture, r, m, colour, (flags_ & D3DXSPRITE_ALPHABLEND) != 0);
    ++draws_;
    return D3D_OK;
}

HRESULT Sprite::End()
{
    if (!begun_)
        return D3DERR_INVALIDCALL;
    begun_ = false;
    return D3D_OK;
}

// Also abandons an open batch, so a following End fails. Device::Reset accepts a living tracked
// sprite only in this state.
HRESULT Sprite::OnLostDevice()
{
    lost_ = true;
    begun_ = false;
    return D3D_OK;
}

HRESULT Sprite::OnResetDevice()
{
    lost_ = false;
    return D3D_OK;
}

// ---- device ----

Device::Device(platform::FrameSink* window, const D3DPRESENT_PARAMETERS& params, uint32_t behaviour)
    : window_(window), params_(params), behaviour_(behaviour)
{
    backBuffer_ = QImage(static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight),
                         QImage::Format_RGB32);
    backBuffer_.fill(0xFF000000u);
}

HRESULT Device::TestCooperativeLevel() const
{
    // A configured answer wins over the size comparison, even when it is D3D_OK.
    if (Adapter().CooperativeLevel)
        return *Adapter().CooperativeLevel;
    platform::FrameSink* w = params_.hDeviceWindow ? params_.hDeviceWindow : window_;
    if (w && w->CanvasSize() != backBuffer_.size())
        return D3DERR_DEVICENOTRESET;
    return D3D_OK;
}

// All refusals come before params_ or the back buffer change, so a failed reset leaves the device
// as it was. Callers can repeat the call once the blocking objects are gone.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS& params)
{
    if (Adapter().ResetResult != D3D_OK)
        return Adapter().ResetResult;
    // The lists hold weak references: an expired entry is an object already released and blocks
    // nothing.
    for (const auto& t : defaultPool_)
        if (!t.expired())
            return D3DERR_INVALIDCALL;
    for (const auto& s : sprites_)
        if (auto sp = s.lock(); sp && !sp->IsLost())
            return D3DERR_INVALIDCALL;
    if (inScene_)
        return D3DERR_INVALIDCALL;
    platform::FrameSink* w = params.hDeviceWindow ? params.hDeviceWindow : window_;
    // One zero dimension replaces both: 0 x 600 on an 800 x 500 canvas becomes 800 x 500. The
    // result is written back to the caller's params. Negative canvas sizes are held at 0, as the
    // unsigned cast would turn them into huge values that pass the zero check below.
    if ((params.BackBufferWidth == 0 || params.BackBufferHeight == 0) && w) {
        params.BackBufferWidth = static_cast<uint32_t>(std::max(0, w->CanvasSize().width()));
        params.BackBufferHeight = static_cast<uint32_t>(std::max(0, w->CanvasSize().height()));
    }
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)
        return D3DERR_INVALIDCALL;
    params_ = params;
    // The presented frame stays readable; the new buffer is another image, so this costs no copy.
    if (presentedIntact_)
        keptPresented_ = backBuffer_;
    presentedIntact_ = false;
    backBuffer_ = QImage(static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight),
                         QImage::Format_RGB32);
    backBuffer_.fill(0xFF000000u);
    return D3D_OK;
}

// The value is only stored for RenderState to return; the drawing code here does not consult it.
// States past the array are refused.
HRESULT Device::SetRenderState(uint32_t state, uint32_t value)
{
    if (state >= std::size(renderStates_))
        return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT Device::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    if (sampler != 0 || type >= std::size(samplerStates_))
        return D3DERR_INVALIDCALL;
    samplerStates_[type] = value;
    return D3D_OK;
}

uint32_t Device::RenderState(uint32_t state) const
{
    return state < std::size(renderStates_) ? renderStates_[state] : 0;
}

uint32_t Device::SamplerState(uint32_t type) const
{
    return type < std::size(samplerStates_) ? samplerStates_[type] : 0;
}

HRESULT Device::BeginScene()
{
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    // Out of the scene even when a draw throws: a device left in a scene refuses every reset.
    inScene_ = false;
    Flush();
    return D3D_OK;
}

HRESULT Device::Clear(uint32_t count, const RECT* rects, uint32_t flags, D3DCOLOR colour, float, uint32_t)
{
    // Only the colour target exists, so a clear without D3DCLEAR_TARGET fails; depth and stencil
    // values are ignored.
    if (!(flags & D3DCLEAR_TARGET) || (count > 0 && !rects))
        return D3DERR_INVALIDCALL;
    WillDraw();
    const uint32_t fill = 0xFF000000u | (colour & 0x00FFFFFFu);
    const QRect whole = backBuffer_.rect();
    if (count == 0) {
        queued_.emplace_back(Fill{whole, fill});
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            const RECT& r = rects[i];
            // RECT excludes its right and bottom edges while QRect's corner constructor includes
            // them, hence the - 1: left 0, right 10 covers columns 0 to 9. Clipping to the buffer
            // matters because Flush writes fills through raw pointers without further horizontal
            // checks.
            const QRect area = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)).intersected(whole);
            if (r.right > r.left && r.bottom > r.top && !area.isEmpty())
                queued_.emplace_back(Fill{area, fill});
        }
    }
    if (!inScene_)
        Flush();
    return D3D_OK;
}

// The quad is worked out now and holds its own reference to the texture's image, so the texture
// may be changed or released before EndScene. A quad that covers no pixel is not queued.
void Device::DrawSprite(const Texture& texture, const RECT& src, const D3DMATRIX& m, D3DCOLOR colour, bool alphaBlend)
{
    WillDraw();
    SpriteQuad quad(backBuffer_.size(), texture.Image(), src, m, colour, alphaBlend, texture.SharedRuns());
    if (!quad.Empty())
        queued_.emplace_back(std::move(quad));
    if (!inScene_)
        Flush();
}

// Replays the queue in order over bands of rows. WillDraw must have run before anything was
// queued, so that the sink has let go of the frame and taking the writable pixels need not copy
// it.
void Device::Flush()
{
    if (queued_.empty())
        return;
    // Drawn or not, the queue is done with when this returns or throws.
    struct ClearQueue {
        std::vector<std::variant<Fill, SpriteQuad>>& queue;
        ~ClearQueue() { queue.clear(); }
    } clearQueue{queued_};
    // Detached here: the bands write through the raw pixels.
    uchar* bits = backBuffer_.bits();
    const qsizetype stride = backBuffer_.bytesPerLine();
    const int height = backBuffer_.height();
    // Read once here, so that worker threads use this copy instead of the shared configuration.
    const bool fail = Adapter().FailRasterBand;
    // Each band walks the whole queue but writes only rows from top up to, not including, bottom.
    // Overlapping draws thus keep their order in every row, and separate bands never write the
    // same row.
    const auto drawRows = [&](int top, int bottom) {
        if (fail)
            throw std::bad_alloc();
        for (const auto& op : queued_) {
            if (const auto* quad = std::get_if<SpriteQuad>(&op)) {
                quad->Draw(bits, stride, top, bottom);
                continue;
            }
            const Fill& f = std::get<Fill>(op);
            for (int y = std::max(top, f.Rect.top()); y < std::min(bottom, f.Rect.bottom() + 1); ++y)
                std::fill_n(reinterpret_cast<uint32_t*>(bits + y * stride) + f.Rect.left(), f.Rect.width(), f.Colour);
        }
    };
    // Pixels are summed per operation, so overlaps count repeatedly: two fills of 400 x 300 make
    // 240000 and pass the default serial limit of 150000, though one alone does not.
    int64_t area = 0;
    for (const auto& op : queued_)
        area += std::holds_alternative<SpriteQuad>(op) ? std::get<SpriteQuad>(op).Area()
                                                       : static_cast<int64_t>(std::get<Fill>(op).Rect.width()) *
                                                             std::get<Fill>(op).Rect.height();
    const int threads = RasterThreadsFor(area);
    if (threads <= 1 || height < 2 * RasterBandRows) {
        // Many draws over few pixels each (narrow strips): band by band, so that the rows of a
        // band stay in the cache from one draw to the next.
        const int rows = queued_.size() > 4 ? 32 : height;
        for (int top = 0; top < height; top += rows)
            drawRows(top, std::min(height, top + rows));
    } else {
        platform::RunRowBands(height, threads, RasterBandRows, drawRows);
    }
}

int RasterThreadsFor(int64_t pixels)
{
    const AdapterConfig& adapter = Adapter();
    if (pixels < adapter.RasterSerialPixels)
        return 1;
    return adapter.RasterThreads > 0 ? adapter.RasterThreads : std::min(8, platform::ProcessorThreads());
}

HRESULT Device::Present(const RECT* src, const RECT* dst, platform::FrameSink* window, const void* dirtyRegion)
{
    if (src || dst || dirtyRegion || inScene_)
        return D3DERR_INVALIDCALL;
    // A mere size mismatch (D3DERR_DEVICENOTRESET) does not stop the frame; only a lost device or
    // a driver error does.
    const HRESULT level = TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST || level == D3DERR_DRIVERINTERNALERROR)
        return level;
    platform::FrameSink* target = window ? window : (params_.hDeviceWindow ? params_.hDeviceWindow : window_);
    // Dropping the older frame also gives up the device's own second reference, so that WillDraw's
    // isDetached test later sees outside holders only.
    keptPresented_ = QImage();
    presentedIntact_ = true;
    // Kept as a plain pointer and used by the next draw, so the sink must live until then. A null
    // target still counts as a present.
    presentedTo_ = target;
    ++presents_;
    if (target)
        target->PresentFrame(backBuffer_);
    return D3D_OK;
}

// Runs before the first change after a present; further calls return at once. The sink is told to
// release first, since its reference would otherwise make the buffer look shared and cost a copy.
void Device::WillDraw()
{
    if (!presentedIntact_)
        return;
    presentedIntact_ = false;
    if (presentedTo_)
        presentedTo_->ReleaseFrame();
    // Someone still holds the frame, so the next write copies the buffer anyway: keep the
    // presented frame too. Nobody: the frame is not worth a copy.
    if (!backBuffer_.isDetached())
        keptPresented_ = backBuffer_;
}

HRESULT Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t,
                              uint32_t pool, std::shared_ptr<Texture>* out)
{
    if (!out || width == 0 || height == 0 || levels > 1)
        return D3DERR_INVALIDCALL;
    AdapterConfig& adapter = Adapter();
    if (adapter.FailTextureCreation)
        return D3DERR_OUTOFVIDEOMEMORY;
    // The same limits GetDeviceCaps reports, so a caller that follows the caps is not refused for
    // size.
    if (width > adapter.MaxTextureSize || height > adapter.MaxTextureSize)
        return D3DERR_INVALIDCALL;
    if ((adapter.TextureCaps & D3DPTEXTURECAPS_POW2) && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return D3DERR_OUTOFVIDEOMEMORY;
    // A new QImage has uninitialised pixels.
    image.fill(0u);
    auto texture = std::make_shared<Texture>(std::move(image), usage, pool);
    Track(texture);
    ++adapter.TexturesCreated;
    *out = std::move(texture);
    return D3D_OK;
}

// Managed textures do not block a reset and are skipped. Expired entries are swept on each call,
// which keeps the list from growing with every texture made.
void Device::Track(const std::shared_ptr<Texture>& texture)
{
    if (texture->Pool() != D3DPOOL_DEFAULT)
        return;
    std::erase_if(defaultPool_, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    defaultPool_.push_back(texture);
}

void Device::Track(const std::shared_ptr<Sprite>& sprite)
{
    std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& s) { return s.expired(); });
    sprites_.push_back(sprite);
}

// ---- Direct3D object ----

HRESULT Direct3D9::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) const
{
    if (adapter != D3DADAPTER_DEFAULT || !mode)
        return D3DERR_INVALIDCALL;
    QSize size(1024, 768);
    // Screens exist only under a QGuiApplication; with a plain core application or no screen, 1024
    // x 768 stands.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = screen->geometry().size();
    mode->Width = static_cast<uint32_t>(size.width());
    mode->Height = static_cast<uint32_t>(size.height());
    mode->RefreshRate = 60;
    mode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
}

HRESULT Direct3D9::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, D3DCAPS9* caps) const
{
    if (adapter != D3DADAPTER_DEFAULT || deviceType != D3DDEVTYPE_HAL || !caps)
        return D3DERR_INVALIDCALL;
    const AdapterConfig& a = Adapter();
    *caps = D3DCAPS9{};
    caps->DevCaps = a.DevCaps;
    caps->TextureCaps = a.TextureCaps;
    caps->MaxTextureWidth = caps->MaxTextureHeight = a.MaxTextureSize;
    return D3D_OK;
}

HRESULT Direct3D9::CreateDevice(uint32_t adapter, uint32_t deviceType, platform::FrameSink* focusWindow,
                                uint32_t behaviour, D3DPRESENT_PARAMETERS* params, std::shared_ptr<Device>* out) const
{
    if (!out)
        return D3DERR_INVALIDCALL;
    // Cleared before the other checks, so any later failure leaves the caller with null and not an
    // old device.
    out->reset();
    AdapterConfig& a = Adapter();
    if (adapter != D3DADAPTER_DEFAULT || deviceType != D3DDEVTYPE_HAL || !params)
        return D3DERR_INVALIDCALL;
    if (a.CreateDeviceResult != D3D_OK)
        return a.CreateDeviceResult;
    // Hardware vertex processing must be both requested and offered; there is no software mode to
    // fall back on.
    if (!(behaviour & D3DCREATE_HARDWARE_VERTEXPROCESSING) || !(a.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
        return D3DERR_NOTAVAILABLE;
    if ((behaviour & D3DCREATE_PUREDEVICE) && !(a.DevCaps & D3DDEVCAPS_PUREDEVICE))
        return D3DERR_NOTAVAILABLE;
    platform::FrameSink* w = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    if ((params->BackBufferWidth == 0 || params->BackBufferHeight == 0) && w) {
        params->BackBufferWidth = static_cast<uint32_t>(std::max(0, w->CanvasSize().width()));
        params->BackBufferHeight = static_cast<uint32_t>(std::max(0, w->CanvasSize().height()));
    }
    // The upper bound applies to sizes taken from the window as well, and keeps both values well
    // within the int that QImage takes.
    if (params->BackBufferWidth == 0 || params->BackBufferHeight == 0 || params->BackBufferWidth > 16384 ||
        params->BackBufferHeight > 16384)
        return D3DERR_INVALIDCALL;
    *out = std::make_shared<Device>(focusWindow, *params, behaviour);
    ++a.DevicesCreated;
    return D3D_OK;
}

std::shared_ptr<Direct3D9> Direct3DCreate9(uint32_t sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION || !Adapter().CreateObject)
        return nullptr;
    return std::make_shared<Direct3D9>();
}

} // namespace d3d
