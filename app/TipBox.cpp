/*
 * Shows a tip as a child widget of the window. ShowTip measures the text, keeps the resulting
 * rectangle and wrap flag, then sizes and places the box; paintEvent draws from those kept values.
 */
#include "app/TipBox.h"

#include "app/ToolTipController.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

TipBox::TipBox(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("PicToolTip"));
    // Without tracking, Qt reports moves only while a button is held, and the box would not hide
    // under a passing mouse.
    setMouseTracking(true);
    Retheme();
    hide();
}

void TipBox::Retheme()
{
    setFont(QApplication::font());
    update();
}

void TipBox::ShowTip(const QString& text, QPoint cursorInWindow)
{
    // An empty text leaves a tip already on screen as it is.
    if (text.isEmpty())
        return;
    const QFontMetrics fm(font());
    const TipBoxLayout layout = LayoutTipBox(text, [&fm](const QString& t) {
        return QSize(fm.horizontalAdvance(t), fm.height());
    });
    text_ = text;
    textRect_ = layout.TextRect;
    wrap_ = layout.WordWrap;
    resize(layout.BoxSize);
    const QSize window = parentWidget() ? parentWidget()->size() : QSize();
    move(PlaceTipBox(cursorInWindow, layout.BoxSize, window));
    raise();
    show();
    update();
}

void TipBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = QApplication::palette();
    p.fillRect(rect(), pal.color(QPalette::ToolTipBase));
    p.setPen(pal.color(QPalette::ToolTipText));
    // One pixel less, as drawRect would otherwise put the right and bottom edges outside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(textRect_, (wrap_ ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop, text_);
}

void TipBox::mouseMoveEvent(QMouseEvent*)
{
    hide();
}
