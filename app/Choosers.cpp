/*
 * Runs the picture and icon choosers through a dialog function supplied by the caller and applies
 * the answer to the model. IsIconDialog tells which kind is open. A picture choice is a path that
 * ApplyPictureChoice takes over, while an icon choice is delivered as a file in Temp and copied to
 * the custom icon.
 */
#include "app/Choosers.h"

#include "platform/MessagePump.h"
#include "project/model/AppModel.h"

#include <QFile>
#include <QFileInfo>

namespace choosers {

namespace {

constexpr int SetPathLength = 7;

} // namespace

QString DefaultPictureFilter()
{
    return QStringLiteral("所有支持的图片格式 (*.Bmp *.Jpg *.Gif *.Png *.Tga *.Pcx *.Tif)");
}

QString PngFrameFilter() { return QStringLiteral("所有支持的格式 (*.Png)"); }

QString IconFilter() { return QStringLiteral("图标文件(*.Ico,*.Exe,*.Dll,*.Icl) (*.Ico *.Exe *.Dll *.Icl)"); }

QString PickedIconFile(const AppModel& model) { return model.Env.AppDir + "Temp/tempicon.ico"; }

QString CustomIconFile(const AppModel& model) { return model.Env.AppDir + "Temp/icofinal.ico"; }

QString ChoosePictureFile(AppModel& model, const FileChooserFn& dialog, const QString& filter)
{
    model.Editor.IsIconDialog = false;
    // A missing dialog function gives the same answer as a cancelled dialog.
    if (!dialog)
        return {};
    FileChooserRequest r;
    r.Title = kPictureTitle;
    r.Filter = filter.isEmpty() ? DefaultPictureFilter() : filter;
    r.Folder = model.Env.PictureDialogFolder;
    return dialog(r);
}

bool ApplyPictureChoice(QString& target, const QString& chosen)
{
    // Covers the empty answer of a cancelled dialog too. "C:/a.png" has 8 characters and passes;
    // choosing the current picture again reports no change.
    if (chosen.size() <= SetPathLength || chosen == target)
        return false;
    target = chosen;
    return true;
}

bool ChooseIconFile(AppModel& model, const FileChooserFn& dialog)
{
    EditorState& e = model.Editor;
    const bool wasCustom = e.UseCustomIcon;
    e.IsIconDialog = true;
    FileChooserRequest r;
    r.Title = kIconTitle;
    r.Filter = IconFilter();
    r.IconMode = true;
    r.Folder = model.Env.PictureDialogFolder;
    const QString chosen = dialog ? dialog(r) : QString();
    platform::PumpMessages();
    bool replaced = false;
    // The path only tells that the dialog was accepted; the icon itself comes from the picked
    // file. If that file does not exist, the icon setting stays as it is.
    if (!chosen.isEmpty()) {
        platform::PumpMessages();
        const QString picked = PickedIconFile(model);
        const QString custom = CustomIconFile(model);
        if (QFileInfo(picked).isFile()) {
            // QFile::copy does not overwrite, so the old icon has to go first.
            if (QFileInfo::exists(custom))
                QFile::remove(custom);
            // A copy that fails leaves no custom icon rather than a stale one.
            e.UseCustomIcon = QFile::copy(picked, custom);
            replaced = e.UseCustomIcon;
        }
    } else {
        e.UseCustomIcon = wasCustom;
    }
    e.IsIconDialog = false;
    return replaced;
}

} // namespace choosers
