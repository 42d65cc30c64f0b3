#pragma once
// The rules of the settings panels that do not need a widget: the number boxes, the screensaver
// name, file names as captions and the background choices.
#include <QChar>
#include <QString>
#include <cstdint>

struct AppModel;

namespace panelrules {

// Key press in the number boxes: the decimal point, the digits and Backspace pass.
bool AcceptsNumberKey(QChar key);

// The photo interval box after it lost the focus: invalid gives "10", below 3.5 gives "3.5".
QString PhotoTimeText(const QString& text);
// The opening and ending time boxes: invalid gives "8", below 5 gives "5", then whole seconds
// (halves to even).
QString TitleTimeText(const QString& text);

// The screensaver name: one with a character a file name cannot hold becomes "未命名屏幕保护".
QString ScreensaverNameText(const QString& name);
inline const QString kUnnamedScreensaver = QStringLiteral("未命名屏幕保护");

// Every photo's caption becomes its file title (the name without folder and last extension).
void ApplyFileTitlesAsCaptions(AppModel& model);

// CboBackgroundPictureMode's index as the stored BackgroundDrawScale (2 tiled, 4 stretched).
int32_t BackgroundDrawScaleFor(int listIndex);

// Which background controls show with option `index` of OptBK (0 solid, 1 gradient, 2 picture).
struct BackgroundControls {
    bool SolidColor = false;    // LblSolidColor
    bool Gradient = false;      // LblBeginColor, LblEndColor, CboBackgroundGradient
    bool Picture = false;       // PicBtn(30), CboBackgroundPictureMode
};
BackgroundControls BackgroundControlsFor(int index);

// Choosing background kind `index`: BackGroundSet takes it; answers whether the preview is to be
// redrawn (a picture background whose file is gone is not, nor anything while the system sets
// the option or without a current photo).
bool ChooseBackgroundKind(AppModel& model, int index);

} // namespace panelrules
