#pragma once
// The music panel: the song list MusicList and the buttons that add, remove, move and clear songs.
// The list mirrors the model's MusicList; its Delete key and drops are the window's (signals).
#include "app/panels/PanelBase.h"

class MusicPlaybackControls;
class QComboBox;
class QListWidget;

class PanelMusic : public PanelBase {
    Q_OBJECT
public:
    PanelMusic(MainContext& context, QWidget* parent);
    MusicPlaybackControls* Playback = nullptr; // the playback switches of this panel

    QListWidget* MusicList = nullptr;

signals:
    void DeletePressed();
    void FilesDropped(const QStringList& paths);

protected:
    void ListDeletePressed(QListWidget* list) override;
    void ListFilesDropped(QListWidget* list, const QStringList& paths) override;
};
