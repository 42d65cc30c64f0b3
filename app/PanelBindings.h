#pragma once
// Small bindings of controls to model values shared by the panels: a check box writes its Boolean
// on every click, a text box its mirror on every change, a number box keeps its text valid.
#include <QString>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace panelbind {

// The box writes `value` on every toggle (the system's changes included, as a click would), then
// runs after (may be empty).
void BindCheck(QCheckBox* box, bool& value, std::function<void(bool)> after = {});

// The box's text goes into `mirror` on every change, so saving never loses what was typed.
void BindText(QLineEdit* box, QString& mirror, std::function<void(const QString&)> after = {});
void BindText(QPlainTextEdit* box, QString& mirror, std::function<void(const QString&)> after = {});

// A number box: digits and the decimal point while typing, the rule applied when it loses the
// focus (rule: the whole check, giving the text the box shows afterwards), the text mirrored on
// every change.
void BindNumberBox(QLineEdit* box, QString& mirror, std::function<QString(const QString&)> rule);
// The rule applied to the box's text when it loses the focus, and before a command acts.
void BindLeaveCheck(QLineEdit* box, std::function<QString(const QString&)> rule);

// Runs fn when the widget is clicked with any mouse button (labels used as swatches or buttons).
void OnClick(QWidget* widget, std::function<void()> fn);
// Runs fn on every mouse move over the widget (tool tips).
void OnMouseMove(QWidget* widget, std::function<void()> fn);
// Runs fn when a mouse button goes down on the widget, before the widget handles the press.
void OnMousePress(QWidget* widget, std::function<void()> fn);

// A multi-line box's text with CR LF line breaks, as the model and the player keep them, and the
// same text shown in the box (which breaks lines by LF); showing the text the box holds already
// changes nothing.
QString BoxText(const QPlainTextEdit* box);
void ShowBoxText(QPlainTextEdit* box, const QString& text);
// The text cut to at most max characters without splitting a CR LF.
QString CutText(const QString& text, int max);

// A small command button of a panel, named e.g. "PicBtn30", with its tip.
QToolButton* MakeToolButton(QWidget* parent, const QString& name, const QString& tip);

// Sets a check box's state as the system does: its handler runs as for a click.
void SetChecked(QAbstractButton* button, bool checked);

} // namespace panelbind
