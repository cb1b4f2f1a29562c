#pragma once
// The recovery journal: what happened to the note list since the program
// started, as records appended to a file, so that work never saved comes
// back after a crash, a kill or a power cut.
//
// The file begins with an eight-byte mark; then records, each framed as
//   payload length (4 bytes, little endian) · CRC-32 of the payload (4) · payload
// and the payload is a type byte and its fields. A record cut off mid-way
// (the last write before a power cut) or damaged fails its length or its
// checksum: the reader stops there and brings back everything before it.
//
// The records are the changes the edit history makes to the two lists
// (EditLog), not the commands: replayed on an empty list they give the
// lists as they were, without the history. A snapshot record holds a whole
// state (the lists, marks, selection, file name, unsaved state); the
// journal starts with one, every New and Open writes one, and a journal
// grown past a few megabytes is rewritten as one snapshot.
#include "document/EditHistory.h"
#include "document/NoteList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace sev {

class JournalWriter;

// The state a journal brings back.
struct RecoveredWork {
    std::unique_ptr<NoteList> list = std::make_unique<NoteList>(); // lines, marks, position, encoding
    qsizetype selection = -1;
    QString fileName;   // the file the work belongs to; empty for none
    bool modified = false;
    bool readable = false;     // the bytes began as a journal does
    qsizetype records = 0;     // whole records replayed
    qsizetype lostBytes = 0;   // bytes after the last whole record: cut off or damaged
};

// Replays a journal's bytes. Never throws and never fails: damaged input
// gives what its whole records before the damage give.
RecoveredWork replayJournal(QByteArrayView bytes);

// The first bytes of every journal file.
QByteArray journalFileMark();
// One record as it stands in the file: the payload (its type byte and its
// fields) framed with its length and checksum.
QByteArray frameJournalRecord(QByteArrayView payload);

// Keeps a journal of one document: listens to the list (New, Open, marks)
// and to the edit history (every change), and hands the records to the
// writer, which makes them durable on a thread of its own. Everything here
// runs on the caller's (the window's) thread and only encodes and queues.
class DocumentJournal final : public EditLog, private NoteListListener {
public:
    // Starts with a snapshot of the list as it is. `writer` may be null
    // (no journal could be started): then nothing is written, and the file
    // name and the unsaved state are kept all the same.
    DocumentJournal(NoteList &list, EditHistory &history, std::unique_ptr<JournalWriter> writer);
    ~DocumentJournal() override;
    DocumentJournal(const DocumentJournal &) = delete;
    DocumentJournal &operator=(const DocumentJournal &) = delete;

    bool active() const { return m_writer != nullptr; }
    // The journal's file ("" when not active).
    QString path() const;

    // The window's part: the file the list belongs to after an Open, a Save
    // (which also leaves nothing unsaved) and the selected line.
    void fileOpened(const QString &fileName);
    void fileSaved(const QString &fileName);
    void selectionChanged(qsizetype row);
    const QString &fileName() const { return m_fileName; }
    // Told when the file name or the unsaved state changed.
    void setChangedCallback(std::function<void()> changed) { m_changed = std::move(changed); }
    qsizetype selection() const { return m_selection; }

    // Work brought back from another journal: the lists, marks, selection,
    // file name and unsaved state become the recovered ones (the history
    // starts afresh), and this journal takes them as a snapshot.
    void restore(const RecoveredWork &work);

    // Waits until everything recorded so far is on the disk.
    void flush();
    // The work was saved or thrown away and the program closes: the journal
    // goes. Nothing is recorded afterwards.
    void discard();

    // Past this many bytes (or twice the last snapshot, when that is more)
    // the journal is rewritten as one snapshot.
    static constexpr qint64 DefaultRewriteBytes = qint64(4) << 20;
    void setRewriteBytes(qint64 bytes) { m_rewriteBytes = bytes; }
    // Snapshots written so far (the first one included).
    int snapshots() const { return m_snapshots; }

    // EditLog
    void appended(const QString &noteLine, const QString &displayLine) override;
    void lineSet(qsizetype k, const QString &noteLine, const QString &displayLine) override;
    void lineRemoved(qsizetype k) override;
    void lineInserted(qsizetype k, const QString &noteLine, const QString &displayLine) override;
    void tailRemoved(qsizetype first) override;
    void linesAppended(const QList<QString> &noteLines, const QList<QString> &displayLines) override;
    void pausesShifted(PauseShift shift, qsizetype lines, const StepRuns &amounts) override;
    void pausesReset() override;
    void pausesRestored(const PauseColumn &column) override;
    void linesReplaced(const QList<QString> &noteLines) override;
    void selectionSet(qsizetype selection, qsizetype position) override;
    void modifiedChanged(bool modified) override;

private:
    // NoteListListener: a reset (New, Open) is a snapshot; marks are kept.
    void listReset() override;
    void rowsAppended(qsizetype, qsizetype) override {}
    void rowChanged(qsizetype) override {}
    void rowRemoved(qsizetype) override {}
    void rowInserted(qsizetype) override {}
    void rowsRemoved(qsizetype, qsizetype) override {}
    void marksChanged() override;

    void put(QByteArray record);
    void changed() { if (m_changed) m_changed(); }
    QByteArray snapshotRecord() const;
    void writeSnapshot(bool wholeFile);

    NoteList &m_list;
    EditHistory &m_history;
    std::unique_ptr<JournalWriter> m_writer;
    QString m_fileName;
    qsizetype m_selection = -1;
    qint64 m_bytes = 0;          // in the file, as queued
    qint64 m_snapshotBytes = 0;  // of the last snapshot
    qint64 m_rewriteBytes = DefaultRewriteBytes;
    int m_snapshots = 0;
    bool m_rewriteDue = false;
    bool m_restoring = false;
    bool m_attached = false;
    std::function<void()> m_changed;
};

} // namespace sev
