#pragma once
// What every small dialog of the program does when it is made: controls placed at their design
// positions (twips, as the dialogs were laid out), the desktop theme, the program's icon, and a
// fixed size that holds all of its controls.
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QWidget;
class TextButton;
struct AppEnvironment;
struct AppModel;

namespace dialogkit {

// A design position in twips as pixels of this screen.
QPoint Px(const AppEnvironment& env, int xTwips, int yTwips);

// A label of the dialog, bold and in a colour of its own where asked.
QLabel* Label(QWidget* parent, const QString& text, bool bold = false, QColor colour = QColor());

// A picture box at a design rectangle (twips) showing the named package picture stretched over
// it on the button face; empty when the package lacks it.
QLabel* PackagePicture(QWidget* parent, const AppModel& model, const QString& entry, int xTwips, int yTwips,
                       int widthTwips, int heightTwips);

// Moves w so that its top-left corner is at the design position.
void Place(QWidget* w, const AppEnvironment& env, int xTwips, int yTwips);
// Moves a text button so that its caption is at the design position of its label.
void PlaceButton(TextButton* b, const AppEnvironment& env, int xTwips, int yTwips);

// Themes the dialog (font, colours), gives it the program's icon, sizes its labels to their
// texts and fixes the dialog's size: the design size in twips, grown where a control would not
// fit. A dialog without minimise and maximise boxes.
void Finish(QDialog& dialog, AppEnvironment& env, int widthTwips, int heightTwips);

} // namespace dialogkit
