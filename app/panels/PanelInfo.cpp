/*
 * Binds the six information texts of the screensaver to their boxes and offers the icon choice.
 * Typing reaches the model through the bindings made in the constructor, and ShowSettings brings
 * the model's texts back into the boxes. File choices go through the choosers functions, which are
 * given the host's dialog as a callback.
 */
#include "app/panels/PanelInfo.h"

#include "app/MainContext.h"
#include "app/PicBtn.h"
#include "project/model/AppModel.h"

#include "app/Choosers.h"
#include "app/PanelBindings.h"
#include "app/PanelHost.h"
#include "app/PanelRules.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QHBoxLayout>

PanelInfo::PanelInfo(MainContext& context, PanelHost& host, QWidget* parent)
    : PanelBase(context, 8, parent), m_(context.Model()), host_(host)
{
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    const char* const labels[6] = {"屏保名称", "作者", "电子邮件", "网站主页", "说明文件", "版权说明"};
    // A reference, so that the boxes are bound to the model's own strings and not to a local copy.
    std::array<QString, 6>& texts = m_.Settings.TxtSetting;
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        // The description has its own multi-line box. TxtSetting[4] therefore stays null, and a
        // loop over the array has to skip it.
        if (i == 4) {
            TxtDescription = new QPlainTextEdit(this);
            TxtDescription->setObjectName("TxtSetting4");
            grid->addWidget(TxtDescription, i, 1);
            panelbind::BindText(TxtDescription, texts[4], [this](const QString& t) {
                // QPlainTextEdit has no maximum length, so the limit is kept by hand: 32001
                // characters are cut to 32000 and the cursor goes to the end.
                if (t.size() > MaxDescriptionLength) {
                    panelbind::ShowBoxText(TxtDescription, panelbind::CutText(t, MaxDescriptionLength));
                    TxtDescription->moveCursor(QTextCursor::End);
                }
            });
            continue;
        }
        TxtSetting[i] = new QLineEdit(this);
        TxtSetting[i]->setObjectName(QStringLiteral("TxtSetting%1").arg(i));
        TxtSetting[i]->setMaxLength(MaxLineLength);
        grid->addWidget(TxtSetting[i], i, 1);
        panelbind::BindText(TxtSetting[i], texts[i]);
    }
    // The name check runs when the name box loses the focus (TxtSetting_LostFocus(0)).
    panelbind::BindLeaveCheck(TxtSetting[0], panelrules::ScreensaverNameText);
    Body()->addStretch(1);
    auto* row = new QHBoxLayout;
    // Though hidden, the button is created and registered like the others, so index 38 has both a
    // button and a command.
    PicBtn38 = AddToolButton(38, row);
    PicBtn38->hide(); // the logo picture is not offered
    AddToolButton(50, row);
    row->addStretch(1);
    Body()->addLayout(row);
    ctx_.SetCommand(38, [this] { ChooseLogoPicture(); });
    ctx_.SetCommand(50, [this] { ChooseIcon(); });
}

void PanelInfo::ShowSettings()
{
    // A copy on purpose: filling a box runs its binding, which may write to the model while the
    // loop is still reading.
    const std::array<QString, 6> texts = m_.Settings.TxtSetting;
    for (int i = 0; i < 6; ++i) {
        if (i == 4) {
            panelbind::ShowBoxText(TxtDescription, texts[4]);
        } else if (TxtSetting[i]->text() != texts[i]) {
            // Equal texts are left alone, because setText would move the cursor and clear the undo
            // history.
            TxtSetting[i]->setText(texts[i]);
        }
    }
}

void PanelInfo::ChooseLogoPicture()
{
    const QString chosen = choosers::ChoosePictureFile(
        m_, [this](const choosers::FileChooserRequest& r) { return host_.ChooseFile(r); });
    // The choice is passed on unchecked, even when it is empty.
    choosers::ApplyPictureChoice(m_.Settings.LogoImage, chosen);
}

void PanelInfo::ChooseIcon()
{
    // Button 50 shows the chosen icon, so it is repainted once the chooser reports success.
    if (choosers::ChooseIconFile(m_, [this](const choosers::FileChooserRequest& r) { return host_.ChooseFile(r); }))
        host_.RepaintIconButton();
}
