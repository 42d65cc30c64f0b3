// The folder and colour dialogs, links opened through the desktop, and the help window.
#include "ModalDialog.h"
#include "TestData.h"
#include "TestPrinters.h"
#include "app/FakePrompter.h"
#include "ui/HelpWindow.h"
#include "ui/LinkOpener.h"
#include "ui/SystemDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

// Records what the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Kept in the order the desktop was asked, since the tests compare entries by index.
    QList<QUrl> opened;
public slots:
    // QDesktopServices looks this slot up at run time by the name "Open" and calls it with one
    // QUrl, so renaming it still compiles but leaves the list empty.
    void Open(const QUrl& url) { opened << url; }
};

namespace {

// Both values of the flag run against the same folder, so the button and the read-only option are
// seen to follow it rather than hold one fixed state.
TEST(FolderDialog, OpensOnTheStartFolderWithoutANewFolderButton)
{
    QTemporaryDir dir;
    for (bool allow : {false, true}) {
        auto dialog = basBrowseFolder::MakeFolderDialog(dir.path(), nullptr, "请选择图片目录", allow);
        EXPECT_EQ(dialog->windowTitle(), "请选择图片目录");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        // The button is found below as a child widget, which needs Qt's own dialog; a native one
        // has no such child.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // The start folder is the selected one.
        EXPECT_EQ(dialog->selectedFiles().value(0), QDir(dir.path()).absolutePath());
        auto* button = dialog->findChild<QAbstractButton*>("newFolderButton");
        ASSERT_NE(button, nullptr);
        // The dialog is never shown here, so isVisible() would be false in both rounds; isHidden()
        // tells whether the button itself was hidden.
        EXPECT_EQ(button->isHidden(), !allow);
        EXPECT_EQ(dialog->testOption(QFileDialog::ReadOnly), !allow);
    }
    // An empty or vanished start folder opens in the home folder.
    EXPECT_EQ(QDir(basBrowseFolder::MakeFolderDialog("", nullptr, "t", false)->directory()), QDir::home());
    // "gone" is never created under the temporary folder, so this is a path whose folder does not
    // exist.
    EXPECT_EQ(QDir(basBrowseFolder::MakeFolderDialog(dir.filePath("gone"), nullptr, "t", false)->directory()),
              QDir::home());
}

// Each answer is arranged before the call, because BrowseForFolder does not return until the
// dialog is closed. The folder's Chinese name also checks that the path comes back unchanged.
TEST(FolderDialog, AnswersTheChosenFolderOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("照片"));
    const QString chosen = dir.filePath("照片");
    WhenShown<QFileDialog>(QString(), [chosen](QFileDialog& d) {
        d.selectFile(chosen);
        // accept() is protected in QFileDialog, so it is called by name as a slot.
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(basBrowseFolder::BrowseForFolder(dir.path(), nullptr, "请选择图片目录", false), chosen);

    WhenShown<QFileDialog>(QString(), [](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(basBrowseFolder::BrowseForFolder(dir.path(), nullptr, "请选择图片目录", false), "");
}

struct ColourCase {
    const char* name;
    QColor chosen; // invalid: cancelled
    // A colour is 0x00BBGGRR, so pure red is 0x0000FF. The -1 for cancel lies outside that range
    // and cannot be mistaken for a colour.
    int32_t result;
};

class PickColour : public ::testing::TestWithParam<ColourCase> {};

// The dialog starts on blue, 0x00FF0000, which is no row's result, so handing back the start
// colour fails in each row. Full black comes back as 0x010101, while (0, 0, 1) is not fully black
// and stays 0x010000.
TEST_P(PickColour, AnswersBgrWithBlackLiftedAndCancelAsMinusOne)
{
    const ColourCase c = GetParam();
    WhenShown<QColorDialog>(QString(), [c](QColorDialog& d) {
        if (!c.chosen.isValid()) {
            d.reject();
            return;
        }
        d.setCurrentColor(c.chosen);
        d.accept();
    });
    EXPECT_EQ(basPubicSubs::PickColor(0x00FF0000, nullptr), c.result);
}

INSTANTIATE_TEST_SUITE_P(Rows, PickColour,
                         ::testing::Values(ColourCase{"Black", QColor(0, 0, 0), 0x010101},
                                           ColourCase{"White", QColor(255, 255, 255), 0xFFFFFF},
                                           ColourCase{"Red", QColor(255, 0, 0), 0x0000FF},
                                           ColourCase{"NearBlackKept", QColor(0, 0, 1), 0x010000},
                                           ColourCase{"Cancelled", QColor(), -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PickColour, OpensOnTheInitialColourWithAFreshBlackTable)
{
    // Qt keeps the custom colours in one table shared by all colour dialogs. A red planted in slot
    // 3 shows that making the dialog blackens the table again.
    QColorDialog::setCustomColor(3, Qt::red);
    auto dialog = basPubicSubs::MakeColorDialog(0x00FF0000, nullptr); // blue as 0x00BBGGRR
    EXPECT_EQ(dialog->currentColor(), QColor(0, 0, 255));
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::black)) << i;
}

TEST(WindowIcon, DialogsTakeTheProgramsIcon)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QWidget main;
    main.setWindowIcon(QIcon(red));
    QDialog dialog(&main);
    // A window without an icon of its own reports the application's icon. With one set, the last
    // check below could not find the lone dialog empty.
    ASSERT_TRUE(QApplication::windowIcon().isNull() || QApplication::windowIcon().availableSizes().isEmpty());
    basPubicSubs::SetFormIconFromFile(dialog);
    // Qt does not pass a parent window's icon on to a dialog, so a red centre pixel means the call
    // set it.
    EXPECT_EQ(dialog.windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    QDialog alone;
    basPubicSubs::SetFormIconFromFile(alone); // no icon anywhere: left as it was
    EXPECT_TRUE(alone.windowIcon().availableSizes().isEmpty());
}

// Sends https and mailto links to the recorder instead of a real browser or mail program. The
// handlers are registered for the whole process, so TearDown removes them before the recorder
// member is destroyed.
class Links : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDesktopServices::setUrlHandler("https", &recorder, "Open");
        QDesktopServices::setUrlHandler("mailto", &recorder, "Open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("mailto");
    }
    UrlRecorder recorder;
    FakePrompter prompter;
};

TEST_F(Links, WebAndMailAddressesGoToTheDesktop)
{
    EXPECT_TRUE(OpenLink("https://www.example.com/kovex/", prompter));
    EXPECT_TRUE(OpenLink("mailto:support@example.com", prompter));
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl("https://www.example.com/kovex/"));
    EXPECT_EQ(recorder.opened[1], QUrl("mailto:support@example.com"));
    // A link that opens leaves the user without any message.
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(Links, AnAddressThatCannotBeOpenedIsNamedToTheUser)
{
    // The third argument stands in for the desktop and refuses the link, so the failure does not
    // depend on the machine.
    EXPECT_FALSE(OpenLink("https://www.example.com/", prompter, [](const QUrl&) { return false; }));
    EXPECT_FALSE(OpenLink("", prompter));
    ASSERT_EQ(prompter.messages.size(), 2);
    // The comparison on the next line would still pass if LinkFailedText itself dropped the
    // address, so the address is looked for separately.
    EXPECT_TRUE(prompter.messages[0].contains("https://www.example.com/"));
    EXPECT_EQ(prompter.messages[0], LinkFailedText("https://www.example.com/"));
}

// Builds on Links so that web links clicked in the help window land in the recorder.
class Help : public Links {
protected:
    void TearDown() override
    {
        // ShowHelpTopic hands back a window that is already open, so one left over would reach the
        // next test. The loop walks its own copy of the list, so deleting a window does not
        // disturb it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<HelpWindow*>(w))
                delete w;
        // The override replaces the base version, so without this call the handlers would still
        // point at a destroyed recorder.
        Links::TearDown();
    }
    // Ends in a slash because the help path is joined straight onto it.
    const QString programDir = QStringLiteral(KOVEX_TEST_PROGRAM_DIR) + "/";
};

TEST_F(Help, TheQuestionsPageOpensInTheProgramsWindow)
{
    HelpWindow* window = basPubicSubs::ShowHelpTopic("faq", programDir, prompter);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->CurrentPage().endsWith("help/faq.htm"));
    EXPECT_TRUE(window->windowTitle().contains("常见问题"));
    EXPECT_TRUE(window->Browser->toPlainText().contains("怎样添加图片"));

    // A page link stays in the window; a web link goes to the desktop.
    emit window->Browser->anchorClicked(QUrl("index.htm"));
    EXPECT_TRUE(window->CurrentPage().endsWith("help/index.htm"));
    emit window->Browser->anchorClicked(QUrl("https://www.example.com/"));
    // Exactly one entry: the click on index.htm before it did not go to the desktop.
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl("https://www.example.com/")});

    // The menu's help file opens the same window on the contents.
    EXPECT_EQ(basPubicSubs::ShowHelpTopic("index", programDir, prompter), window);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(Help, TheWindowReadsInTheOwnersThemedFont)
{
    QWidget owner;
    owner.setFont(QFont("DejaVu Sans", 11));
    HelpWindow* window = basPubicSubs::ShowHelpTopic("index", programDir, prompter, &owner);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Browser->font().family(), "DejaVu Sans");
    EXPECT_EQ(window->Browser->font().pointSize(), 11);
    // Deleted here while its owner is still alive, and so before TearDown goes through the
    // top-level windows.
    delete window;
}

// The temporary folder has no help folder in it, so the page cannot be found. The message must
// give the full path with the platform's separators.
TEST_F(Help, AMissingPageIsReportedWithItsPath)
{
    QTemporaryDir empty;
    EXPECT_EQ(basPubicSubs::ShowHelpTopic("faq", empty.path() + "/", prompter), nullptr);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QDir::toNativeSeparators(empty.filePath("help/faq.htm"))));
}

// Checks the real pages on disk. Each target is looked up inside the help folder, so a web address
// in a double-quoted href would fail here as well.
TEST_F(Help, EveryLinkBetweenTheShippedPagesLeadsSomewhere)
{
    const QDir help(programDir + "help");
    const QStringList pages = help.entryList({"*.htm"});
    EXPECT_TRUE(pages.contains("index.htm"));
    EXPECT_TRUE(pages.contains("faq.htm"));
    const QRegularExpression href("href=\"([^\"]*)\"");
    for (const QString& page : pages) {
        QFile f(help.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString link = it.next().captured(1);
            // "faq.htm#add" splits into the file "faq.htm" and the anchor "add". "#add" has no
            // file and means the page it stands on, and "faq.htm" has no anchor, so just the file
            // is checked.
            const QString file = link.section('#', 0, 0);
            const QString anchor = link.section('#', 1);
            const QString target = file.isEmpty() ? page : file;
            ASSERT_TRUE(help.exists(target)) << page.toStdString() << " -> " << link.toStdString();
            if (!anchor.isEmpty()) {
                QFile t(help.filePath(target));
                ASSERT_TRUE(t.open(QIODevice::ReadOnly));
                // Anchors are searched for as name="...", so a target marked with an id alone does
                // not count.
                EXPECT_TRUE(QString::fromUtf8(t.readAll()).contains("name=\"" + anchor + "\""))
                    << page.toStdString() << " -> " << link.toStdString();
            }
        }
    }
}

} // namespace

#include "SystemDialogsTest.moc"
