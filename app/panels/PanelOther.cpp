/*
 * Builds the screensaver exit switches and a hidden export row, and binds each control to its
 * field in the project settings. Edits go through those bindings into the model, while
 * ShowSettings goes the other way and puts loaded values into the controls. The export controls
 * stay bound although hidden, so they must exist before ShowSettings runs.
 */
#include "app/panels/PanelOther.h"

#include "app/MainContext.h"
#include "project/model/AppModel.h"

#include "app/PanelBindings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PanelOther::PanelOther(MainContext& context, QWidget* parent) : PanelBase(context, 9, parent), m_(context.Model())
{
    QVBoxLayout* layout = Body();
    auto* exitGroup = new QGroupBox(QStringLiteral("屏保退出设置"), this);
    auto* exitLayout = new QVBoxLayout(exitGroup);
    ChkIgnoreMouseMove = new QCheckBox(QStringLiteral("忽略鼠标的移动"), exitGroup);
    ChkIgnoreMouseMove->setObjectName("ChkIgnoreMouseMove");
    ChkIgnoreMouseEvents = new QCheckBox(QStringLiteral("显示鼠标并且忽略所有鼠标事件"), exitGroup);
    ChkIgnoreMouseEvents->setObjectName("ChkIgnoreMouseEvents");
    exitLayout->addWidget(ChkIgnoreMouseMove);
    exitLayout->addWidget(ChkIgnoreMouseEvents);
    layout->addWidget(exitGroup);
    ChkExport = new QCheckBox(QStringLiteral("允许用户导出屏保的图片和音乐文件"), this);
    LblPW = new QLabel(QStringLiteral("导出密码："), this);
    TxtExportPW = new QLineEdit(this);
    TxtExportPW->setObjectName("TxtExportPW");
    // The casts give the braced list a single element type, because a range-for over three
    // different pointer types would not compile.
    for (QWidget* w : {static_cast<QWidget*>(ChkExport), static_cast<QWidget*>(LblPW), static_cast<QWidget*>(TxtExportPW)}) {
        layout->addWidget(w);
        w->hide();
    }
    TxtExportPW->setEnabled(false);
    layout->addStretch(1);

    ProjectSettings& s = m_.Settings;
    panelbind::BindCheck(ChkIgnoreMouseMove, s.IgnoreMouseMove);
    panelbind::BindCheck(ChkIgnoreMouseEvents, s.ShowCursor);
    panelbind::BindCheck(ChkExport, s.EnableExport, [this](bool on) { TxtExportPW->setEnabled(on); });
    panelbind::BindText(TxtExportPW, s.TxtExportPW);
    panelbind::OnMouseMove(TxtExportPW, [this] { ctx_.ArmTip(QStringLiteral("导出密码不是必需的，也可以不填")); });
}

void PanelOther::ShowSettings(const SettingsControlValues& v)
{
    panelbind::SetChecked(ChkIgnoreMouseMove, v.ChkIgnoreMouseMove);
    panelbind::SetChecked(ChkIgnoreMouseEvents, v.ChkIgnoreMouseEvents);
    panelbind::SetChecked(ChkExport, v.ChkExport);
    // The text comes from the model, not from the passed values. It is set only when different,
    // since setText would also move the cursor and clear the undo history.
    if (TxtExportPW->text() != m_.Settings.TxtExportPW)
        TxtExportPW->setText(m_.Settings.TxtExportPW);
}
