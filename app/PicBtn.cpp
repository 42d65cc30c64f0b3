/*
 * Draws a fixed-size button from an image given by its owner and turns mouse events into signals
 * carrying its index. It keeps no pressed state.
 */
#include "app/PicBtn.h"

#include <QMouseEvent>
#include <QPainter>

PicBtn::PicBtn(int index, int sizePx, QWidget* parent) : QWidget(parent), index_(index)
{
    setObjectName(QStringLiteral("PicBtn%1").arg(index));
    setFixedSize(sizePx, sizePx);
    // Without tracking, Qt reports moves only while a mouse button is held.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicBtn::SetFace(const QImage& face)
{
    face_ = face;
    repaint();
}

void PicBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (face_.isNull())
        p.fillRect(rect(), palette().button());
    else
        p.drawImage(rect(), face_);
}

void PicBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit MouseDown(index_);
}

void PicBtn::mouseMoveEvent(QMouseEvent*)
{
    emit MouseMove(index_);
}

void PicBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the button is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit MouseUp(index_);
}
