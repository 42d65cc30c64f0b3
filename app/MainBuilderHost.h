#pragma once
// The main window's side of a preview or a build: the two-photo check, the background option,
// the finish dialog and the progress strip.
#include "project/Builder.h"
#include "ui/FileManager.h"

#include <QPointer>
#include <functional>

class FrmFullScreen;
class QWidget;

class MainBuilderHost : public BuilderHost {
public:
    MainBuilderHost(AppModel& model, QWidget& window, std::function<bool()> requireTwoPhotos);
    ~MainBuilderHost() override;

    bool RequireTwoPhotos() override;
    // Checks OptBK(index) of the screen panel, which runs its handler.
    void ShowBackgroundOption(int index) override;
    void ShowTransitionsOff() override;
    void ShowFinish(const FinishSummary& summary) override;
    // The strip docked into the window for the first step, kept until EndProgress.
    void ShowProgress(float percent, const QString& caption) override;
    void EndProgress();

    // Tests show the built file through their own launcher.
    void SetLauncher(FileManagerLauncher* launcher) { launcher_ = launcher ? launcher : &desktop_; }

private:
    AppModel& model_;
    QWidget& window_;
    std::function<bool()> requireTwoPhotos_;
    DesktopFileManager desktop_;
    FileManagerLauncher* launcher_ = &desktop_;
    QPointer<FrmFullScreen> strip_;
};
