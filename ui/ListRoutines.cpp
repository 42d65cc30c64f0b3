/*
 * Answers questions about selection and text in lists and combo boxes, measures how wide a list's
 * rows are, and limits what is typed into number boxes. The selection functions share one scan of
 * the rows. The two extent functions share the list's dynamic property "HorizontalExtent", which
 * carries the measured width from one call to the next. DigitKeyFilter sees key presses before its
 * box does and leaves the decision on digits to FilterDigitKey.
 */
#include "ui/ListRoutines.h"

#include "project/ProjectFilesNumbers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <cmath>

namespace {

bool IsMultiSelection(const QListWidget& lst)
{
    const auto mode = lst.selectionMode();
    return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection ||
           mode == QAbstractItemView::ContiguousSelection;
}

QList<int> SelectedRows(const QListWidget& lst)
{
    QList<int> rows;
    for (int i = 0; i < lst.count(); ++i)
        if (lst.item(i)->isSelected())
            rows.append(i);
    return rows;
}

// With exact off, an empty text matches any item that has text, since every string begins with it.
bool Matches(const QString& item, const QString& text, bool exact)
{
    return exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive);
}

template <typename Count, typename Item>
int FindIn(Count count, Item item, const QString& text, bool exact)
{
    for (int i = 0; i < count; ++i)
        if (Matches(item(i), text, exact))
            return i;
    return -1;
}

} // namespace

namespace basPubicSubs {

int GetListSelectedIndex(const QListWidget& lst)
{
    const QList<int> rows = SelectedRows(lst);
    if (!IsMultiSelection(lst))
        return rows.isEmpty() ? -1 : rows.first();
    if (rows.isEmpty())
        return -1;
    return rows.size() == 1 ? rows.first() : -2;
}

void GetListSelectedIndices(const QListWidget& lst, QList<int>& idx, int& count)
{
    if (lst.count() == 0) {
        count = 0;
        return;
    }
    QList<int> rows = SelectedRows(lst);
    if (!IsMultiSelection(lst) && rows.size() > 1)
        rows = {rows.first()};
    count = static_cast<int>(rows.size());
    // idx keeps its old rows whenever nothing is selected, not only for an empty list, so callers
    // must go by count.
    if (count > 0)
        idx = rows;
}

int ListFindText(const QWidget* ctl, const QString& text, bool exact)
{
    if (const auto* list = qobject_cast<const QListWidget*>(ctl))
        return FindIn(list->count(), [list](int i) { return list->item(i)->text(); }, text, exact);
    if (const auto* combo = qobject_cast<const QComboBox*>(ctl))
        return FindIn(combo->count(), [combo](int i) { return combo->itemText(i); }, text, exact);
    return -1;
}

bool ListContainsText(const QWidget* ctl, const QString& text, bool exact) { return ListFindText(ctl, text, exact) != -1; }

int SetListHorizontalExtent(QListWidget& lst)
{
    // An invalid QVariant removes the property, so the call below finds no earlier extent and
    // measures every row. This is how the extent can shrink after a wide row was removed.
    lst.setProperty("HorizontalExtent", QVariant());
    return WidenListHorizontalExtent(lst, 0);
}

int WidenListHorizontalExtent(QListWidget& lst, int first)
{
    const QVariant set = lst.property("HorizontalExtent");
    if (!set.isValid())
        first = 0;
    const QWidget* form = lst.window();
    const QFontMetrics fm(form ? form->font() : lst.font());
    // With 120 stored and first = 5, rows 0 to 4 are taken as covered by the 120. A new text 130
    // pixels wide raises the extent to 140, one of 100 gives 110 and leaves it at 120.
    int widest = first > 0 ? set.toInt() : 0;
    for (int i = std::max(first, 0); i < lst.count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(lst.item(i)->text()) + 10);
    lst.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lst.setProperty("HorizontalExtent", widest);
    return widest;
}

void ValidateNumberText(QLineEdit& txt, const QString& defaultText)
{
    const QString checked = ValidateNumberText(txt.text(), defaultText);
    // setText moves the cursor to the end and signals a change, so a text that already passes is
    // left alone.
    if (checked != txt.text())
        txt.setText(checked);
}

void FilterDigitKey(int& keyAscii)
{
    if (keyAscii == 8 || (keyAscii >= 48 && keyAscii <= 57))
        return;
    keyAscii = 0;
}

} // namespace basPubicSubs

DigitKeyFilter::DigitKeyFilter(QLineEdit* box, bool allowDecimalPoint)
    : QObject(box), allowDecimalPoint_(allowDecimalPoint)
{
    box->installEventFilter(this);
}

// Returning true swallows the key press; returning false lets the box handle it.
bool DigitKeyFilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (copy, paste, undo, select all) and keys without a character go on.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Tab, Return and Escape carry a control character as their text, which the digit rule would
    // cancel. They must pass so that focus moves and dialog buttons still work.
    if (text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
        return false;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return false;
    if (text.size() != 1)
        return true;
    int code = text.at(0).unicode();
    if (allowDecimalPoint_ && code == '.')
        return false;
    // A typed "5" is code 53 and stays, so the key goes on; "a" is 97, becomes 0 and is swallowed.
    basPubicSubs::FilterDigitKey(code);
    return code == 0;
}
