/*
 * Edits the headline of the current photo, its effect and its style. Text changes pass through
 * textediting into the model and then to the preview, while a row chosen in FontList becomes the
 * photo's effect number. CurrentPhotoChanged fills both controls from the model, which fires the
 * same signals as the user does, so FontList_Change has to tell the two cases apart.
 */
#include "app/panels/PanelHeadline.h"

#include "app/MainContext.h"
#include "app/PanelBindings.h"
#include "app/PanelHost.h"
#include "app/TextEditing.h"
#include "project/model/AppModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

PanelHeadline::PanelHeadline(MainContext& context, PanelHost& host, QWidget* parent)
    : PanelBase(context, 4, parent), host_(host)
{
    ChkEnableFontEffect = new QCheckBox(QStringLiteral("允许显示动态文字"), this);
    ChkEnableFontEffect->setObjectName(QStringLiteral("ChkEnableFontEffect"));
    TxtHeadline = new QLineEdit(this);
    TxtHeadline->setObjectName(QStringLiteral("TxtHeadline"));
    // The line edit cuts longer input itself, so the change handler needs no length check.
    TxtHeadline->setMaxLength(MaxHeadlineLength);
    Body()->addWidget(ChkEnableFontEffect);
    Body()->addWidget(TxtHeadline);
    FontList = new QListWidget(this);
    FontList->setObjectName(QStringLiteral("FontList"));
    Body()->addWidget(FontList, 1);
    AddButtonRow({36});

    AppModel& m = ctx_.Model();
    LastHeadlineFontName = m.Styles.fFontName[HeadlineSlot];
    panelbind::BindCheck(ChkEnableFontEffect, m.Settings.EnableHeadlineEffect);
    connect(TxtHeadline, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (textediting::HeadlineChanged(ctx_.Model(), text, host_.CanvasSize()))
            ctx_.DrawCurrentPreview();
    });
    connect(FontList, &QListWidget::currentRowChanged, this, &PanelHeadline::FontList_Change);
    panelbind::OnMouseMove(TxtHeadline, [this] { ctx_.ArmTip(QStringLiteral("输入需要显示的动态文字，不支持多行文本")); });
    ctx_.SetCommand(36, [this] { EditHeadlineStyle(); });
}

void PanelHeadline::CurrentPhotoChanged()
{
    AppModel& m = ctx_.Model();
    const int cur = m.Editor.CurrentPhoto;
    if (cur < 1 || !m.Photos.ImgHeadline.InRange(cur))
        return;
    // Both assignments below can fire change signals. The guard covers them, and FontList_Change
    // stores no effect while IsLoading is set.
    LoadingGuard loading(m.Editor);
    // An effect number from a file may be anything: one outside the list selects nothing.
    const int effect = m.Photos.HeadDynamicStyle.Value(cur);
    // With 30 rows, effects 0 to 29 select their row, while 30 or -5 gives -1; an empty list gives
    // -1 for any number.
    FontList->setCurrentRow(effect >= 0 && effect < FontList->count() ? effect : -1);
    // Setting an equal text again would move the cursor to the end and clear the undo history.
    if (TxtHeadline->text() != m.Photos.ImgHeadline[cur])
        TxtHeadline->setText(m.Photos.ImgHeadline[cur]);
}

void PanelHeadline::FontList_Change(int row)
{
    AppModel& m = ctx_.Model();
    // The index follows the list in all cases, including -1 and rows selected by a load.
    m.Settings.FontListIndex = row;
    // The user's choice is the photo's effect, whether or not its preview can play now.
    EditorState& e = m.Editor;
    const int cur = e.CurrentPhoto;
    // These tests leave just a real choice for a valid photo: a row is selected, no load is
    // running, list clicks are enabled and the photo has a headline.
    if (row < 0 || e.IsLoading || !e.EnableListClick || cur < 1 || cur > m.Photos.NowI ||
        !m.Photos.HeadDynamicStyle.InRange(cur) || m.Photos.ImgHeadline.Value(cur).isEmpty())
        return;
    m.Photos.HeadDynamicStyle[cur] = row;
}

void PanelHeadline::EditHeadlineStyle()
{
    AppModel& m = ctx_.Model();
    // Taken as the dialog opens: a font a project brought in since is no change of this dialog.
    LastHeadlineFontName = m.Styles.fFontName[HeadlineSlot];
    host_.ShowTextStyleDialog(HeadlineSlot);
    // The comparison relies on the dialog having closed before ShowTextStyleDialog returns.
    const bool fontChanged = m.Styles.fFontName[HeadlineSlot] != LastHeadlineFontName;
    // Override cursors stack, so the restore below stands under the same condition as this call.
    if (fontChanged)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Called even when the font is unchanged, as the dialog may have altered other parts of the
    // style; the old name is passed along for comparison.
    const bool redraw = textediting::HeadlineStyleChanged(m, host_.CanvasSize(), LastHeadlineFontName);
    if (fontChanged)
        QApplication::restoreOverrideCursor();
    if (redraw && !TxtHeadline->text().isEmpty())
        ctx_.DrawCurrentPreview();
}
