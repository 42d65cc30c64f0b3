#pragma once
// The program's help: our own pages in the help/ folder beside the program, shown in a window
// of the program. Links between the pages stay in the window; web and mail links go to the desktop.
#include "ui/LinkOpener.h"

#include <QDialog>

class QTextBrowser;

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    HelpWindow(const QString& helpFolder, platform::Prompter& prompter, UrlOpener opener = DesktopUrlOpener(),
               QWidget* parent = nullptr);

    // Shows helpFolder/topic.htm; false, and the page left as it was, when there is no such page.
    bool ShowTopic(const QString& topic);
    QString CurrentPage() const;
    // True when the window shows this folder's pages and reports to this prompter.
    bool Serves(const QString& folder, const platform::Prompter& prompter) const;
    QTextBrowser* Browser = nullptr;

private:
    void FollowLink(const QUrl& url);

    QString folder_;
    platform::Prompter& prompter_;
    UrlOpener opener_;
};

namespace basPubicSubs {

// The help file's folder in a program folder: appDir + "help/".
QString HelpFolder(const QString& appDir);

// Opens the program's help window on topic ("index" for the contents, "faq" for the questions);
// one window serves every call. A missing page is reported with its path. The window, or null.
HelpWindow* ShowHelpTopic(const QString& topic, const QString& appDir, platform::Prompter& prompter,
                          QWidget* owner = nullptr, UrlOpener opener = DesktopUrlOpener());

// The message when a help page is missing.
QString HelpMissingText(const QString& path);

} // namespace basPubicSubs
