#include "app/CommonDialogs.h"

#include "app/MainBuilderHost.h"
#include "app/MainDialogs.h"
#include "project/model/AppModel.h"
#include "ui/FrmAbout.h"
#include "ui/FrmBuild.h"
#include "ui/FrmPrompt.h"

void ConnectCommonDialogs(MainDialogs& dialogs, AppModel& model, std::function<platform::Prompter&()> prompter,
                          QWidget& window, MainBuilderHost& host)
{
    QWidget* owner = &window;
    dialogs.ShowBuild = [&model, prompter, owner, &host] {
        RunBuildDialog(model, prompter(), host, owner);
        host.EndProgress();
    };
    dialogs.ShowAbout = [&model, prompter, owner] { ShowAbout(model, prompter(), owner); };
    dialogs.ShowNewVersion = [&model, prompter, owner] { ShowPrompt(model, prompter(), owner); };
    dialogs.OpenWebSite = [&model, prompter, owner] { OpenMakerWebSite(model, prompter(), owner); };
    dialogs.OpenEmail = [&model, prompter, owner] { WriteSupportEmail(model, prompter(), owner); };
}
