#pragma once
// The main window's own tool tips without widgets: a control arms a tip, the 500 ms timer shows
// it on the second tick and takes it away on the twelfth; the background, frames and containers
// disarm it. Also the tip box's size and its place beside the cursor.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class ToolTipController {
public:
    enum class TickAction { None, Show, Hide };

    // The arming protocol: only when tips are on and none is armed; the first control touched keeps
    // its text until the tip is disarmed.
    void Arm(const QString& text, bool showTips);
    // The tip part of one timer tick (the tick counter, show at 2, hide at 12 or more).
    TickAction Tick(bool showTips);
    // A hover-reset area was touched: back to idle, shown-once flag cleared.
    void HoverReset();
    // A tool-button click: empties the text; the tip stays armed until it expires.
    void ClearText() { text_.clear(); }

    bool IsTipArmed() const { return armed_; }
    bool IsTipShown() const { return shown_; }
    int TipTicks() const { return ticks_; }
    const QString& TipText() const { return text_; }

private:
    QString text_;
    int ticks_ = 0;
    bool armed_ = false;
    bool shown_ = false;
};

// The text's length in bytes of the Chinese ANSI code page: each character outside ASCII counts 2.
int AnsiByteLength(const QString& text);

struct TipBoxLayout {
    QRect TextRect;   // where the text is drawn inside the box
    QSize BoxSize;
    bool WordWrap = false;
};

// Short texts (at most 100 bytes) on one line; longer ones wrap at the width of their first 40
// characters. measure gives a text's size on one line in the tip font.
TipBoxLayout LayoutTipBox(const QString& text, const std::function<QSize(const QString&)>& measure);

// The box's top-left in the window's client area: 10 pixels right of and below the cursor, or
// left of / above it where it would cross the window's right or bottom edge.
QPoint PlaceTipBox(QPoint cursorInClient, QSize box, QSize window);
