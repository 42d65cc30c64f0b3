/*
 * Builds the photo list, two button rows and the playback switches. Delete presses and file drops
 * leave as signals for others to act on. ListClicked is tied to the list's selection, so it also
 * fires when code changes the selection.
 */
#include "app/panels/PanelPhotos.h"

#include "app/MainContext.h"
#include "app/PlaybackControls.h"

#include <QVBoxLayout>
#include <QListWidget>

PanelPhotos::PanelPhotos(MainContext& context, QWidget* parent) : PanelBase(context, 0, parent)
{
    ImgList = new QListWidget(this);
    ImgList->setObjectName(QStringLiteral("ImgList"));
    ImgList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    WatchList(ImgList);
    Body()->addWidget(ImgList, 1);
    AddButtonRow({19, 20, 21, 22, 23, 24});
    AddButtonRow({43});
    Playback = new PhotoPlaybackControls(ctx_.Model(), ctx_, this);
    Body()->addWidget(Playback);
    connect(ImgList, &QListWidget::itemSelectionChanged, this, &PanelPhotos::ListClicked);
}

void PanelPhotos::ListDeletePressed(QListWidget*)
{
    emit DeletePressed();
}

void PanelPhotos::ListFilesDropped(QListWidget*, const QStringList& paths)
{
    emit FilesDropped(paths);
}
