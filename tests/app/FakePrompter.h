/*
 * Plays the user's part in dialogs so that tests run without anyone at the screen. A question or
 * file dialog is logged first and then takes the next answer from the front of its own queue; an
 * empty queue answers as a user who cancels. Tests fill the queues before the action and reset the
 * logs themselves between steps.
 */
#pragma once
// A prompter that answers from a script and records what was asked.
#include "platform/Prompter.h"

#include <QStringList>
#include <deque>

class FakePrompter : public platform::Prompter {
public:
    std::deque<platform::MsgResult> answers;
    std::deque<QString> saveAnswers;
    std::deque<QStringList> openAnswers;
    QStringList messages;
    int saveDialogs = 0;
    int openDialogs = 0;
    QStringList opened;

    platform::MsgResult Message(const QString& text, platform::MsgButtons, platform::MsgIcon, const QString&) override
    {
        messages << text;
        if (answers.empty())
            return platform::MsgResult::Cancel;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList OpenFiles(const platform::FileDialogRequest&) override
    {
        ++openDialogs;
        if (openAnswers.empty())
            return {};
        auto a = openAnswers.front();
        openAnswers.pop_front();
        return a;
    }
    QString SaveFile(const platform::FileDialogRequest&) override
    {
        ++saveDialogs;
        if (saveAnswers.empty())
            return {};
        auto a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    bool OpenWithDesktop(const QString& pathOrUrl) override
    {
        // Nothing is started; the target is only noted and success reported.
        opened << pathOrUrl;
        return true;
    }
};
