/*
 * Ties panel controls to model values and mouse events to callbacks. The Bind functions for check
 * and text boxes show the value first and connect afterwards, so the first fill does not run the
 * callback. They capture the value by reference, so it must outlive the control's connection.
 * BindNumberBox adds a key filter and a leave check to the plain text binding.
 */
#include "app/PanelBindings.h"

#include "ui/LeaveCheck.h"
#include "ui/ListRoutines.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace panelbind {

namespace {

// Calls fn when one type of event reaches one widget. The widget is the parent and deletes the
// hook, so callers keep no pointer to it.
class EventHook : public QObject {
public:
    EventHook(QWidget* widget, QEvent::Type type, std::function<void()> fn)
        : QObject(widget), type_(type), fn_(std::move(fn))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_ && fn_)
            fn_();
        // False lets the event go on to the widget, whose own handling thus follows fn.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> fn_;
};

} // namespace

void OnClick(QWidget* widget, std::function<void()> fn)
{
    new EventHook(widget, QEvent::MouseButtonRelease, std::move(fn));
}

void OnMousePress(QWidget* widget, std::function<void()> fn)
{
    new EventHook(widget, QEvent::MouseButtonPress, std::move(fn));
}

void OnMouseMove(QWidget* widget, std::function<void()> fn)
{
    // Without tracking, Qt reports moves only while a mouse button is held.
    widget->setMouseTracking(true);
    new EventHook(widget, QEvent::MouseMove, std::move(fn));
}

void BindCheck(QCheckBox* box, bool& value, std::function<void(bool)> after)
{
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, box, [&value, after](bool on) {
        value = on;
        if (after)
            after(on);
    });
}

void BindText(QLineEdit* box, QString& mirror, std::function<void(const QString&)> after)
{
    box->setText(mirror);
    QObject::connect(box, &QLineEdit::textChanged, box, [&mirror, after](const QString& t) {
        mirror = t;
        if (after)
            after(t);
    });
}

void BindText(QPlainTextEdit* box, QString& mirror, std::function<void(const QString&)> after)
{
    ShowBoxText(box, mirror);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, &mirror, after] {
        // This signal carries no text, so the box is read again, with its line breaks turned into
        // CR LF.
        mirror = BoxText(box);
        if (after)
            after(mirror);
    });
}

void BindNumberBox(QLineEdit* box, QString& mirror, std::function<QString(const QString&)> rule)
{
    BindText(box, mirror);
    new DigitKeyFilter(box, true);
    BindLeaveCheck(box, std::move(rule));
}

void BindLeaveCheck(QLineEdit* box, std::function<QString(const QString&)> rule)
{
    new LeaveCheck(box, [box, rule] {
        // A corrected text goes in through setText, whose textChanged signal also updates a number
        // box's mirror.
        const QString shown = rule(box->text());
        if (box->text() != shown)
            box->setText(shown);
    });
}

QString BoxText(const QPlainTextEdit* box)
{
    QString t = box->toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void ShowBoxText(QPlainTextEdit* box, const QString& text)
{
    // Setting the text again would reset the cursor and the undo history.
    if (BoxText(box) == text)
        return;
    QString shown = text;
    // Pairs must be replaced first, otherwise the next step would turn each CR LF into two line
    // breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setPlainText(shown);
}

QString CutText(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    // With max 3, "ab", CR, LF, "cd" is cut to "ab" and CR; the CR is then dropped and "ab" is
    // returned.
    QString t = text.left(max);
    if (t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

QToolButton* MakeToolButton(QWidget* parent, const QString& name, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setToolTip(tip.trimmed());
    return b;
}

void SetChecked(QAbstractButton* button, bool checked)
{
    // The toggled handler runs only when the state really changes.
    if (button->isChecked() != checked)
        button->setChecked(checked);
}

} // namespace panelbind
