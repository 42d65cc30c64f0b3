/*
 * Edits the static text of the current photo and keeps box, model and preview in step. Typing goes
 * through TxtCaption_Change into the model and then to the preview; a change of photo goes the
 * other way, from the model into the box. The two tool buttons change the style or copy the text
 * to all photos, and their commands are registered in the constructor.
 */
#include "app/panels/PanelCaption.h"

#include "app/MainContext.h"
#include "app/PanelBindings.h"
#include "app/PanelHost.h"
#include "app/PanelRules.h"
#include "app/TextEditing.h"
#include "platform/Prompter.h"
#include "project/model/AppModel.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

PanelCaption::PanelCaption(MainContext& context, PanelHost& host, QWidget* parent)
    : PanelBase(context, 3, parent), host_(host)
{
    ChkEnableCaption = new QCheckBox(QStringLiteral("允许显示静态文字："), this);
    ChkEnableCaption->setObjectName(QStringLiteral("ChkEnableCaption"));
    TxtCaption = new QPlainTextEdit(this);
    TxtCaption->setObjectName(QStringLiteral("TxtCaption"));
    TxtCaption->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ChkFilenameAsCaption = new QCheckBox(QStringLiteral("取图片文件名作为静态文字"), this);
    ChkFilenameAsCaption->setObjectName(QStringLiteral("ChkFilenameAsCaption"));
    Body()->addWidget(ChkEnableCaption);
    Body()->addWidget(TxtCaption, 1);
    Body()->addWidget(ChkFilenameAsCaption);
    AddButtonRow({31, 42});

    ProjectSettings& s = ctx_.Model().Settings;
    panelbind::BindCheck(ChkEnableCaption, s.EnableCaption);
    // Set before the signal is connected, so that showing the stored value does not run the
    // handler and rewrite captions.
    ChkFilenameAsCaption->setChecked(s.FilenameAsCaption);
    connect(ChkFilenameAsCaption, &QCheckBox::toggled, this, &PanelCaption::ChkFilenameAsCaption_Click);
    connect(TxtCaption, &QPlainTextEdit::textChanged, this, &PanelCaption::TxtCaption_Change);
    panelbind::OnMouseMove(TxtCaption->viewport(),
                           [this] { ctx_.ArmTip(QStringLiteral("输入图片的静态说明文字，允许多行文本")); });
    ctx_.SetCommand(31, [this] { EditCaptionStyle(); });
    ctx_.SetCommand(42, [this] { ApplyCaptionToAll(); });
}

void PanelCaption::ShowCaption(const QString& text)
{
    panelbind::ShowBoxText(TxtCaption, text);
}

void PanelCaption::CurrentPhotoChanged()
{
    AppModel& m = ctx_.Model();
    const int cur = m.Editor.CurrentPhoto;
    // Photos count from 1; a current photo of 0 means there is none, and the box keeps its text.
    if (cur < 1 || !m.Photos.ImgCaption.InRange(cur))
        return;
    // The guard must live until the box is filled, because filling it can run TxtCaption_Change as
    // typing does.
    LoadingGuard loading(m.Editor);
    ShowCaption(m.Photos.ImgCaption[cur]);
}

void PanelCaption::TxtCaption_Change()
{
    const QString text = panelbind::BoxText(TxtCaption);
    // A pasted text of 300 characters is cut to 255 here; the nested run then finds 255, passes
    // the check and stores the text. The outer run must return, or it would store the uncut text
    // afterwards.
    if (text.size() > MaxCaptionLength) {
        panelbind::ShowBoxText(TxtCaption, panelbind::CutText(text, MaxCaptionLength)); // runs this handler again
        TxtCaption->moveCursor(QTextCursor::End);
        return;
    }
    if (textediting::CaptionChanged(ctx_.Model(), text))
        ctx_.DrawCurrentPreview();
}

void PanelCaption::ChkFilenameAsCaption_Click(bool on)
{
    AppModel& m = ctx_.Model();
    // The switch is stored before the checks, so it is kept even with no photos or during a load.
    m.Settings.FilenameAsCaption = on;
    if (!on || m.Photos.NowI < 1 || m.Editor.IsLoading)
        return;
    panelrules::ApplyFileTitlesAsCaptions(m);
    const int cur = m.Editor.CurrentPhoto;
    if (cur >= 1 && m.Photos.ImgCaption.InRange(cur)) {
        // The box is refilled from the model after the rule has run, since the current photo's
        // caption may be a different one now.
        ShowCaption(m.Photos.ImgCaption[cur]);
        ctx_.DrawCurrentPreview();
    }
}

void PanelCaption::EditCaptionStyle()
{
    // The dialog's outcome is not asked for: the preview is redrawn after a cancel too, unless the
    // box is empty.
    host_.ShowTextStyleDialog(CaptionSlot);
    if (!TxtCaption->toPlainText().isEmpty())
        ctx_.DrawCurrentPreview();
}

void PanelCaption::ApplyCaptionToAll()
{
    AppModel& m = ctx_.Model();
    // A false result ends the command without the closing message.
    if (!textediting::ApplyCaptionToAll(m, panelbind::BoxText(TxtCaption), host_.CanvasSize()))
        return;
    const int cur = m.Editor.CurrentPhoto;
    // With file names as captions, the model may hold another text than the box, so the box is
    // read back.
    if (m.Settings.FilenameAsCaption && cur >= 1 && m.Photos.ImgCaption.InRange(cur)) {
        ShowCaption(m.Photos.ImgCaption[cur]);
        ctx_.DrawCurrentPreview();
    }
    ctx_.Prompter().Message(QStringLiteral("设置完成"), platform::MsgButtons::Ok, platform::MsgIcon::Information,
                            m.Env.ProductTitle.trimmed());
}
