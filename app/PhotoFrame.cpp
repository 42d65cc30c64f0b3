/*
 * Keeps the chosen photo frame in the model in two stages: the source bytes in FrameFileBytes and
 * the picture rendered from them in FramePngBytes. A list click or a picked file selects a reader,
 * which fills the source bytes; PrepareFrameImage then renders them and may pass the result to the
 * texture callback. PictureFrameNum records the origin: 0 for none, a positive package frame
 * number, -1 for the user's file and -2 for the test frame.
 */
#include "app/PhotoFrame.h"

#include "platform/FileBytes.h"
#include "project/Builder.h"
#include "project/model/AppModel.h"
#include "render/ImageProbe.h"
#include "render/ReEncode.h"

#include <QFileInfo>

namespace photoframe {

namespace {

constexpr int SetPathLength = 7;

// Exactly size bytes at offset of path, or nothing.
bool ReadRange(QByteArray& out, const QString& path, int64_t offset, int64_t size)
{
    if (size <= 0 || offset < 0)
        return false;
    QByteArray bytes;
    // A short read counts as failure, and out is assigned only after a full one, so the caller's
    // previous bytes survive.
    if (basPubicSubs::ReadFileBytes(bytes, path, offset, size) != size)
        return false;
    out = std::move(bytes);
    return true;
}

bool HasPhoto(const AppModel& m) { return m.Photos.NowI >= 1 && m.Editor.CurrentPhoto >= 1; }

} // namespace

QStringList FrameListItems(const AppModel& m, bool usePackages)
{
    QStringList items{kNoFrame};
    if (usePackages) {
        const FrameTable& f = m.Frames;
        // "无" holds index 0, so package frame k sits at list index k and ChooseFrameItem can use
        // the index as the frame number.
        for (int64_t k = 1; k <= f.FrameSizes.Upper(); ++k)
            items << f.FrameNamesCN.Value(k);
    } else {
        items << kTestFrame;
    }
    // These two must stay last in this order, because ChooseFrameItem finds them by counting back
    // from the end.
    items << kCustomFrame << kMoreFrames;
    return items;
}

void ClearFrame(AppModel& m)
{
    m.Settings.PictureFrameNum = 0;
    m.Settings.PictureFrameImage.clear();
    m.Frames.FrameFileBytes.clear();
    m.Frames.FramePngBytes.clear();
}

bool ReadPackageFrame(AppModel& m, int n)
{
    const FrameTable& f = m.Frames;
    if (!f.FrameSizes.InRange(n) || !f.FramePkgNo.InRange(n) || !f.FrameOffSets.InRange(n))
        return false;
    const int p = f.FramePkgNo[n];
    if (!f.FramePkgBagLen.InRange(p))
        return false;
    // FrameOffSets counts from the end of the package's leading part: with a FramePkgBagLen of 100
    // and an offset of 20, reading starts at byte 120.
    return ReadRange(m.Frames.FrameFileBytes, m.Env.AppDir + QString::number(p) + ".frame",
                     f.FramePkgBagLen[p] + f.FrameOffSets[n], f.FrameSizes[n]);
}

bool ReadTestFrame(AppModel& m)
{
    const PkgIndex& pkg = m.Pkg;
    for (int k = 1; k <= pkg.PkgImgCount; ++k) {
        if (pkg.PkgImgNames.Value(k).toUpper() != QLatin1String("TESTFRAME.PNG"))
            continue;
        return ReadRange(m.Frames.FrameFileBytes, m.Env.AppDir + "gmi.src", pkg.PkgDataOffset + pkg.PkgImgOffSets.Value(k),
                         pkg.PkgImgSizes.Value(k));
    }
    return false;
}

bool IsPngFile(const QString& path)
{
    return QFileInfo(path).isFile() && basGdiPlus::GetImageInfo(path, false).ProbeFormat.toUpper() == QLatin1String("PNG");
}

bool LoadUserFrameFile(AppModel& m, const QString& path)
{
    QByteArray bytes;
    QString format;
    // The plain file is read only when the preparation gives no bytes; both must fail before the
    // model is left as it was.
    if (!PreparePictureForPacking(bytes, path, format) && basPubicSubs::ReadFileBytes(bytes, path, 0) <= 0)
        return false;
    m.Frames.FrameFileBytes = std::move(bytes);
    return true;
}

void PrepareFrameImage(AppModel& m, const QImage& canvas, bool withTexture, const FrameTextureFn& texture)
{
    // A failed rendering empties the picture, so the previous frame does not linger.
    if (!basGdiPlus::RenderFrameImageToPng(m.Frames.FramePngBytes, canvas, m.Frames.FrameFileBytes))
        m.Frames.FramePngBytes.clear();
    if (withTexture && m.D3D.IsD3DReady && texture)
        texture(m.Frames.FramePngBytes);
}

FrameClick ChooseFrameItem(AppModel& m, int index, int count, const QImage& canvas, const FrameTextureFn& texture)
{
    FrameClick r;
    EditorState& e = m.Editor;
    if (index < 0 || index == m.Frames.LastFrameIndex || e.IsBusy || e.IsLoading || !m.D3D.IsD3DReady)
        return r;
    BusyLock busy(e);
    r.Handled = true;
    // With five items, index 3 is the custom item and index 4 the download item.
    const int custom = count - 2;
    r.CustomControlsVisible = index == custom;
    ProjectSettings& s = m.Settings;
    if (index == 0) {
        s.PictureFrameNum = 0;
        m.Frames.FrameFileBytes.clear();
        m.Frames.FramePngBytes.clear();
        r.Redraw = true;
    } else if (index == custom) {
        const QString& path = s.PictureFrameImage;
        // Without a usable stored path the click only shows the custom controls, and the current
        // frame stays.
        if (path.size() > SetPathLength && IsPngFile(path) && LoadUserFrameFile(m, path)) {
            s.PictureFrameNum = -1;
            PrepareFrameImage(m, canvas, true, texture);
            r.Redraw = true;
        }
    } else if (index == count - 1) {
        r.ShowNotice = true;
    } else if (!m.Frames.HasFramePackages) {
        if (ReadTestFrame(m)) {
            s.PictureFrameNum = -2;
            PrepareFrameImage(m, canvas, true, texture);
            r.Redraw = true;
        }
    } else if (ReadPackageFrame(m, index)) {
        s.PictureFrameNum = index;
        PrepareFrameImage(m, canvas, true, texture);
        r.Redraw = true;
    }
    // Recorded even when nothing could be loaded, so a second click on the same item is ignored.
    m.Frames.LastFrameIndex = index;
    r.Redraw = r.Redraw && HasPhoto(m);
    return r;
}

CustomFrameResult SetCustomPngFrame(AppModel& m, const QString& path, const QImage& canvas, const FrameTextureFn& texture)
{
    if (path.size() <= SetPathLength)
        return CustomFrameResult::Cancelled;
    // LoadUserFrameFile comes last because it alone changes the model; a refusal leaves the former
    // frame in place.
    if (path.right(3).toUpper() != QLatin1String("PNG") || !IsPngFile(path) || !LoadUserFrameFile(m, path))
        return CustomFrameResult::Refused;
    m.Settings.PictureFrameNum = -1;
    m.Settings.PictureFrameImage = path;
    PrepareFrameImage(m, canvas, true, texture);
    return CustomFrameResult::Set;
}

} // namespace photoframe
