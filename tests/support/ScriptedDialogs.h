/*
 * Installs itself as the program's Dialogs on construction and clears that slot on destruction, so
 * at most one should live at a time and nothing should ask after it is gone. Each override first
 * records what was asked in a list and then pops the front of its own answer queue. Each method
 * falls back to a fixed answer when its queue is empty, so a test scripts only the answers it
 * cares about and checks the recorded lists afterwards.
 */
#pragma once
// A Dialogs that answers from a script and records what was asked, so tests
// drive commands that ask the user without any window popping up.
#include "ui/Dialogs.h"

#include <QList>
#include <deque>

namespace sevtest {

// The arguments of one messageBox call, kept in call order in `messages`.
struct AskedMessage {
    QString text;
    QString title;
    sev::MsgButtons buttons;
    sev::MsgIcon icon;
};

// The arguments of one askChoice call. `defaultButton` and `escape` are indices into `buttons`.
struct AskedChoice {
    QString text;
    QString title;
    QStringList buttons;
    sev::MsgIcon icon;
    int defaultButton;
    int escape;
};

class ScriptedDialogs : public sev::Dialogs {
public:
    ScriptedDialogs() { sev::setDialogs(this); }
    ~ScriptedDialogs() override { sev::setDialogs(nullptr); }

    sev::MsgResult messageBox(QWidget *, const QString &text, const QString &title, sev::MsgButtons buttons,
                              sev::MsgIcon icon) override
    {
        messages.push_back({text, title, buttons, icon});
        // A box with only an Ok button takes nothing from `answers`, so scripted Yes/No answers
        // line up with the boxes that actually ask something.
        if (buttons == sev::MsgButtons::Ok)
            return sev::MsgResult::Ok;
        // With no scripted answer left, a question is declined.
        if (answers.empty())
            return sev::MsgResult::No;
        const sev::MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    // Open and save dialogs share one `fileNames` queue, so the answers must be queued in the
    // order the command asks for them. The requests are kept in `requests` in that same order.
    QString openFileName(QWidget *, const sev::FileDialogRequest &req) override
    {
        requests.push_back(req);
        return takeName();
    }
    QString saveFileName(QWidget *, const sev::FileDialogRequest &req) override
    {
        requests.push_back(req);
        return takeName();
    }
    // The custom-colour list is ignored. An empty queue, or a queued nullopt, means the user
    // cancelled.
    std::optional<QColor> chooseColor(QWidget *, const QColor &start, QList<QColor> &) override
    {
        colorStarts.push_back(start);
        if (colors.empty())
            return std::nullopt;
        auto c = colors.front();
        colors.pop_front();
        return c;
    }
    // With no scripted answer left, the user is taken to accept the initial text unchanged.
    QString inputBox(QWidget *, const QString &caption, const QString &prompt, const QString &initial) override
    {
        inputs.push_back({caption, prompt, initial});
        if (inputAnswers.empty())
            return initial;
        QString r = inputAnswers.front();
        inputAnswers.pop_front();
        return r;
    }

    std::optional<sev::SoundChoice> soundSettings(QWidget *, const sev::SoundSettingsRequest &request) override
    {
        soundRequests.push_back(request);
        if (soundAnswers.empty())
            return std::nullopt;
        auto r = soundAnswers.front();
        soundAnswers.pop_front();
        return r;
    }

    std::optional<int> chooseItem(QWidget *, const QString &caption, const QString &prompt,
                                  const QStringList &items) override
    {
        // Each entry stores the caption and prompt first, then the items, so a test reads items
        // from index 2 onward.
        choices.push_back(QStringList{caption, prompt} + items);
        // With no scripted answer left, the first item is chosen and not Cancel.
        if (itemAnswers.empty())
            return 0;
        auto r = itemAnswers.front();
        itemAnswers.pop_front();
        return r;
    }

    int askChoice(QWidget *, const QString &text, const QString &title, const QStringList &buttons,
                  int defaultButton, int escape, sev::MsgIcon icon) override
    {
        choiceQuestions.push_back({text, title, buttons, icon, defaultButton, escape});
        // With no scripted answer left, the result is `escape`, as if the user closed the
        // question.
        if (choiceAnswers.empty())
            return escape;
        const int r = choiceAnswers.front();
        choiceAnswers.pop_front();
        return r;
    }

    std::deque<sev::MsgResult> answers;      // for Yes/No boxes
    std::deque<std::optional<int>> itemAnswers; // for choices (nullopt = Cancel; none left: the first)
    QList<QStringList> choices;              // caption, prompt, then the items
    std::deque<int> choiceAnswers;           // for questions with buttons of their own (none left: escape)
    QList<AskedChoice> choiceQuestions;
    std::deque<QString> fileNames;           // for file dialogs ("" = cancel)
    std::deque<std::optional<QColor>> colors;
    std::deque<QString> inputAnswers;
    QList<AskedMessage> messages;
    QList<sev::FileDialogRequest> requests;
    QList<QColor> colorStarts;
    QList<QStringList> inputs;
    std::deque<std::optional<sev::SoundChoice>> soundAnswers; // nullopt = Cancel
    QList<sev::SoundSettingsRequest> soundRequests;

private:
    // An empty queue gives an empty string, which the file dialogs treat as a cancel.
    QString takeName()
    {
        if (fileNames.empty())
            return {};
        QString n = fileNames.front();
        fileNames.pop_front();
        return n;
    }
};

} // namespace sevtest
