#pragma once
// Questions and dialogs asked of the user by code that must not include widgets (project files,
// the builder). The window supplies a Qt implementation; tests supply a scripted one.
#include <QString>
#include <QStringList>

namespace platform {

enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct FileDialogRequest {
    QString title;
    QString filter;      // Qt filter text, e.g. "项目文件 (*.kvx)"
    QString initialDir;
    QString fileName;    // proposed name
    QString defaultSuffix;
    bool multiSelect = false;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgResult Message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) = 0;
    // An empty result (or list) means the user cancelled.
    virtual QStringList OpenFiles(const FileDialogRequest& request) = 0;
    virtual QString SaveFile(const FileDialogRequest& request) = 0;
    // Opens a file or address with the desktop (the preview file, help, web links).
    virtual bool OpenWithDesktop(const QString& pathOrUrl) = 0;
};

} // namespace platform
