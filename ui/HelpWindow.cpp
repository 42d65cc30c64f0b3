/*
 * Shows help pages in one reusable dialog built around a text browser. ShowHelpTopic checks that
 * the page exists, closes a window that serves another folder or prompter, creates a window if
 * needed and passes the topic to ShowTopic. Clicked links come back through FollowLink, which
 * keeps relative and local links in the browser and hands the others to OpenLink. The window
 * deletes itself on close, so the shared pointer to it is a QPointer, which then turns null by
 * itself.
 */
#include "ui/HelpWindow.h"

#include "platform/Prompter.h"
#include "ui/SystemDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString PagePath(const QString& folder, const QString& topic) { return QDir(folder).filePath(topic + QStringLiteral(".htm")); }

} // namespace

HelpWindow::HelpWindow(const QString& helpFolder, platform::Prompter& prompter, UrlOpener opener, QWidget* parent)
    : QDialog(parent), folder_(helpFolder), prompter_(prompter), opener_(std::move(opener))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("帮助"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setAttribute(Qt::WA_DeleteOnClose);
    Browser = new QTextBrowser(this);
    // With this on, the browser would follow links itself, and FollowLink could neither report a
    // missing page nor send web links to the desktop.
    Browser->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(640, 520);
    connect(Browser, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    basPubicSubs::SetFormIconFromFile(*this);
    // The pages read in the face and size the program's windows were themed with.
    if (parent)
        setFont(parent->window()->font());
}

bool HelpWindow::ShowTopic(const QString& topic)
{
    const QString path = PagePath(folder_, topic);
    if (!QFileInfo(path).isFile())
        return false;
    Browser->setSource(QUrl::fromLocalFile(path));
    setWindowTitle(QStringLiteral("帮助 - ") + Browser->documentTitle());
    return true;
}

bool HelpWindow::Serves(const QString& folder, const platform::Prompter& prompter) const
{
    // The prompter is compared by address, because the window holds a reference to the one it was
    // built with.
    return QDir(folder_) == QDir(folder) && &prompter_ == &prompter;
}

QString HelpWindow::CurrentPage() const { return Browser->source().toLocalFile(); }

void HelpWindow::FollowLink(const QUrl& url)
{
    if (url.isRelative() || url.isLocalFile()) {
        // The link is resolved against the page shown: a bare "#part" becomes the current page
        // plus a fragment, which only scrolls, while "faq.htm" becomes a file beside the current
        // page.
        const QUrl target = Browser->source().resolved(url);
        if (target.path() == Browser->source().path() && target.hasFragment()) {
            Browser->scrollToAnchor(target.fragment());
            return;
        }
        if (!QFileInfo(target.toLocalFile()).isFile()) {
            prompter_.Message(basPubicSubs::HelpMissingText(target.toLocalFile()), platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation, windowTitle());
            return;
        }
        Browser->setSource(target);
        setWindowTitle(QStringLiteral("帮助 - ") + Browser->documentTitle());
        return;
    }
    OpenLink(url.toString(), prompter_, opener_);
}

namespace basPubicSubs {

QString HelpFolder(const QString& appDir) { return QDir(appDir).filePath(QStringLiteral("help")); }

QString HelpMissingText(const QString& path) { return QStringLiteral("找不到帮助文件：\r%1").arg(QDir::toNativeSeparators(path)); }

HelpWindow* ShowHelpTopic(const QString& topic, const QString& appDir, platform::Prompter& prompter, QWidget* owner,
                          UrlOpener opener)
{
    static QPointer<HelpWindow> window;
    const QString folder = HelpFolder(appDir);
    const QString page = PagePath(folder, topic.isEmpty() ? QStringLiteral("index") : topic);
    if (!QFileInfo(page).isFile()) {
        prompter.Message(HelpMissingText(page), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QString());
        return nullptr;
    }
    if (window && !window->Serves(folder, prompter)) {
        window->close();
        // A window with WA_DeleteOnClose is deleted later by the event loop, so the pointer is
        // still set after close(). Clearing it here makes the next test create a new window.
        window = nullptr;
    }
    if (!window)
        window = new HelpWindow(folder, prompter, std::move(opener), owner);
    // ShowTopic adds ".htm" itself, so the suffix is taken off again: "faq.htm" is passed as
    // "faq".
    window->ShowTopic(QFileInfo(page).completeBaseName());
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace basPubicSubs
