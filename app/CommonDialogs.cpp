/*
 * Fills five callbacks of the main window's dialog table with lambdas that hand the model, a
 * prompter and the owner window to the dialog functions. The lambdas keep references to the model,
 * the host and the window, so those must outlive the callbacks. The prompter is asked for at each
 * call.
 */
#include "app/CommonDialogs.h"

#include "app/MainBuilderHost.h"
#include "app/MainDialogs.h"
#include "project/model/AppModel.h"
#include "ui/FrmAbout.h"
#include "ui/FrmBuild.h"
#include "ui/FrmPrompt.h"

#include <QLineEdit>

void ConnectCommonDialogs(MainDialogs& dialogs, AppModel& model, std::function<platform::Prompter&()> prompter,
                          QWidget& window, MainBuilderHost& host)
{
    QWidget* owner = &window;
    // EndProgress runs once RunBuildDialog has returned, whatever its outcome.
    dialogs.ShowBuild = [&model, prompter, owner, &host] {
        // The name the build fills in is shown in the name box, as if it had been typed there.
        auto showName = [owner](const QString& name) {
            // An equal text is left alone, because setText would move the cursor and clear the
            // undo history.
            if (auto* box = owner->findChild<QLineEdit*>(QStringLiteral("TxtSetting0")); box && box->text() != name)
                box->setText(name);
        };
        RunBuildDialog(model, prompter(), host, owner, BuildConfig::ExpectedD3dxCrc, showName);
        host.EndProgress();
    };
    dialogs.ShowAbout = [&model, prompter, owner] { ShowAbout(model, prompter(), owner); };
    dialogs.ShowNewVersion = [&model, prompter, owner] { ShowPrompt(model, prompter(), owner); };
    dialogs.OpenWebSite = [&model, prompter, owner] { OpenMakerWebSite(model, prompter(), owner); };
    dialogs.OpenEmail = [&model, prompter, owner] { WriteSupportEmail(model, prompter(), owner); };
}
