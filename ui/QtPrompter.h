#pragma once
// Message boxes and file dialogs of the window, behind the prompter interface that non-widget
// code calls.
#include "platform/Prompter.h"

class QWidget;

class QtPrompter : public platform::Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    platform::MsgResult Message(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                const QString& title) override;
    QStringList OpenFiles(const platform::FileDialogRequest& request) override;
    QString SaveFile(const platform::FileDialogRequest& request) override;
    bool OpenWithDesktop(const QString& pathOrUrl) override;

private:
    QWidget* parent_;
};
