/*
 * Edits the opening and ending titles: their text, switches, times, pictures and shared style.
 * Each change goes into the model, and the textediting functions report whether the preview must
 * be drawn again. Throughout, 1 stands for the opening title and 2 for the ending one, so both
 * share the same helper methods. The constructor fills the text boxes before connecting their
 * change signals, and ShowSettings later refills all controls from loaded values.
 */
#include "app/panels/PanelTitles.h"

#include "app/MainContext.h"
#include "app/PicBtn.h"
#include "project/model/AppModel.h"

#include "app/Choosers.h"
#include "app/PanelBindings.h"
#include "app/PanelHost.h"
#include "app/PanelRules.h"
#include "app/TextEditing.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

PanelTitles::PanelTitles(MainContext& context, PanelHost& host, QWidget* parent)
    : PanelBase(context, 7, parent), m_(context.Model()), host_(host)
{
    QVBoxLayout* layout = Body();
    ChkEnableOpening = new QCheckBox(QStringLiteral("允许显示屏保片头标题文字："), this);
    ChkEnableOpening->setObjectName("ChkEnableOpening");
    TxtTitleOpening = new QPlainTextEdit(this);
    TxtTitleOpening->setObjectName("TxtTitleOpening");
    TxtOpeningTime = new QLineEdit(this);
    TxtOpeningTime->setObjectName("TxtOpeningTime");
    ChkEnableEnding = new QCheckBox(QStringLiteral("允许显示屏保片尾标题文字："), this);
    ChkEnableEnding->setObjectName("ChkEnableEnding");
    TxtTitleEnding = new QPlainTextEdit(this);
    TxtTitleEnding->setObjectName("TxtTitleEnding");
    TxtEndingTime = new QLineEdit(this);
    TxtEndingTime->setObjectName("TxtEndingTime");
    ListTitleStyle = new QListWidget(this);
    ListTitleStyle->setObjectName("ListTitleStyle");
    for (QPlainTextEdit* box : {TxtTitleOpening, TxtTitleEnding}) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setMaximumHeight(80);
    }
    // The time box is inserted at position 0 after the label was added, so the row reads time,
    // "秒", picture button. Capturing by reference is fine because the lambda is used only inside
    // this constructor.
    auto addTitle = [&](QCheckBox* chk, QPlainTextEdit* text, QLineEdit* time, int pictureButton) {
        layout->addWidget(chk);
        layout->addWidget(text);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("秒"), this));
        row->insertWidget(0, time);
        AddToolButton(pictureButton, row);
        row->addStretch(1);
        layout->addLayout(row);
    };
    addTitle(ChkEnableOpening, TxtTitleOpening, TxtOpeningTime, 37);
    addTitle(ChkEnableEnding, TxtTitleEnding, TxtEndingTime, 34);
    layout->addWidget(ListTitleStyle, 1);
    AddButtonRow({41});

    ProjectSettings& s = m_.Settings;
    // Filled before textChanged is connected, so the initial text does not come back through
    // TitleText_Change as if it were an edit.
    panelbind::ShowBoxText(TxtTitleOpening, s.TitleText.Value(1));
    panelbind::ShowBoxText(TxtTitleEnding, s.TitleText.Value(2));
    panelbind::BindCheck(ChkEnableOpening, s.EnableOpening, [this](bool) {
        if (textediting::TitleTouched(m_, 1))
            ctx_.DrawCurrentPreview();
    });
    panelbind::BindCheck(ChkEnableEnding, s.EnableEnding, [this](bool) {
        if (textediting::TitleTouched(m_, 2))
            ctx_.DrawCurrentPreview();
    });
    panelbind::BindNumberBox(TxtOpeningTime, s.TxtOpeningTime, panelrules::TitleTimeText);
    panelbind::BindNumberBox(TxtEndingTime, s.TxtEndingTime, panelrules::TitleTimeText);
    connect(TxtTitleOpening, &QPlainTextEdit::textChanged, this, [this] { TitleText_Change(TxtTitleOpening, 1); });
    connect(TxtTitleEnding, &QPlainTextEdit::textChanged, this, [this] { TitleText_Change(TxtTitleEnding, 2); });
    const QString tip = QStringLiteral("你可以在这里写文字短语，如果你用'回车(Enter)'键来分隔它们，程序将逐一显示每个短语");
    // A text edit receives its mouse events on the viewport, so the handlers are attached there.
    // The capture which = which makes a copy that outlives the loop, and it also avoids naming a
    // structured binding directly in a capture, which C++17 does not allow.
    for (auto [box, which] : {std::pair{TxtTitleOpening, 1}, std::pair{TxtTitleEnding, 2}}) {
        panelbind::OnClick(box->viewport(), [this, which = which] {
            if (textediting::TitleTouched(m_, which))
                ctx_.DrawCurrentPreview();
        });
        panelbind::OnMouseMove(box->viewport(), [this, tip] { ctx_.ArmTip(tip); });
    }
    connect(ListTitleStyle, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no row is current, as after clearing the list; the stored style is
        // then kept.
        if (row >= 0)
            m_.Settings.TitleStyle = row;
    });
    ctx_.SetCommand(37, [this] { ChooseOpeningPicture(); });
    ctx_.SetCommand(34, [this] { ChooseEndingPicture(); });
    ctx_.SetCommand(41, [this] { EditTitleStyle(); });
}

// Keeps a title within 124 UTF-16 units, the measure that size() uses. A pasted text of 130 is cut
// and shown again with the cursor at its end, and this call returns without handing the overlong
// text to TitleChanged. A text of exactly 124 passes unchanged.
void PanelTitles::TitleText_Change(QPlainTextEdit* box, int which)
{
    const QString text = panelbind::BoxText(box);
    if (text.size() > MaxTitleLength) {
        panelbind::ShowBoxText(box, panelbind::CutText(text, MaxTitleLength));
        box->moveCursor(QTextCursor::End);
        return;
    }
    if (textediting::TitleChanged(m_, which, text))
        ctx_.DrawCurrentPreview();
}

void PanelTitles::ShowSettings(const SettingsControlValues& v)
{
    panelbind::ShowBoxText(TxtTitleOpening, v.TxtTitleOpening);
    panelbind::ShowBoxText(TxtTitleEnding, v.TxtTitleEnding);
    TxtOpeningTime->setText(v.TxtOpeningTime);
    TxtEndingTime->setText(v.TxtEndingTime);
    panelbind::SetChecked(ChkEnableOpening, v.ChkEnableOpening);
    panelbind::SetChecked(ChkEnableEnding, v.ChkEnableEnding);
    ListTitleStyle->setCurrentRow(v.ListTitleStyle);
}

// Text is read from the boxes but the switches from the model. Both conditions must hold for the
// same title: an ending with text that is switched off, beside an enabled opening without text,
// gives false.
bool PanelTitles::TitleShown() const
{
    const ProjectSettings& s = m_.Settings;
    return m_.Editor.CurrentPhoto >= 1 && ((!TxtTitleEnding->toPlainText().isEmpty() && s.EnableEnding) ||
                                           (!TxtTitleOpening->toPlainText().isEmpty() && s.EnableOpening));
}

// The target refers to the model's opening or ending picture, so applying the choice updates the
// project. The preview mode is set to this title even if the dialog was cancelled.
void PanelTitles::ChooseTitlePicture(QString& target, int which)
{
    const QString chosen = choosers::ChoosePictureFile(
        m_, [this](const choosers::FileChooserRequest& r) { return host_.ChooseFile(r); });
    m_.Editor.TitlePreviewMode = which;
    // A cancelled dialog keeps the picture chosen before.
    choosers::ApplyPictureChoice(target, chosen);
    // Only a path of more than 7 characters leads to a redraw: "C:\a.png" has 8 and passes, while
    // an empty answer does not.
    if (chosen.size() > 7 && m_.Editor.CurrentPhoto >= 1)
        ctx_.DrawCurrentPreview();
}

void PanelTitles::ChooseOpeningPicture() { ChooseTitlePicture(m_.Settings.OpeningImage, 1); }

void PanelTitles::ChooseEndingPicture() { ChooseTitlePicture(m_.Settings.EndingImage, 2); }

void PanelTitles::EditTitleStyle()
{
    // The preview is drawn after this call returns, and only if TitleShown finds a title that
    // would be visible in it.
    host_.ShowTextStyleDialog(TitleSlot);
    if (TitleShown())
        ctx_.DrawCurrentPreview();
}
