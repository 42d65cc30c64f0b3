/*
 * Stores property sets as files, decodes the string and 32-bit integer arrays held inside them,
 * and fills the image and frame package indexes of AppModel. Both package loaders go through
 * ReadPackage, which puts the image at the front of a package into a bag, decodes three parallel
 * arrays, and checks them against one another and the file size. The loaders use model.PropBag as
 * working space and renew it before and after each package, so content a caller left there is
 * lost. Package data itself stays on disk, and just its index is kept.
 */
#include "project/PropertyBagFiles.h"

#include "platform/ByteReader.h"
#include "platform/FileBytes.h"
#include "platform/FileReplace.h"
#include "project/model/AppModel.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <optional>
#include <utility>

namespace basPropertyBag {

namespace {

constexpr uint8_t Marker0 = platform::PropertySet::Marker0;
constexpr uint8_t Marker1 = platform::PropertySet::Marker1;

// The size test comes first, so a short array is never indexed past its end.
bool HasMarkerAt(const QByteArray& bytes, qsizetype at)
{
    return bytes.size() >= at + 2 && uint8_t(bytes[at]) == Marker0 && uint8_t(bytes[at + 1]) == Marker1;
}

// Writes image to a new file beside target and renames it over target once complete.
bool ReplaceFileWith(const QString& path, const QByteArray& image)
{
    platform::FileReplacement replacement(path);
    // The chain stops at the first failure, so Commit is not reached after an incomplete write.
    return replacement.Create() && basPubicSubs::WriteFileBytes(image, QString(), 0, &replacement.File()) &&
           replacement.Commit();
}

// Skips four bytes and reads the next four as little-endian: 90 01 00 00 gives 400. A header too
// short for that gives nullopt.
std::optional<uint32_t> LengthField(const QByteArray& header)
{
    platform::ByteReader r(header);
    if (!r.Skip(4))
        return std::nullopt;
    return r.U32LE();
}

// Inclusive bounds, kept in 64 bits so that Count cannot overflow for any pair of 32-bit values.
// An empty array has upper one below lower: 1 and 0 count 0.
struct Bounds {
    int64_t lower = 0;
    int64_t upper = 0;
    int64_t Count() const { return upper - lower + 1; }
};

std::optional<Bounds> ReadBounds(platform::PropertySet& bag, const QString& name)
{
    const std::optional<platform::PropValue> v = bag.Read("_(Type)" + name);
    if (!v || platform::TypeOf(*v) != platform::PropType::Bytes)
        return std::nullopt;
    const QByteArray& b = std::get<QByteArray>(*v);
    if (b.size() < 8)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData());
    Bounds out{BytesToLongBE(p), BytesToLongBE(p + 4)};
    // Bounds 1 and 0 pass as an empty array, while 1 and -1 count -1 and are refused.
    if (out.Count() < 0)
        return std::nullopt;
    return out;
}

// The three arrays every package index holds, checked against each other and the file.
struct PackageContents {
    uint32_t bagLength = 0;
    VbArray<QString> names;
    VbArray<int32_t> sizes;
    VbArray<int32_t> offsets;
};

bool SameOneBasedBounds(const VbArray<int32_t>& sizes, int64_t lower, int64_t upper)
{
    // The package loops index from 1, so arrays with elements must start there. The bounds have to
    // agree even when the arrays are empty.
    return lower == sizes.Lower() && upper == sizes.Upper() && (sizes.Lower() == 1 || sizes.Count() == 0);
}

std::optional<PackageContents> ReadPackage(platform::PropertySet& bag, const QString& path, const QString& namesKey,
                                           const QString& sizesKey, const QString& offsetsKey)
{
    const int64_t fileSize = QFileInfo(path).size();
    QByteArray header;
    if (basPubicSubs::ReadFileBytes(header, path, 0, 8) != 8)
        return std::nullopt;
    const std::optional<uint32_t> length = LengthField(header);
    // The length comes from the file itself, so it is checked against the real file size before
    // that many bytes are read.
    if (!length || *length < platform::PropertySet::HeaderSize || *length > fileSize)
        return std::nullopt;
    QByteArray image;
    if (basPubicSubs::ReadFileBytes(image, path, 0, *length) != *length || !bag.SetContents(image))
        return std::nullopt;

    PackageContents c;
    c.bagLength = *length;
    if (!ReadStringArrayProperty(bag, namesKey, c.names) || !ReadLongArrayProperty(bag, sizesKey, c.sizes) ||
        !ReadLongArrayProperty(bag, offsetsKey, c.offsets))
        return std::nullopt;
    if (!SameOneBasedBounds(c.sizes, c.names.Lower(), c.names.Upper()) ||
        !SameOneBasedBounds(c.sizes, c.offsets.Lower(), c.offsets.Upper()))
        return std::nullopt;
    for (int64_t i = 1; i <= c.sizes.Upper(); ++i) {
        // Offsets count from the end of the bag. With a bag of 400 bytes, offset 100 and size 50,
        // the entry ends at 550, so the file needs at least 550 bytes. The sum is done in 64 bits
        // to keep large values from wrapping.
        if (c.sizes[i] < 0 || c.offsets[i] < 0 || int64_t(*length) + c.offsets[i] + c.sizes[i] > fileSize)
            return std::nullopt;
    }
    return c;
}

} // namespace

bool SaveBagToFile(AppModel& model, const QString& path)
{
    // With an empty AppDir the path would be relative and the folder would land in the working
    // directory.
    if (!model.Env.AppDir.isEmpty())
        QDir().mkpath(model.Env.AppDir + "Project");
    bool saved = false;
    try {
        saved = ReplaceFileWith(path, model.PropBag.Contents());
    } catch (const std::exception&) {
        saved = false;
    }
    // Renewed after a failed save too, so a caller that wants to retry must fill the bag again.
    model.PropBag = platform::PropertySet();
    return saved;
}

bool LoadBagFromFile(AppModel& model, const QString& path)
{
    try {
        QByteArray head;
        // Fourteen bytes cover a two-byte marker at offset 0 as well as one at offset 12, so a
        // single read serves both tests. Offset 0 wins if both match.
        if (basPubicSubs::ReadFileBytes(head, path, 0, 14) != 14)
            return false;
        int64_t start = 0;
        if (HasMarkerAt(head, 0))
            start = 0;
        else if (HasMarkerAt(head, 12))
            start = 12;
        else
            return false;
        QByteArray header;
        if (basPubicSubs::ReadFileBytes(header, path, start, platform::PropertySet::HeaderSize) !=
            platform::PropertySet::HeaderSize)
            return false;
        const std::optional<uint32_t> length = LengthField(header);
        // The image may use just what follows the prefix: a 1000-byte file with start 12 allows a
        // length of at most 988.
        if (!length || *length < platform::PropertySet::HeaderSize || *length > QFileInfo(path).size() - start)
            return false;
        QByteArray image;
        if (basPubicSubs::ReadFileBytes(image, path, start, *length) != *length)
            return false;
        return model.PropBag.SetContents(image);
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadStringArrayProperty(platform::PropertySet& bag, const QString& name, VbArray<QString>& arr)
{
    arr.Erase();
    const std::optional<Bounds> b = ReadBounds(bag, name);
    const QString key = name + "(+cstr(i)+)";
    // The count is compared before the array is allocated, so damaged bounds cannot demand a huge
    // one.
    if (!b || b->Count() > bag.CountOf(key))
        return false;
    VbArray<QString> out(b->lower, b->upper);
    for (int64_t i = b->lower; i <= b->upper; ++i) {
        // The key is the same literal text on each pass and does not contain the index. The loop
        // depends on repeated reads of one key delivering its entries in stored order.
        const std::optional<platform::PropValue> v = bag.Read(key);
        if (!v || platform::TypeOf(*v) != platform::PropType::String)
            return false;
        out[i] = std::get<QString>(*v);
    }
    arr = std::move(out);
    return true;
}

bool ReadLongArrayProperty(platform::PropertySet& bag, const QString& name, VbArray<int32_t>& arr)
{
    arr.Erase();
    const std::optional<Bounds> b = ReadBounds(bag, name);
    if (!b)
        return false;
    const std::optional<platform::PropValue> v = bag.Read(name);
    if (!v || platform::TypeOf(*v) != platform::PropType::Bytes)
        return false;
    const QByteArray& bytes = std::get<QByteArray>(*v);
    // Guarantees a value for each unchecked dereference in the loop below. Five elements need 20
    // bytes; with 19 the division gives 4 and the array is refused. Surplus bytes are ignored.
    if (b->Count() > bytes.size() / 4)
        return false;
    platform::ByteReader r(bytes);
    VbArray<int32_t> out(b->lower, b->upper);
    for (int64_t i = b->lower; i <= b->upper; ++i)
        out[i] = static_cast<int32_t>(*r.U32LE());
    arr = std::move(out);
    return true;
}

// The caller must supply four readable bytes. They are widened to unsigned before shifting so that
// the top byte never shifts into a sign bit: 00 00 01 02 gives 258, FF FF FF FF gives -1.
int32_t BytesToLongBE(const uint8_t* bytes)
{
    return static_cast<int32_t>((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
                                uint32_t(bytes[3]));
}

int32_t BytesToLongBE(const std::array<uint8_t, 4>& bytes)
{
    return BytesToLongBE(bytes.data());
}

std::array<uint8_t, 4> LongToBytesBE(int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}

bool LoadImagePackage(AppModel& model)
{
    PkgIndex& pkg = model.Pkg;
    // The index is emptied before reading, so each failure path below leaves no stale entries.
    pkg.PkgImgCount = 0;
    pkg.PkgImgNames.Erase();
    pkg.PkgImgSizes.Erase();
    pkg.PkgImgOffSets.Erase();
    pkg.PkgDataOffset = 0;

    model.PropBag = platform::PropertySet();
    std::optional<PackageContents> c;
    try {
        c = ReadPackage(model.PropBag, model.Env.AppDir + "gmi.src", "ImgNames", "ImgSizes", "ImgOffSets");
    } catch (const std::exception&) {
        c.reset();
    }
    model.PropBag = platform::PropertySet();
    if (!c)
        return false;
    pkg.PkgDataOffset = c->bagLength;
    pkg.PkgImgNames = std::move(c->names);
    pkg.PkgImgSizes = std::move(c->sizes);
    pkg.PkgImgOffSets = std::move(c->offsets);
    // Entries are numbered from 1, so the upper bound serves as the count. It is read from pkg
    // because the array has already been moved out of c.
    pkg.PkgImgCount = static_cast<int32_t>(pkg.PkgImgSizes.Upper() < 0 ? 0 : pkg.PkgImgSizes.Upper());
    return true;
}

bool LoadFramePackages(AppModel& model)
{
    FrameTable& ft = model.Frames;
    ft.FramePkgNo.Erase();
    ft.FrameNamesCN.Erase();
    ft.FrameSizes.Erase();
    ft.FrameOffSets.Erase();
    ft.HasFramePackages = false;
    ft.FramePkgBagLen.ReDim(1, FramePackageCount);
    int64_t total = 0;

    // Packages keep their file number, so gaps are allowed: 1.frame and 3.frame load as packages 1
    // and 3.
    for (int n = 1; n <= FramePackageCount; ++n) {
        const QString path = model.Env.AppDir + QString::number(n) + ".frame";
        if (!QFileInfo(path).isFile())
            continue;
        // The property set refuses an image without the marker, so an unmarked file is skipped.
        model.PropBag = platform::PropertySet();
        std::optional<PackageContents> c;
        try {
            c = ReadPackage(model.PropBag, path, "FrameNamesCN", "FrameSizes", "FrameOffSets");
        } catch (const std::exception&) {
            c.reset();
        }
        model.PropBag = platform::PropertySet();
        // A damaged package counts as absent; a sound index without frames still counts as a
        // package, so the frame list offers no test frame beside it.
        if (!c)
            continue;

        const int64_t count = c->sizes.Count();
        ft.FramePkgBagLen[n] = c->bagLength;
        ft.HasFramePackages = true;
        if (count == 0)
            continue;
        total += count;
        ft.FramePkgNo.ReDimPreserve(total);
        ft.FrameNamesCN.ReDimPreserve(total);
        ft.FrameSizes.ReDimPreserve(total);
        ft.FrameOffSets.ReDimPreserve(total);
        for (int64_t j = 1; j <= count; ++j) {
            // Appends behind the rows of earlier packages. If the first has 3 frames and the
            // second 2, total is 5 and the second fills rows 4 and 5. Offsets stay relative to
            // their own package, so a row needs FramePkgNo to find the right file and bag length.
            const int64_t k = total - count + j;
            ft.FramePkgNo[k] = n;
            ft.FrameNamesCN[k] = c->names[j];
            ft.FrameSizes[k] = c->sizes[j];
            ft.FrameOffSets[k] = c->offsets[j];
        }
    }
    return ft.HasFramePackages;
}

} // namespace basPropertyBag
