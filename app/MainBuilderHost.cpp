/*
 * Passes the requests of a preview or a build on to the main window's controls, found by object
 * name, and skips a control that is not there. The first ShowProgress creates the strip and later
 * calls reuse it until EndProgress, which the destructor also runs.
 */
#include "app/MainBuilderHost.h"

#include "project/model/AppModel.h"
#include "ui/FrmFinish.h"
#include "ui/FrmFullScreen.h"

#include <QCheckBox>
#include <QRadioButton>

MainBuilderHost::MainBuilderHost(AppModel& model, QWidget& window, std::function<bool()> requireTwoPhotos)
    : model_(model), window_(window), requireTwoPhotos_(std::move(requireTwoPhotos))
{
}

MainBuilderHost::~MainBuilderHost() { EndProgress(); }

bool MainBuilderHost::RequireTwoPhotos() { return requireTwoPhotos_ ? requireTwoPhotos_() : true; }

void MainBuilderHost::ShowBackgroundOption(int index)
{
    if (auto* option = window_.findChild<QRadioButton*>(QStringLiteral("OptBK%1").arg(index)))
        option->setChecked(true);
}

void MainBuilderHost::ShowTransitionsOff()
{
    if (auto* box = window_.findChild<QCheckBox*>(QStringLiteral("ChkEnableTransition")))
        box->setChecked(false);
}

void MainBuilderHost::ShowFinish(const FinishSummary& summary)
{
    ShowFinishDialog(model_, summary, *launcher_, &window_);
}

void MainBuilderHost::ShowProgress(float percent, const QString& caption)
{
    if (!strip_) {
        strip_ = new FrmFullScreen(model_.Editor, model_.Env, &window_);
        strip_->InitProgress(window_);
    }
    strip_->ShowProgress(percent, caption);
}

// The QPointer becomes null when the strip is deleted, so a second call does nothing and the next
// ShowProgress makes a new strip.
void MainBuilderHost::EndProgress() { delete strip_.data(); }
