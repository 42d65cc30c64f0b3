/*
 * Runs the tip as a small state machine and computes the geometry of its box. Arm stores the text
 * and restarts the counter, Tick advances it and tells the caller what to do, and HoverReset makes
 * the next tip possible.
 */
#include "app/ToolTipController.h"

#include <QtGlobal>

void ToolTipController::Arm(const QString& text, bool showTips)
{
    // Repeated mouse moves over a control land here and must not restart the count.
    if (!showTips || armed_)
        return;
    armed_ = true;
    ticks_ = 0;
    text_ = text;
}

ToolTipController::TickAction ToolTipController::Tick(bool showTips)
{
    ++ticks_;
    TickAction action = TickAction::None;
    if (showTips) {
        if (ticks_ == 2 && armed_ && !shown_) {
            shown_ = true;
            action = TickAction::Show;
        } else if (ticks_ >= 12) {
            // shown_ stays set, so a tip armed again after expiry is not shown until HoverReset
            // has run.
            armed_ = false;
            text_.clear();
            action = TickAction::Hide;
        }
    }
    if (ticks_ >= 12)
        ticks_ = 0;
    return action;
}

void ToolTipController::HoverReset()
{
    armed_ = false;
    shown_ = false;
}

int AnsiByteLength(const QString& text)
{
    int bytes = 0;
    for (QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

TipBoxLayout LayoutTipBox(const QString& text, const std::function<QSize(const QString&)>& measure)
{
    TipBoxLayout out;
    if (AnsiByteLength(text) <= 100) {
        const QSize s = measure(text);
        out.TextRect = QRect(10, 10, s.width(), s.height());
        out.BoxSize = QSize(s.width() + 20, s.height() + 20);
        return out;
    }
    // For 130 characters, 130 / 40 = 3, so the box is 3 + 1 = 4 line heights plus 20 pixels high.
    const int lines = static_cast<int>(text.size() / 40);
    const QSize first = measure(text.left(40));
    out.WordWrap = true;
    out.TextRect = QRect(10, 10, first.width(), qMax(0, 8 * first.height() - 10));
    out.BoxSize = QSize(first.width() + 20, (lines + 1) * first.height() + 20);
    return out;
}

QPoint PlaceTipBox(QPoint cursorInClient, QSize box, QSize window)
{
    // With the cursor at x 790, a box 100 wide and a window 800 wide, x starts at 800 and becomes
    // 800 - 120 = 680; the box then ends at 780, 10 pixels left of the cursor.
    QPoint p = cursorInClient + QPoint(10, 10);
    if (window.width() - p.x() < box.width())
        p.rx() -= box.width() + 20;
    if (window.height() - p.y() < box.height())
        p.ry() -= box.height() + 20;
    return p;
}
