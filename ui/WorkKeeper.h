#pragma once
// Keeps the user's work from being lost: the document's journal, the offer
// at start of work a program that ended without saving left behind, the
// question before unsaved changes would be thrown away (closing, New,
// Open), and the window title that names the file and marks unsaved work.
#include "base/Error.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace sev {

class DocumentJournal;
class EditHistory;
class NoteList;

class WorkKeeper {
public:
    struct Hooks {
        QWidget *owner = nullptr;
        // Runs Save as its command does (the dialog included).
        std::function<void()> save;
        // After work was brought back: the view's selection, a status text.
        std::function<void(qsizetype row)> select;
        std::function<void(const QString &text)> showStatus;
    };

    // Keeps a journal in `journalFolder` (none when empty). When it cannot
    // be made there, or a write to it fails later, the program runs on
    // without one and the user is told why, once.
    WorkKeeper(NoteList &list, EditHistory &history, const QString &journalFolder, Hooks hooks);
    ~WorkKeeper();
    WorkKeeper(const WorkKeeper &) = delete;
    WorkKeeper &operator=(const WorkKeeper &) = delete;

    // Once the window is up: says why no journal could be started, or
    // offers the work of each journal left by a program no longer running,
    // one question a journal: restore it (and stop asking), delete it, or
    // ask again at the next start.
    void offerRecovery();

    // Before the list is replaced or the program closes: with unsaved
    // changes, asks whether to save them. True when the work may go (it was
    // saved, or the user chose not to save); false to keep everything.
    bool mayDiscardWork();

    // The file the list belongs to, after an Open and a Save.
    void fileOpened(const QString &fileName);
    void fileSaved(const QString &fileName);
    const QString &fileName() const;
    // The view's selected line.
    void selectionChanged(qsizetype row);
    // The list's unsaved state changed (or the file name did): the owner's
    // title follows. "Sevrinto v3.3 - <web address>" becomes
    // "Sevrinto v3.3 - <file name>" while a file is open, and " *" marks
    // unsaved changes.
    void refreshTitle();

    // The program closes normally, its work saved or thrown away: its journal goes.
    void closingNormally();

    DocumentJournal &journal() { return *m_journal; }

private:
    // The journal cannot keep the work: the user hears of it the first time.
    void journalFailed(const Error &error);

    NoteList &m_list;
    EditHistory &m_history;
    Hooks m_hooks;
    QString m_baseTitle;
    QString m_journalFolder;
    std::optional<Error> m_startFailure; // said once the window is up
    bool m_failureTold = false;
    // The writer's thread hands its failure to the window's thread through
    // this; it goes after the journal, whose writer stops first.
    std::unique_ptr<QObject> m_mailbox;
    std::unique_ptr<DocumentJournal> m_journal;
};

// The texts of the questions, as the user sees them.
QString recoveryQuestion(qsizetype notes, const QString &date);
QString saveQuestion();
// Why unsaved work is not protected: `error` from the journal, in `folder`.
QString journalFailureText(const Error &error, const QString &folder);

} // namespace sev
