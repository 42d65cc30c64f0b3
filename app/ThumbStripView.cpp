/*
 * Lays out seven thumbnail slots with number labels and a scroll bar, and mirrors ThumbSurfaces
 * into them. Refresh copies pictures, label texts and the frame state into the child widgets, so a
 * change in the surfaces shows only after it is called. Input goes the other way: each ThumbSlot
 * emits the strip's own signals with its index. A click does not move the frame by itself; that
 * takes SetSelectedSlot.
 */
#include "app/ThumbStripView.h"

#include "render/ThumbStrip.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

// One slot: the cell picture with the selection frame around it when it holds the current photo.
class ThumbSlot : public QWidget {
public:
    ThumbSlot(ThumbStripView* strip, int index, QSize cell) : QWidget(strip), strip_(strip), index_(index)
    {
        setObjectName(QStringLiteral("PicList%1").arg(index));
        setFixedSize(cell + QSize(6, 6)); // room for the frame
        // Key presses reach a slot only while it has the focus, which a click gives it.
        setFocusPolicy(Qt::ClickFocus);
    }
    // Set by ThumbStripView::Refresh, which asks for the repaint itself.
    QImage picture;
    bool framed = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.drawImage(3, 3, picture);
        p.setPen(palette().color(QPalette::Shadow));
        // drawRect covers one pixel more than the given width, so this line lies just outside the
        // picture. An 80-pixel cell makes the slot 86 wide: the picture takes columns 3 to 82, the
        // line columns 2 and 83.
        p.drawRect(QRect(2, 2, width() - 5, height() - 5));
        if (framed) {
            // The two-pixel pen fills the outermost two pixels on each side and leaves the thin
            // line visible.
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.drawRect(QRect(1, 1, width() - 2, height() - 2));
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            emit strip_->SlotClicked(index_);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        int code = 0;
        switch (event->key()) {
        case Qt::Key_PageUp: code = 33; break;
        case Qt::Key_PageDown: code = 34; break;
        case Qt::Key_End: code = 35; break;
        case Qt::Key_Home: code = 36; break;
        case Qt::Key_Left: code = 37; break;
        case Qt::Key_Up: code = 38; break;
        case Qt::Key_Right: code = 39; break;
        case Qt::Key_Down: code = 40; break;
        case Qt::Key_Delete: code = 46; break;
        // Other keys go to the base class, which lets them travel on to the parent; the listed
        // ones end here.
        default: QWidget::keyPressEvent(event); return;
        }
        emit strip_->SlotKey(index_, code);
    }

private:
    ThumbStripView* strip_;
    int index_;
};

ThumbStripView::ThumbStripView(ThumbSurfaces& surfaces, QSize cell, QWidget* parent)
    : QWidget(parent), surfaces_(surfaces)
{
    setObjectName(QStringLiteral("ThumbStrip"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    for (int k = 0; k < 7; ++k) {
        slots_[static_cast<size_t>(k)] = new ThumbSlot(this, k, cell);
        labels_[static_cast<size_t>(k)] = new QLabel(this);
        labels_[static_cast<size_t>(k)]->setObjectName(QStringLiteral("LblNum%1").arg(k));
        labels_[static_cast<size_t>(k)]->setAlignment(Qt::AlignCenter);
        grid->addWidget(slots_[static_cast<size_t>(k)], 0, k, Qt::AlignCenter);
        grid->addWidget(labels_[static_cast<size_t>(k)], 1, k, Qt::AlignCenter);
    }
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("HScrollPicList"));
    // A range of one value leaves nothing to scroll until the owner widens it. It is set before
    // the connect below, so construction emits no Scrolled.
    scroll_->setRange(7, 7);
    scroll_->setValue(7);
    grid->addWidget(scroll_, 2, 0, 1, 7);
    // valueChanged also fires for values set by code, so Scrolled does not prove that the user
    // moved the bar.
    connect(scroll_, &QScrollBar::valueChanged, this, &ThumbStripView::Scrolled);
    Refresh();
}

// Gives null outside 0 to 6, as LblNum does, so callers with a computed slot must test the result.
QWidget* ThumbStripView::PicList(int slot) const
{
    return slot >= 0 && slot < 7 ? slots_[static_cast<size_t>(slot)] : nullptr;
}

QLabel* ThumbStripView::LblNum(int slot) const
{
    return slot >= 0 && slot < 7 ? labels_[static_cast<size_t>(slot)] : nullptr;
}

// Any number is accepted: one outside 0 to 6, such as -1, matches no slot and removes the frame.
void ThumbStripView::SetSelectedSlot(int slot)
{
    selected_ = slot;
    Refresh();
}

void ThumbStripView::Refresh()
{
    for (int k = 0; k < 7; ++k) {
        ThumbSlot* s = slots_[static_cast<size_t>(k)];
        s->picture = surfaces_.PicList[static_cast<size_t>(k)];
        s->framed = surfaces_.SelectionVisible && k == selected_;
        s->update();
        labels_[static_cast<size_t>(k)]->setText(surfaces_.LblNum[static_cast<size_t>(k)]);
    }
}
