#pragma once
// The single-picture and icon choosers of the main window. The dialog itself is passed in, so
// the rules run with a scripted answer in tests and with the preview dialog in the program.
#include <QString>
#include <functional>

struct AppModel;

namespace choosers {

struct FileChooserRequest {
    QString Title;
    QString Filter; // Qt filter text: "caption (*.a *.b)"
    QString Folder;
    bool IconMode = false; // the preview lists icon images instead of showing a picture
};
// Shows the open dialog; the chosen path, or "" when it was cancelled.
using FileChooserFn = std::function<QString(const FileChooserRequest&)>;

inline const QString kPictureTitle = QStringLiteral("选择图片");
inline const QString kIconTitle = QStringLiteral("加入图标文件");
// "所有支持的图片格式" with its patterns.
QString DefaultPictureFilter();
// The frame chooser's filter: "所有支持的格式", PNG only.
QString PngFrameFilter();
QString IconFilter();

// FrmMain.ChoosePictureFile: the chosen path, "" when cancelled. An empty filter is the default
// picture filter.
QString ChoosePictureFile(AppModel& model, const FileChooserFn& dialog, const QString& filter = {});

// A picture choice into target (background, opening, ending, logo): a path of more than 7
// characters replaces it; a cancelled dialog keeps the picture chosen before. Answers whether the
// target changed.
bool ApplyPictureChoice(QString& target, const QString& chosen);

// FrmMain.ChooseIconFile: with the dialog accepted and an icon image picked in its panel
// (Temp/tempicon.ico), that image becomes the custom icon (Temp/icofinal.ico, UseCustomIcon).
// Answers whether the custom icon was replaced (the icon button is to be repainted).
bool ChooseIconFile(AppModel& model, const FileChooserFn& dialog);
QString PickedIconFile(const AppModel& model);
QString CustomIconFile(const AppModel& model);

} // namespace choosers
