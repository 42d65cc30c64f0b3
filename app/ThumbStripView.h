#pragma once
// The thumbnail strip under the canvas: seven slots PicList(0..6) with their number labels
// LblNum, the selection frame and the scroll bar HScrollPicList. It shows ThumbSurfaces and
// reports clicks, keys and scrolling; what they do is the window's.
#include <QWidget>
#include <array>

struct ThumbSurfaces;
class QLabel;
class QScrollBar;

class ThumbSlot;

class ThumbStripView : public QWidget {
    Q_OBJECT
public:
    ThumbStripView(ThumbSurfaces& surfaces, QSize cell, QWidget* parent);

    // Shows the slots' pictures, labels and the selection frame as the surfaces hold them.
    void Refresh();
    QScrollBar* HScrollPicList() const { return scroll_; }
    QWidget* PicList(int slot) const;
    QLabel* LblNum(int slot) const;
    // The frame is drawn around this slot while the surfaces say it is visible.
    void SetSelectedSlot(int slot);
    int SelectedSlot() const { return selected_; }

signals:
    void SlotClicked(int slot);
    void SlotKey(int slot, int keyCode); // the Windows key code (33 Page Up ... 46 Delete)
    void Scrolled(int value);

private:
    ThumbSurfaces& surfaces_;
    std::array<ThumbSlot*, 7> slots_{};
    std::array<QLabel*, 7> labels_{};
    QScrollBar* scroll_ = nullptr;
    int selected_ = -1;
};
