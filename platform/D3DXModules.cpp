/*
 * Lets callers reach functions by file name and export name through a registry keyed by upper-case
 * file name. Loading a name gives a numeric handle that holds its own reference to the module, so
 * replacing or unregistering the name leaves open handles working. Exports take their arguments by
 * position as CallArg values and answer with an HRESULT-style code, while a failed conversion
 * throws std::range_error instead. The texture and sprite exports write through the caller's
 * result pointer only on success.
 */
#include "platform/D3DXModules.h"

#include "platform/Bmp24.h"
#include "platform/Rounding.h"
#include "platform/SoftD3D.h"
#include "platform/WorkerThreads.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

namespace d3d {

int32_t CallArg::ToLong() const
{
    switch (kind_) {
    case Kind::Integer:
        if (integer_ < std::numeric_limits<int32_t>::min() || integer_ > std::numeric_limits<int32_t>::max())
            throw std::range_error("argument out of the 32-bit range");
        return static_cast<int32_t>(integer_);
    case Kind::Real: {
        // The margins of one half let through what may still round into range: -2147483648.5 goes
        // to the even -2147483648 and is accepted, while 2147483647.5 goes to 2147483648 and fails
        // the second check. NaN would pass both comparisons, hence the test for finite values.
        if (!std::isfinite(real_) || real_ < -2147483648.5 || real_ > 2147483647.5)
            throw std::range_error("argument out of the 32-bit range");
        const int64_t r = platform::RoundHalfEven(real_);
        if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
            throw std::range_error("argument out of the 32-bit range");
        return static_cast<int32_t>(r);
    }
    case Kind::Address:
        break;
    }
    throw std::range_error("an address has no 32-bit value here");
}

void* CallArg::Address() const
{
    if (kind_ == Kind::Address)
        return address_;
    // Only an integer 0 passes for the null address; a real 0.0 throws like any other number.
    if (kind_ == Kind::Integer && integer_ == 0)
        return nullptr;
    throw std::range_error("a number is not an address");
}

void ModuleRegistry::Register(const QString& fileName, std::shared_ptr<const Module> module)
{
    modules_[fileName.toUpper()] = std::move(module);
}

void ModuleRegistry::Unregister(const QString& fileName)
{
    modules_.erase(fileName.toUpper());
}

bool ModuleRegistry::IsRegistered(const QString& fileName) const
{
    return modules_.count(fileName.toUpper()) != 0;
}

std::shared_ptr<const Module> ModuleRegistry::Find(const QString& fileName) const
{
    auto it = modules_.find(fileName.toUpper());
    // Null means either an unknown name or a name registered with a null module; LoadLibrary
    // answers 0 for both.
    return it == modules_.end() ? nullptr : it->second;
}

ModuleRegistry::Handle ModuleRegistry::LoadLibrary(const QString& fileName)
{
    const QString key = fileName.toUpper();
    auto it = modules_.find(key);
    if (it == modules_.end() || !it->second)
        return 0;
    // Handles count up and a freed one is not handed out again: the first load gets 0x10000000,
    // the next 0x10010000. The stored key lets OpenHandles count the entry even after the name is
    // unregistered.
    const Handle h = next_;
    next_ += 0x10000;
    open_[h] = Open{key, it->second};
    return h;
}

bool ModuleRegistry::FreeLibrary(Handle handle)
{
    return open_.erase(handle) != 0;
}

const ExportFunction* ModuleRegistry::GetProcAddress(Handle handle, const QString& exportName) const
{
    auto it = open_.find(handle);
    if (it == open_.end())
        return nullptr;
    // The pointer returned leads into the module's own map, so it must not be used after
    // FreeLibrary unless something else still owns the module.
    auto e = it->second.Mod->Exports.find(exportName);
    return e == it->second.Mod->Exports.end() ? nullptr : &e->second;
}

int ModuleRegistry::OpenHandles(const QString& fileName) const
{
    const QString key = fileName.toUpper();
    int n = 0;
    for (const auto& [h, o] : open_)
        if (o.Key == key)
            ++n;
    return n;
}

namespace {

// D3DXCreateTextureFromFileInMemoryEx(device, data, size, width, height, mipLevels, usage,
// format, pool, filter, mipFilter, colourKey, srcInfo, palette, result): decodes the bytes (plain
// 24-bit bitmaps itself, the rest with Qt's codecs); width and height -1 round the image size up
// to powers of two, -2 (or 0) keep it, others are taken as they are. Without filtering the image
// lies 1:1 in the top-left corner and the rest is transparent black.
int32_t CreateTextureFromFileInMemoryEx(std::span<const CallArg> a)
{
    // The code below indexes the span by position, so the count comes first. Mip levels, format,
    // filters, colour key, source info and palette are not read: the texture gets one level in
    // A8R8G8B8 whatever was asked.
    if (a.size() != 15)
        return D3DERR_INVALIDCALL;
    auto* device = static_cast<std::shared_ptr<Device>*>(a[0].Address());
    const auto* data = static_cast<const char*>(a[1].Address());
    const int32_t size = a[2].ToLong();
    const int32_t width = a[3].ToLong();
    const int32_t height = a[4].ToLong();
    const int32_t usage = a[6].ToLong();
    const int32_t pool = a[8].ToLong();
    auto* result = static_cast<std::shared_ptr<Texture>*>(a[14].Address());
    if (!device || !*device || !data || size <= 0 || !result)
        return D3DERR_INVALIDCALL;

    // Our own bitmaps go straight into the texture; everything else through Qt's codecs.
    std::optional<platform::Bmp24> bmp = platform::ParseBmp24(data, size);
    const int limitMb = QImageReader::allocationLimit();
    // A size Qt's bitmap reader refuses keeps Qt's answer: past its allocation limit, or more
    // than 16384 x 16384 pixels whatever the limit.
    const int64_t pixels = bmp ? static_cast<int64_t>(bmp->Width) * bmp->Height : 0;
    // With a limit of 256, an 8192 x 8192 bitmap comes to exactly 256 at four bytes a pixel and
    // goes to Qt, while 8191 x 8192 comes to 255 and stays here.
    if (pixels > int64_t{16384} * 16384 || (limitMb > 0 && ((pixels * 4) >> 20) >= limitMb))
        bmp.reset();
    QImage image;
    if (!bmp) {
        QByteArray bytes = QByteArray::fromRawData(data, size);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        image = reader.read();
        if (image.isNull())
            return D3DERR_INVALIDCALL;
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    const QSize own = bmp ? QSize(bmp->Width, bmp->Height) : image.size();

    auto sideFor = [](int32_t asked, int own) {
        if (asked == -1)
            return NextPowerOfTwo(own);
        if (asked == -2 || asked == 0)
            return own;
        return static_cast<int>(asked);
    };
    // An image 300 wide becomes 512 for -1 and stays 300 for -2; on a device limited to powers of
    // two, that 300 and an explicitly asked 300 then become 512 as well.
    int tw = sideFor(width, own.width());
    int th = sideFor(height, own.height());
    if (Adapter().TextureCaps & D3DPTEXTURECAPS_POW2) { // as the library adjusts sizes to the device
        tw = NextPowerOfTwo(tw);
        th = NextPowerOfTwo(th);
    }
    if (tw <= 0 || th <= 0)
        return D3DERR_INVALIDCALL;

    std::shared_ptr<Texture> texture;
    const HRESULT hr = (*device)->CreateTexture(static_cast<uint32_t>(tw), static_cast<uint32_t>(th), 1,
                                                static_cast<uint32_t>(usage), D3DFMT_A8R8G8B8,
                                                static_cast<uint32_t>(pool), &texture);
    if (hr != D3D_OK || !texture)
        return hr != D3D_OK ? hr : D3DERR_INVALIDCALL;
    QImage& surface = texture->Image();
    // A larger image is cropped, not scaled: 300 x 200 pixels into a 128 x 256 texture copies 128
    // x 200.
    const int cw = std::min(tw, own.width());
    const int ch = std::min(th, own.height());
    // bits() may detach the image from shared data, so the pointer is taken once, before the bands
    // start writing through it.
    uchar* bits = surface.bits();
    const qsizetype stride = surface.bytesPerLine();
    if (bmp)
        platform::RunRowBands(ch, RasterThreadsFor(static_cast<int64_t>(cw) * ch), RasterBandRows,
                              [&](int top, int bottom) { platform::Bmp24ToArgb(*bmp, top, bottom, cw, bits, stride); });
    else
        for (int y = 0; y < ch; ++y)
            std::memcpy(bits + stride * y, image.constScanLine(y), static_cast<size_t>(cw) * 4);
    *result = std::move(texture);
    return D3D_OK;
}

// D3DXCreateSprite(device, result).
int32_t CreateSprite(std::span<const CallArg> a)
{
    if (a.size() != 2)
        return D3DERR_INVALIDCALL;
    auto* device = static_cast<std::shared_ptr<Device>*>(a[0].Address());
    auto* result = static_cast<std::shared_ptr<Sprite>*>(a[1].Address());
    if (!device || !*device || !result)
        return D3DERR_INVALIDCALL;
    AdapterConfig& adapter = Adapter();
    // Fails before anything is created, so neither the device's tracking nor the counter sees the
    // attempt.
    if (adapter.FailSpriteCreation)
        return D3DERR_OUTOFVIDEOMEMORY;
    auto sprite = std::make_shared<Sprite>(*device);
    (*device)->Track(sprite);
    ++adapter.SpritesCreated;
    *result = std::move(sprite);
    return D3D_OK;
}

} // namespace

std::shared_ptr<const Module> OurD3DXModule()
{
    static const auto module = [] {
        auto m = std::make_shared<Module>();
        m->Exports[QStringLiteral("D3DXCreateTextureFromFileInMemoryEx")] = CreateTextureFromFileInMemoryEx;
        m->Exports[QStringLiteral("D3DXCreateSprite")] = CreateSprite;
        return std::shared_ptr<const Module>(m);
    }();
    return module;
}

ModuleRegistry& Modules()
{
    static ModuleRegistry registry = [] {
        ModuleRegistry r;
        r.Register(D3DXModuleName, OurD3DXModule());
        return r;
    }();
    return registry;
}

// previous_ is looked up in the initialiser list, before the body replaces the entry; afterwards
// it would find the new module.
ScopedModule::ScopedModule(const QString& fileName, std::shared_ptr<const Module> module)
    : name_(fileName), previous_(Modules().Find(fileName))
{
    Modules().Register(fileName, std::move(module));
}

ScopedModule::~ScopedModule()
{
    // Scopes on one name must end in reverse order. If the outer ended first, the inner would
    // later put the outer's module back.
    if (previous_)
        Modules().Register(name_, previous_);
    else
        Modules().Unregister(name_);
}

} // namespace d3d
