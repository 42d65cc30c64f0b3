// Every small dialog opens modal, in the desktop's voted font, with the program's icon, at a
// fixed size that holds its controls.
#include "DesktopFonts.h"
#include "TestPrinters.h"
#include "app/FakePrompter.h"
#include "project/Builder.h"
#include "project/model/AppModel.h"
#include "ui/FrmAbout.h"
#include "ui/FrmBuild.h"
#include "ui/FrmFinish.h"
#include "ui/FrmPrompt.h"
#include "ui/TextButton.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct DialogCase {
    const char* name;
    // The dialogs take different constructor arguments, so each case brings a function that makes
    // its own.
    std::function<std::unique_ptr<QDialog>(AppModel&, platform::Prompter&, QWidget*)> make;
};

class EveryDialog : public ::testing::TestWithParam<DialogCase> {
protected:
    // As a member it is in place before the test body makes a dialog and stays until the dialog is
    // gone.
    DesktopFonts fonts_{QFont("DejaVu Sans", 10)};
};

TEST_P(EveryDialog, OpensThemedWithTheProgramsIcon)
{
    AppModel model;
    FakePrompter prompter;
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    QWidget main;
    main.setWindowIcon(QIcon(icon));
    // Declared after its owner window, so it is destroyed first and leaves the owner's child list.
    // In the other order the owner would delete the dialog and the pointer would delete it again.
    const std::unique_ptr<QDialog> d = GetParam().make(model, prompter, &main);
    // Uses show and not exec, so the test goes on while the dialog is open.
    d->show();
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(model.Env.UiFontName, "DejaVu Sans");
    EXPECT_EQ(model.Env.UiFontSize, 10);
    for (QWidget* w : d->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<TextButton*>(w))
            continue;
        EXPECT_EQ(w->font().family(), "DejaVu Sans") << w->metaObject()->className();
        EXPECT_EQ(w->font().pointSize(), 10) << w->metaObject()->className();
        // Hidden controls need not have a sensible place. The geometry is relative to the parent,
        // so the comparison suits controls that sit directly on the dialog.
        if (w->isVisible()) {
            EXPECT_TRUE(d->rect().contains(w->geometry())) << w->metaObject()->className() << " lies outside";
        }
    }
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    // The dialog is given no icon here, so a blue middle pixel shows that it took the owner's.
    EXPECT_EQ(d->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EveryDialog,
    ::testing::Values(
        DialogCase{"About", [](AppModel& m, platform::Prompter& p, QWidget* o) -> std::unique_ptr<QDialog> {
                       return std::make_unique<FrmAbout>(m, p, o);
                   }},
        DialogCase{"Prompt", [](AppModel& m, platform::Prompter& p, QWidget* o) -> std::unique_ptr<QDialog> {
                       return std::make_unique<FrmPrompt>(m, p, o);
                   }},
        DialogCase{"Build", [](AppModel& m, platform::Prompter&, QWidget* o) -> std::unique_ptr<QDialog> {
                       return std::make_unique<FrmBuild>(m, o);
                   }},
        DialogCase{"Finish", [](AppModel& m, platform::Prompter&, QWidget* o) -> std::unique_ptr<QDialog> {
                       return std::make_unique<FrmFinish>(m, FinishSummary{"a", 2, 1, 100, "/tmp/a.scr"}, o);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
