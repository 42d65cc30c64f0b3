/*
 * Builds the song list, its button row and the playback switches, and passes on the Delete key and
 * file drops, which arrive through overridden base class handlers, as signals; the songs
 * themselves are not changed here.
 */
#include "app/panels/PanelMusic.h"

#include "app/MainContext.h"
#include "app/PlaybackControls.h"

#include <QVBoxLayout>
#include <QListWidget>

PanelMusic::PanelMusic(MainContext& context, QWidget* parent) : PanelBase(context, 1, parent)
{
    MusicList = new QListWidget(this);
    MusicList->setObjectName(QStringLiteral("MusicList"));
    MusicList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    WatchList(MusicList);
    Body()->addWidget(MusicList, 1);
    AddButtonRow({25, 26, 27, 28, 29});
    Playback = new MusicPlaybackControls(ctx_.Model(), this);
    Body()->addWidget(Playback);
}

void PanelMusic::ListDeletePressed(QListWidget*)
{
    emit DeletePressed();
}

void PanelMusic::ListFilesDropped(QListWidget*, const QStringList& paths)
{
    emit FilesDropped(paths);
}
