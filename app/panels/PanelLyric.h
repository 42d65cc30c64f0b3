#pragma once
// The lyric panel: the switch, the lyric files found for the songs, the lyric folder (button 39),
// the lyric display styles ListLyricStyle and the lyric font buttons 40 and 35.
#include "app/panels/PanelBase.h"

class PanelHost;
class PicBtn;
class QCheckBox;
class QLabel;
class QListWidget;

class PanelLyric : public PanelBase {
    Q_OBJECT
public:
    PanelLyric(MainContext& context, PanelHost& host, QWidget* parent);

    QCheckBox* ChkEnableLyric = nullptr;
    QLabel* LblLyricFolder = nullptr;
    QListWidget* ListLyricFile = nullptr;
    QListWidget* ListLyricStyle = nullptr;
    QLabel* Label1_7 = nullptr; // "动态字体设置：" beside button 35
    PicBtn* PicBtn35 = nullptr;

    // The list shows the model's lyric files again (after songs were added, removed or rescanned).
    void RefreshLyricList();
    void ShowSettings(const QString& lblLyricFolder, bool lyricStyleExtrasVisible);
    void PhotosCleared() override { RefreshLyricList(); }
    void SongsChanged() override { RefreshLyricList(); }
    // Tool buttons 39 and 40.
    void ChooseLyricFolder();
    void EditLyricStyle();

protected:
    // Songs added or removed on the music panel change the lyric files: shown afresh on opening.
    void showEvent(QShowEvent* event) override;

private:
    void RescanAndShow();

    PanelHost& host_;
};
