#pragma once
// One of the ten panels FraCT(0..9) that share the place right of the canvas. A panel builds and
// owns its controls and talks to the rest only through the model and MainContext.
#include <QGroupBox>

class MainContext;
class PicBtn;
class QBoxLayout;
class QHBoxLayout;
class QListWidget;
class QVBoxLayout;

class PanelBase : public QGroupBox {
    Q_OBJECT
public:
    PanelBase(MainContext& context, int index, QWidget* parent);
    int Index() const { return index_; }
    static QString Caption(int index);

    // The current photo changed (list click, strip, removal, move): show what the panel keeps of it.
    virtual void CurrentPhotoChanged() {}
    // Every photo was removed with what belongs to the photos (pictures, background, icon).
    virtual void PhotosCleared() {}
    // Songs were added, removed or cleared (their lyric files with them).
    virtual void SongsChanged() {}

protected:
    // A small tool button of the PicBtn array, in this panel.
    PicBtn* AddToolButton(int index, QBoxLayout* layout);
    // A row of small tool buttons, left to right.
    QHBoxLayout* AddButtonRow(std::initializer_list<int> indices);
    QVBoxLayout* Body() const { return body_; }
    // The panel's background is a hover-reset area.
    void mouseMoveEvent(QMouseEvent* event) override;
    // A list whose Delete key and dropped files this panel handles.
    void WatchList(QListWidget* list);
    virtual void ListDeletePressed(QListWidget*) {}
    virtual void ListFilesDropped(QListWidget*, const QStringList&) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    MainContext& ctx_;

private:
    int index_;
    QVBoxLayout* body_;
};
