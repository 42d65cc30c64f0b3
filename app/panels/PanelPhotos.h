#pragma once
// The photo panel: the photo list ImgList and the buttons that add, remove, move and clear photos
// and set each photo's time. The list mirrors the model's ImgList; what its click, Delete key and
// drops do is the window's (signals).
#include "app/panels/PanelBase.h"

class PhotoPlaybackControls;
class QComboBox;
class QListWidget;

class PanelPhotos : public PanelBase {
    Q_OBJECT
public:
    PanelPhotos(MainContext& context, QWidget* parent);
    PhotoPlaybackControls* Playback = nullptr; // the playback switches of this panel

    QListWidget* ImgList = nullptr;

signals:
    void ListClicked();
    void DeletePressed();
    void FilesDropped(const QStringList& paths);

protected:
    void ListDeletePressed(QListWidget* list) override;
    void ListFilesDropped(QListWidget* list, const QStringList& paths) override;
};
