#pragma once
// The tip box PicToolTip: a plain box in the tool-tip colours with the tip text, placed beside the
// cursor inside the main window. Hides itself when the mouse reaches it.
#include <QWidget>

class TipBox : public QWidget {
    Q_OBJECT
public:
    explicit TipBox(QWidget* window);
    // FrmMain.ShowToolTip: sizes, fills, places (cursorInWindow in the window's client pixels) and shows.
    void ShowTip(const QString& text, QPoint cursorInWindow);
    const QString& Text() const { return text_; }
    // The tool-tip colours and the interface font again (after a re-theme).
    void Retheme();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString text_;
    QRect textRect_;
    bool wrap_ = false;
};
