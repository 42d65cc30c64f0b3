#pragma once
// One owner-drawn tool button of the PicBtn array: shows the face the window paints for it and
// reports the mouse to the dispatcher with its index.
#include <QImage>
#include <QWidget>

class PicBtn : public QWidget {
    Q_OBJECT
public:
    PicBtn(int index, int sizePx, QWidget* parent);
    int Index() const { return index_; }
    // The inner size the face is drawn for.
    QSize InnerSize() const { return size(); }
    void SetFace(const QImage& face);
    const QImage& Face() const { return face_; }

signals:
    void MouseDown(int index);
    void MouseMove(int index);
    void MouseUp(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int index_;
    QImage face_;
};
