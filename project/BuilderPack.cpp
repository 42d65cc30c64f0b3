#include "project/Builder.h"

#include "platform/FileBytes.h"
#include "platform/MessagePump.h"
#include "platform/Rounding.h"
#include "project/BuildTrailer.h"
#include "project/PackValues.h"
#include "project/Scramble.h"
#include "project/model/AppModel.h"
#include "render/ImageProbe.h"
#include "render/ReEncode.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>

namespace {

constexpr int64_t MaxLong = INT32_MAX;

bool IsPictureExtension(const QString& ext)
{
    static const QStringList pictures{"BMP", "JPG", "PCX", "TIF", "PNG", "TGA"};
    return pictures.contains(ext);
}

// The head of a copied file that is read and scrambled here; the rest is copied as it is.
constexpr int64_t CopiedHeadBytes = 4096;

void RecordBlob(AppModel& model, const QString& key, int64_t r, int64_t size)
{
    model.PropBag.Write(key + QStringLiteral("_OffSet"), static_cast<int32_t>(r));
    model.PropBag.Write(key + QStringLiteral("_Size"), static_cast<int32_t>(size));
}

// The blob's head scrambled (in place: callers pass their own copy), written at s + r, its
// offset and size recorded as Long keys, r advanced.
bool AppendBlob(AppModel& model, QByteArray blob, QFile& handle, int64_t s, int64_t& r, const QString& key)
{
    if (r + blob.size() > MaxLong)
        return false;
    basPubicSubs::ScrambleBufferHead(blob);
    if (!blob.isEmpty() && !basPubicSubs::WriteFileBytes(blob, handle.fileName(), s + r, &handle))
        return false;
    RecordBlob(model, key, r, blob.size());
    r += blob.size();
    return true;
}

// The same for a whole file, copied piece by piece; size is the number of bytes it took.
bool AppendFileBlob(AppModel& model, const QString& path, QFile& handle, int64_t s, int64_t& r, const QString& key,
                    int64_t& size)
{
    platform::RegularFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    size = source.size();
    if (r + size > MaxLong)
        return false;
    const int64_t head = std::min(size, CopiedHeadBytes);
    QByteArray piece;
    if (head > 0) {
        if (basPubicSubs::ReadFileBytes(piece, path, 0, head, &source) != head)
            return false;
        basPubicSubs::ScrambleBufferHead(piece);
        if (!basPubicSubs::WriteFileBytes(piece, handle.fileName(), s + r, &handle))
            return false;
    }
    // The rest by the kernel where it can, in pieces that let the window have its events.
    if (!basPubicSubs::CopyFileBytes(source, head, handle, s + r + head, size - head))
        return false;
    platform::PumpMessages();
    RecordBlob(model, key, r, size);
    r += size;
    return true;
}

} // namespace

bool PackResourceFromPackage(AppModel& model, const QString& key, const QString& entry, int64_t s, int64_t& r,
                             QFile& handle)
{
    const int32_t index = basPubicSubs::FindPackageEntry(model.Pkg, entry);
    if (index == 0)
        return true;
    const QByteArray bytes = basPubicSubs::ReadPackageEntry(model, entry);
    if (bytes.size() != model.Pkg.PkgImgSizes.Value(index))
        return false;
    return AppendBlob(model, bytes, handle, s, r, key);
}

bool PreparePictureForPacking(QByteArray& buffer, const QString& path, QString& format)
{
    const ProbeResult probe = basGdiPlus::GetImageInfo(path, true);
    const QString f = probe.ProbeFormat.toUpper();
    const int32_t w = probe.ProbeWidth;
    const int32_t h = probe.ProbeHeight;
    const int32_t d = probe.ProbeBitDepth;
    format = f;
    if (f == "GIF" || (f == "TGA" && d == 32) || (f == "PNG" && d <= 8) || (f == "TIF" && d <= 8))
        return false;

    QString t;
    if (w > basGdiPlus::MaxPackedWidth || h > basGdiPlus::MaxPackedHeight)
        t = ((f == "TIF" || f == "PNG") && d == 32) ? "PNG" : "JPG";
    else if (f == "BMP" || f == "PCX" || f == "TGA")
        t = "JPG";
    else if (f == "TIF")
        t = d == 32 ? "PNG" : "JPG";
    else
        return false; // a small JPEG, a deep small PNG, an unknown picture: as it is

    QByteArray encoded;
    if (!basGdiPlus::ConvertImageToBytes(path, encoded, f, t, w, h, basGdiPlus::JpegQualityPacking) || encoded.isEmpty())
        return false;
    // Our own decoders' formats are always replaced: the player reads only the codec formats.
    if (encoded.size() > QFileInfo(path).size() && f != "PCX" && f != "TGA")
        return false;
    buffer = encoded;
    format = t;
    return true;
}

bool AppendPackedResources(AppModel& model, const QString& target, const QString& caption, BuilderHost* host)
{
    const QFileInfo info(target);
    if (!info.isFile())
        return false;
    const int64_t s = info.size();
    QFile handle(target);
    if (!handle.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    // A failed append leaves the target as it came.
    auto fail = [&] {
        handle.close();
        QFile::resize(target, s);
        return false;
    };
    try {
        int64_t r = 0;
        if (!PackResourceFromPackage(model, QStringLiteral("TextureImage"), QStringLiteral("rainbow.jpg"), s, r, handle))
            return fail();
        // Scrambled as a copy, so the editor's frame stays as it is even when the write fails.
        if (model.D3D.IsD3DReady && model.Settings.PictureFrameNum != 0 &&
            !AppendBlob(model, QByteArray(model.Frames.FrameFileBytes), handle, s, r, QStringLiteral("PictureFrameData")))
            return fail();

        PackList& pack = model.Pack;
        for (int32_t i = 1; i <= pack.PackCount; ++i) {
            const QString path = pack.PackPaths.Value(i);
            QString format = path.right(3).toUpper();
            const QString key = pack.PackKeys.Value(i);
            QByteArray encoded;
            QString encodedAs;
            int64_t size = 0;
            if (IsPictureExtension(format) && PreparePictureForPacking(encoded, path, encodedAs)) {
                format = encodedAs;
                size = encoded.size();
                if (!AppendBlob(model, std::move(encoded), handle, s, r, key))
                    return fail();
            } else if (!AppendFileBlob(model, path, handle, s, r, key, size)) {
                return fail();
            }
            // The bytes written decide the size, even when the file changed since it was listed.
            if (pack.PackSizes.InRange(i))
                pack.PackSizes[i] = size;
            model.PropBag.Write(pack.PackKeys.Value(i) + QStringLiteral("_Type"), format);
            if (!caption.isEmpty() && host)
                host->ShowProgress(static_cast<float>(platform::RoundHalfEven(100.0 * i / pack.PackCount)), caption);
        }

        const QByteArray settings = model.PropBag.Contents();
        model.PropBag = platform::PropertySet();
        if (!basPubicSubs::WriteFileBytes(settings, target, s + r, &handle) || !handle.flush())
            return fail();
        handle.close();
        if (!basPropertyBag::WriteBuildTrailer(target, s, r, settings.size()))
            return fail();
        platform::PumpMessages();
        return true;
    } catch (const std::bad_alloc&) {
        return fail();
    }
}
