/*
 * Shows the lyric files that belong to the songs and lets the user choose their folder and style.
 * The model's file list is the source and ListLyricFile a copy of it, brought up to date by
 * RefreshLyricList after a rescan, after a load and whenever the panel is shown. Changes of folder
 * or style go into the model first; list and preview follow.
 */
#include "app/panels/PanelLyric.h"

#include "app/MainContext.h"
#include "app/PanelBindings.h"
#include "app/PanelHost.h"
#include "app/PicBtn.h"
#include "app/TextEditing.h"
#include "audio/LyricFiles.h"
#include "project/model/AppModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

PanelLyric::PanelLyric(MainContext& context, PanelHost& host, QWidget* parent)
    : PanelBase(context, 6, parent), host_(host)
{
    ChkEnableLyric = new QCheckBox(QStringLiteral("允许显示歌词"), this);
    ChkEnableLyric->setObjectName(QStringLiteral("ChkEnableLyric"));
    Body()->addWidget(ChkEnableLyric);
    LblLyricFolder = new QLabel(QStringLiteral("指定歌词目录："), this);
    LblLyricFolder->setObjectName(QStringLiteral("LblLyricFolder"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(LblLyricFolder, 1);
    AddToolButton(39, folderRow);
    Body()->addLayout(folderRow);
    ListLyricFile = new QListWidget(this);
    ListLyricFile->setObjectName(QStringLiteral("ListLyricFile"));
    Body()->addWidget(ListLyricFile, 1);
    ListLyricStyle = new QListWidget(this);
    ListLyricStyle->setObjectName(QStringLiteral("ListLyricStyle"));
    Body()->addWidget(ListLyricStyle, 1);
    auto* styleRow = new QHBoxLayout;
    AddToolButton(40, styleRow);
    Label1_7 = new QLabel(QStringLiteral("动态字体设置："), this);
    Label1_7->setObjectName(QStringLiteral("Label1_7"));
    styleRow->addWidget(Label1_7);
    PicBtn35 = AddToolButton(35, styleRow);
    styleRow->addStretch(1);
    Body()->addLayout(styleRow);

    AppModel& m = ctx_.Model();
    // Styles 0 and 1 have no highlight font to set, so the label and button 35 appear for other
    // values, such as 2.
    const bool extras = m.Settings.LyricStyle != 0 && m.Settings.LyricStyle != 1;
    Label1_7->setVisible(extras);
    PicBtn35->setVisible(extras);
    // Switching lyrics on searches for the files again, but without songs there is nothing to look
    // for.
    panelbind::BindCheck(ChkEnableLyric, m.Settings.EnableLyric, [this](bool on) {
        if (on && ctx_.Model().Songs.NowM > 0)
            RescanAndShow();
    });
    // Refilling the list changes the row as well, so the handler checks for a busy editor, a
    // missing photo and an empty list before it draws.
    connect(ListLyricFile, &QListWidget::currentRowChanged, this, [this] {
        const EditorState& e = ctx_.Model().Editor;
        if (!e.IsBusy && e.CurrentPhoto >= 1 && ListLyricFile->count() >= 1)
            ctx_.DrawCurrentPreview();
    });
    panelbind::OnMouseMove(ListLyricFile->viewport(), [this] {
        // The text is picked at each mouse move and so fits the number of songs at that moment.
        ctx_.ArmTip(ctx_.Model().Songs.NowM > 0
                        ? QStringLiteral("点击右上方小按钮可指定一个歌词目录，让程序自动寻找歌词文件")
                        : QStringLiteral("你尚未添加任何歌曲文件"));
    });
    ctx_.SetCommand(39, [this] { ChooseLyricFolder(); });
    ctx_.SetCommand(40, [this] { EditLyricStyle(); });
    ctx_.SetCommand(35, [this] { host_.ShowTextStyleDialog(LyricHighlightSlot); });
    RefreshLyricList();
}

void PanelLyric::RefreshLyricList()
{
    const QStringList& files = ctx_.Model().Songs.ListLyricFile;
    QStringList shown;
    for (int k = 0; k < ListLyricFile->count(); ++k)
        shown << ListLyricFile->item(k)->text();
    // The same texts in the same order leave the widget untouched, which keeps the selected row
    // and the scroll position.
    if (shown == files)
        return;
    // Clearing and refilling fire row changes that are not the user's; the guard covers both
    // steps.
    LoadingGuard loading(ctx_.Model().Editor);
    ListLyricFile->clear();
    ListLyricFile->addItems(files);
}

void PanelLyric::showEvent(QShowEvent* event)
{
    // Refreshed before it appears, so changes made to the model while the panel was hidden are
    // seen.
    RefreshLyricList();
    PanelBase::showEvent(event);
}

void PanelLyric::RescanAndShow()
{
    // The rescan updates the model, so it has to come before the widget is compared with it.
    RescanLyricFiles(ctx_.Model());
    RefreshLyricList();
}

void PanelLyric::ShowSettings(const QString& lblLyricFolder, bool lyricStyleExtrasVisible)
{
    // Label text and visibility are given by the caller; the file list still comes from the model.
    LblLyricFolder->setText(lblLyricFolder);
    Label1_7->setVisible(lyricStyleExtrasVisible);
    PicBtn35->setVisible(lyricStyleExtrasVisible);
    RefreshLyricList();
}

void PanelLyric::ChooseLyricFolder()
{
    AppModel& m = ctx_.Model();
    QString folder = host_.BrowseForFolder(m.Env.FolderBrowserStart, QStringLiteral("请选择一个目录让程序寻找歌词文件"));
    // An empty answer means no folder was chosen, and the old folder and list stay.
    if (folder.isEmpty())
        return;
    // The stored folder ends with a slash: "/music/lrc" becomes "/music/lrc/", and one that has it
    // already is kept as it is.
    if (!folder.endsWith('/'))
        folder += '/';
    // The next folder dialog starts from this choice.
    m.Env.FolderBrowserStart = folder;
    m.Songs.LyricFolder = folder;
    LblLyricFolder->setText(folder);
    // The rescan receives nothing but the model, so LyricFolder must be set before this call.
    RescanAndShow();
}

void PanelLyric::EditLyricStyle()
{
    host_.ShowTextStyleDialog(LyricSlot);
    // The lyric line is measured after the dialog, as a new font can change its size, and before
    // the preview is drawn.
    textediting::MeasureLyricLine(ctx_.Model(), host_.CanvasSize());
    if (ListLyricFile->count() >= 1)
        ctx_.DrawCurrentPreview();
}
