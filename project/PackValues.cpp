/*
 * Moves named values and blocks of bytes between the model and its stores. Values go into PropBag
 * at once, while a file meant for a build is only noted by path, key and length, to be read later.
 * Stored entries are found through an index counted from 1, turned into an absolute file offset
 * and read in one piece. The image and texture loaders build on that lookup and turn its empty
 * result into false.
 */
#include "project/PackValues.h"

#include "platform/FileBytes.h"
#include "project/model/AppModel.h"
#include "render/PictureDraw.h"

#include <QFileInfo>

namespace basPubicSubs {

namespace {

// Reads size bytes at offset of path; empty unless all of them were read.
QByteArray ReadWhole(const QString& path, int64_t offset, int64_t size)
{
    QByteArray bytes;
    // A short read counts as a failure, so a caller gets the whole entry or nothing. An entry of
    // size 0 therefore looks the same as a missing one.
    if (size <= 0 || ReadFileBytes(bytes, path, offset, size) != size)
        return {};
    return bytes;
}

} // namespace

bool PutPackValue(AppModel& model, const QString& key, const platform::PropValue& value, int mode)
{
    if (mode == 0) {
        model.PropBag.Write(key, value);
        return true;
    }
    if (mode != 1)
        return false;
    const QString path = platform::ValueToText(value);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    PackList& pack = model.Pack;
    // The raised count is also the new slot: from 2 it becomes 3, the three lists grow to 3, and
    // path, key and size all go into slot 3. A key added twice takes two slots.
    pack.PackCount += 1;
    pack.PackPaths.ReDimPreserve(pack.PackCount);
    pack.PackKeys.ReDimPreserve(pack.PackCount);
    pack.PackSizes.ReDimPreserve(pack.PackCount);
    pack.PackPaths[pack.PackCount] = path;
    pack.PackKeys[pack.PackCount] = key;
    pack.PackSizes[pack.PackCount] = info.size();
    return true;
}

platform::PropValue GetPackValue(AppModel& model, const QString& key)
{
    return model.PropBag.Read(key).value_or(platform::PropValue(QString()));
}

int32_t FindPackageEntry(const PkgIndex& index, const QString& name)
{
    const QString wanted = name.toUpper();
    for (int32_t i = 1; i <= index.PkgImgCount; ++i) {
        if (index.PkgImgNames.Value(i).toUpper() == wanted)
            return i;
    }
    return 0;
}

QByteArray ReadPackageEntry(const AppModel& model, const QString& name)
{
    const PkgIndex& idx = model.Pkg;
    const int32_t i = FindPackageEntry(idx, name);
    // The size and offset lists are checked apart from the name's index, because a name found does
    // not prove that they reach as far.
    if (i == 0 || !idx.PkgImgSizes.InRange(i) || !idx.PkgImgOffSets.InRange(i) || idx.PkgImgOffSets[i] < 0)
        return {};
    return ReadWhole(model.Env.AppDir + "gmi.src", idx.PkgDataOffset + idx.PkgImgOffSets[i], idx.PkgImgSizes[i]);
}

QByteArray ReadFramePackageEntry(const AppModel& model, int64_t k)
{
    const FrameTable& ft = model.Frames;
    if (!ft.FramePkgNo.InRange(k) || !ft.FrameSizes.InRange(k) || !ft.FrameOffSets.InRange(k))
        return {};
    const int32_t p = ft.FramePkgNo[k];
    if (!ft.FramePkgBagLen.InRange(p) || ft.FrameOffSets[k] < 0)
        return {};
    // Frame offsets count from the end of the package's leading part: with a FramePkgBagLen of 500
    // and an offset of 200, reading starts at byte 700.
    return ReadWhole(model.Env.AppDir + QString::number(p) + ".frame", ft.FramePkgBagLen[p] + ft.FrameOffSets[k],
                     ft.FrameSizes[k]);
}

bool LoadPackageImage(const AppModel& model, QImage& pic, const QString& name, int32_t mode)
{
    const QByteArray bytes = ReadPackageEntry(model, name);
    if (bytes.isEmpty())
        return false;
    basGdiPlus::DrawImageBytesByMode(pic, bytes, mode, 0, 0);
    return true;
}

bool LoadRainbowTexture(AppModel& model)
{
    QByteArray bytes = ReadPackageEntry(model, QStringLiteral("rainbow.jpg"));
    if (bytes.isEmpty())
        return false;
    model.Pkg.RainbowTexture = std::move(bytes);
    return true;
}

} // namespace basPubicSubs
