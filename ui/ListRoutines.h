#pragma once
// Small routines the windows use on their lists, combo boxes and number boxes.
#include <QList>
#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace basPubicSubs {

// The one selected item: its row, -1 for none, -2 for several. A single-selection list reports
// its selected row or -1.
int GetListSelectedIndex(const QListWidget& lst);
// Every selected row in ascending order; count is their number. An empty list gives count 0 and
// leaves idx as it was.
void GetListSelectedIndices(const QListWidget& lst, QList<int>& idx, int& count);

// Searches a list or combo box from its first item, ignoring case; not exact means an item that
// begins with text. ListFindText answers the row or -1; any other widget finds nothing.
int ListFindText(const QWidget* ctl, const QString& text, bool exact);
bool ListContainsText(const QWidget* ctl, const QString& text, bool exact);

// The widest item in the font of the list's window, plus 10 pixels (0 for an empty list): how
// far the list scrolls sideways. Qt lists already scroll to their widest item; this also keeps
// the horizontal scroll bar available when needed and answers the extent.
int SetListHorizontalExtent(QListWidget& lst);
// The same when only rows from first on are new or changed: they alone are measured against the
// extent set before (all rows are when none was set).
int WidenListHorizontalExtent(QListWidget& lst, int first);

// The number rule on a text box's text (see ValidateNumberText on texts).
void ValidateNumberText(QLineEdit& txt, const QString& defaultText);

// Backspace (8) and the digits (48 to 57) pass; any other key code becomes 0, cancelling it.
void FilterDigitKey(int& keyAscii);

} // namespace basPubicSubs

// Lets only digits (and, when allowed, the decimal point) be typed into a line edit, while the
// editing keys (arrows, Home, End, Delete, Backspace, Tab) and the clipboard shortcuts keep
// working; a pasted text is checked later with the rest, when the box loses the focus.
class DigitKeyFilter : public QObject {
    Q_OBJECT
public:
    DigitKeyFilter(QLineEdit* box, bool allowDecimalPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowDecimalPoint_;
};
