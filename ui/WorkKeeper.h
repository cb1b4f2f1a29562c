#pragma once
// Keeps the user's work from being lost: the document's journal, the offer
// at start of work a program that ended without saving left behind, the
// question before unsaved changes would be thrown away (closing, New,
// Open), and the window title that names the file and marks unsaved work.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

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

    // Keeps a journal in `journalFolder` (none when empty, or when it cannot
    // be made there: the program then runs as before, without one).
    WorkKeeper(NoteList &list, EditHistory &history, const QString &journalFolder, Hooks hooks);
    ~WorkKeeper();
    WorkKeeper(const WorkKeeper &) = delete;
    WorkKeeper &operator=(const WorkKeeper &) = delete;

    // Offers the work of each journal left by a program no longer running,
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
    NoteList &m_list;
    EditHistory &m_history;
    Hooks m_hooks;
    QString m_baseTitle;
    std::unique_ptr<DocumentJournal> m_journal;
};

// The texts of the questions, as the user sees them.
QString recoveryQuestion(qsizetype notes, const QString &date);
QString saveQuestion();

} // namespace sev
