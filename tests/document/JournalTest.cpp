// The unsaved state of the list, and the recovery journal: what it replays
// is what the window had, also after a cut-off end, a rewrite and a
// program that ended without removing it.
#include "tests/support/TestSupport.h"
#include "base/Error.h"
#include "document/EditHistory.h"
#include "document/Journal.h"
#include "document/JournalWriter.h"
#include "music/NoteTable.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <gtest/gtest.h>

using namespace sev;

namespace {

// Everything a window shows of the document, compared between the live rig and a replayed journal;
// the defaulted == compares every field.
struct State {
    QStringList notes, shown;
    qsizetype selection = -1, position = -1;
    LoopMarks marks;
    QString fileName;
    bool modified = false;
    bool operator==(const State &) const = default;
};

// Lets gtest print a State when a comparison fails.
void PrintTo(const State &s, std::ostream *os)
{
    *os << s.notes.join(u' ').toStdString() << " | " << s.shown.join(u',').toStdString() << " | sel "
        << s.selection << " pos " << s.position << " marks " << s.marks.start << ".." << s.marks.end << " file '"
        << s.fileName.toStdString() << "' modified " << s.modified;
}

// The recovered list is held by pointer, so its lines are read through it.
State stateOf(const RecoveredWork &w)
{
    return {QStringList(w.list->noteLines()), QStringList(w.list->displayLines()), w.selection,
            w.list->position(), w.list->marks(), w.fileName, w.modified};
}

// Gives an empty array when the file cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString note(const char *line) { return QString::fromUtf8(line); }

// A window's document without the window: the list, its history, the view's
// selection and a journal in a folder of its own.
struct Rig {
    // Each rig's journal lives in its own temporary folder, which QTemporaryDir removes with the
    // rig.
    QTemporaryDir dir{sevtest::scratchDir() + QStringLiteral("/journal-XXXXXX")};
    NoteList list;
    qsizetype selection = -1;
    // Declared after list, so list is built before history takes it.
    EditHistory history{list};
    // Created in the constructor, after history has its selection access.
    std::unique_ptr<DocumentJournal> journal;

    Rig()
    {
        history.setSelectionAccess([this] { return selection; }, [this](qsizetype s) { selection = s; });
        journal = std::make_unique<DocumentJournal>(list, history, JournalWriter::start(dir.path()));
    }
    // Mirrors the view: selection and list position together, and the journal is told so replay
    // can bring the selection back.
    void select(qsizetype row)
    {
        selection = row;
        list.setPosition(row);
        journal->selectionChanged(row);
    }
    void record(const char *line, bool first = false)
    {
        history.appendRecorded(note(line), displayLineOf(note(line)), first);
    }
    State live() const
    {
        return {QStringList(list.noteLines()), QStringList(list.displayLines()), selection, list.position(),
                list.marks(), journal->fileName(), history.isModified()};
    }
    QByteArray bytes()
    {
        // Flushed first, so the file holds every record written so far.
        journal->flush();
        return readAll(journal->path());
    }
    RecoveredWork replay() { return replayJournal(bytes()); }
};

} // namespace

// ------------------------------------------------------------ unsaved state

TEST(UnsavedChanges, EditsUndoAndRedoAgainstTheSavedPoint)
{
    // Each row: what is done, and whether the list then has unsaved changes.
    Rig r;
    // Assigned as an opened file, so this is the saved point.
    r.list.assign({note("05=100"), note("06=200"), note("07=300")});
    struct Row {
        const char *what;
        std::function<void()> act;
        bool modified;
    };
    // Rows run in order, each on the result of the ones before, so each modified value depends on
    // every earlier row.
    const std::vector<Row> rows{
        {"opened", [] {}, false},
        {"change", [&] { r.history.applyChange(0, noteTable()[2].displayLine); }, true},
        {"undo to the opened list", [&] { r.history.undo(); }, false},
        {"redo", [&] { r.history.redo(); }, true},
        {"saved", [&] { r.journal->fileSaved(QStringLiteral("/x/a.znl")); }, false},
        {"undo past the save", [&] { r.history.undo(); }, true},
        {"redo to the save", [&] { r.history.redo(); }, false},
        {"marks are not saved in the file", [&] { r.list.setStartMark(1); }, false},
        {"recording starts", [&] { r.record("01=5", true); }, true},
        {"saved while the run is open", [&] { r.journal->fileSaved(QStringLiteral("/x/a.znl")); }, false},
        {"the open run grows", [&] { r.record("02=6"); }, true},
        {"undo the run", [&] { r.history.undo(); }, true},
        {"All + ", [&] { r.history.shiftAllPauses(PauseShift::Add, 10); }, true},
        {"Reset", [&] { r.history.resetAllPauses(); }, true},
        {"New", [&] { r.list.clear(); }, false},
        {"undo after New has nothing to undo", [&] { r.history.undo(); }, false},
        {"Open", [&] { r.list.assign({note("05=1")}); }, false},
        {"delete", [&] { r.history.deleteLine(0); }, true},
        {"brought back unsaved", [&] { r.history.markModified(); }, true},
        {"undo does not make recovered work saved", [&] { r.history.undo(); }, true},
    };
    for (const Row &row : rows) {
        row.act();
        EXPECT_EQ(r.history.isModified(), row.modified) << row.what;
    }
}

TEST(UnsavedChanges, AStepThatFellOutOfTheHistoryKeepsTheListModified)
{
    NoteList list;
    EditHistory history(list);
    list.assign({note("05=1")});
    // MaxSteps + 1 changes: code 6 first, then alternating 5 and 6.
    for (std::size_t i = 0; i <= EditHistory::MaxSteps; ++i)
        history.applyChange(0, noteTable()[i % 2 ? 5 : 6].displayLine);
    // Undoes only the retained steps; the first change, to code 6, has no step left.
    while (history.undo()) {
    }
    // The oldest change could not be undone: the list is not as opened.
    EXPECT_EQ(list.noteLine(0).left(2), QStringLiteral("06"));
    EXPECT_TRUE(history.isModified());
}

// ------------------------------------------------------------ replay

TEST(Journal, EveryKindOfChangeReplaysToTheListAsItStands)
{
    Rig r;
    ASSERT_TRUE(r.journal->active());
    // Replays the whole journal and expects nothing lost and the same state as the live rig.
    auto check = [&](const char *what) {
        const RecoveredWork w = r.replay();
        EXPECT_EQ(w.lostBytes, 0) << what;
        EXPECT_EQ(stateOf(w), r.live()) << what;
    };
    check("the first snapshot");
    r.list.assign({note("05=100"), note("06=200"), note("07=x"), note("08=400")});
    r.list.setEncoding(TextEncoding::Utf16LE);
    // A non-ASCII file name, which is part of the compared state.
    r.journal->fileOpened(QStringLiteral("/home/u/Türkü.znl"));
    check("open");
    r.record("01=0", true);
    r.record("02=250");
    // A display line of its own, and a line the codec keeps in two bytes a unit.
    r.history.appendRecorded(note("03=125"), note("Mİ-2 (03)"), false);
    check("recording");
    r.select(1);
    r.history.applyChange(1, noteTable()[9].displayLine);
    check("change");
    r.history.deleteLine(3);
    r.select(-1);
    check("delete");
    r.list.setStartMark(1);
    r.list.setEndMark(4);
    check("marks");
    int calls = 0;
    // The step changes during the walk, and line 2's pause is no number:
    // the walk ends there, keeping line 0 and 1 rewritten.
    try {
        // The step source gives 5 on its first call and 7 after that.
        r.history.shiftAllPauses(PauseShift::Add, StepSource([&] { return ++calls < 2 ? 5 : 7; }));
    } catch (const Error &) {
    }
    check("All + ended by a bad pause");
    r.history.undo();
    check("undo of the walk");
    r.history.redo();
    check("redo of the walk");
    r.history.resetAllPauses();
    check("reset");
    r.history.undo();
    check("undo of reset");
    r.history.retune({note("00=1"), note("01=2")}, Tuning{}, Tuning{});
    check("retune");
    r.history.undo();
    check("undo of retune");
    while (r.history.undo()) {
    }
    check("everything undone");
    while (r.history.redo()) {
    }
    check("everything redone");
    r.journal->fileSaved(QStringLiteral("/home/u/b.znl"));
    check("save");
    r.list.clear();
    check("new");
}

TEST(Journal, ACutOffEndBringsBackEveryWholeRecordAndSaysHowMuchWasLost)
{
    Rig r;
    r.record("05=10", true);
    r.record("06=20");
    const QByteArray before = r.bytes();
    const State twoNotes = stateOf(replayJournal(before));
    r.record("07=30");
    const QByteArray whole = r.bytes();
    ASSERT_GT(whole.size(), before.size());
    // The last record cut at every byte: the two notes, the rest counted lost.
    for (qsizetype cut = before.size(); cut < whole.size(); ++cut) {
        const RecoveredWork w = replayJournal(QByteArrayView(whole).first(cut));
        EXPECT_EQ(stateOf(w), twoNotes) << cut;
        EXPECT_EQ(w.lostBytes, cut - before.size()) << cut;
    }
    const RecoveredWork all = replayJournal(whole);
    EXPECT_EQ(all.list->count(), 3);
    // Exactly one more record than before the third note.
    EXPECT_EQ(all.records, replayJournal(before).records + 1);

    // A byte changed inside the second note's record: the first note is all.
    QByteArray damaged = whole;
    // Flips one bit three bytes before the end of the second note's record.
    damaged[before.size() - 3] = char(damaged[before.size() - 3] ^ 0x40);
    const RecoveredWork d = replayJournal(damaged);
    // Replay stops at the damaged record, so only the first note comes back.
    EXPECT_EQ(d.list->count(), 1);
    EXPECT_GT(d.lostBytes, 0);

    // Not a journal at all.
    const RecoveredWork none = replayJournal(QByteArrayView("05=10\r\n"));
    // Plain note text has no journal mark, so nothing is replayed.
    EXPECT_FALSE(none.readable);
    EXPECT_EQ(none.list->count(), 0);
}

TEST(Journal, AGrownJournalIsRewrittenAsOneSnapshotAndStillReplaysTheSame)
{
    Rig r;
    // A low rewrite threshold so a few hundred changes force several snapshots.
    r.journal->setRewriteBytes(600);
    r.list.assign({note("05=1"), note("06=2"), note("07=3")});
    r.record("01=10", true);
    for (int i = 0; i < 200; ++i)
        r.history.applyChange(i % 4, noteTable()[i % 14].displayLine);
    EXPECT_GT(r.journal->snapshots(), 2);
    const QByteArray bytes = r.bytes();
    // 200 changes stay under 1300 bytes because rewrites replace the old records.
    EXPECT_LT(bytes.size(), 1300);
    EXPECT_EQ(stateOf(replayJournal(bytes)), r.live());

    // A walk given a turn in pieces: a rewrite that falls due meanwhile
    // (marks set between two pieces) waits for the walk's record, or the
    // snapshot would hold lines the walk's record shifts once more.
    for (int i = 0; i < 100; ++i)
        r.record("02=100");
    // The walk is begun and then advanced in pieces instead of run at once.
    r.history.beginShiftAll(PauseShift::Add, StepSource([] { return 3; }));
    int lines = 0;
    // The predicate returns true at the 40th line, which ends this piece.
    r.history.advanceShiftAll([&] { return ++lines == 40; });
    const int before = r.journal->snapshots();
    // 400 mark changes, enough for a rewrite to fall due while the walk is open.
    for (int i = 0; i < 400; ++i)
        r.list.setStartMark(i % 2);
    while (r.history.advanceShiftAll()) {
    }
    EXPECT_GT(r.journal->snapshots(), before); // the rewrite did fall due
    EXPECT_EQ(stateOf(r.replay()), r.live());
}

TEST(Journal, RecordsReachTheDiskWithoutBeingFlushed)
{
    Rig r;
    const qint64 first = QFileInfo(r.journal->path()).size();
    r.record("05=10", true);
    // Polls every 20 ms for at most the wait limit, without calling flush.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sevtest::waitLimitMs(5000));
    while (QFileInfo(r.journal->path()).size() == first && std::chrono::steady_clock::now() < until)
        QThread::msleep(20);
    EXPECT_EQ(replayJournal(readAll(r.journal->path())).list->count(), 1);
}

TEST(Journal, RestoredWorkIsTheListAgainUnsavedAndTheNewJournalHoldsIt)
{
    Rig crashed;
    crashed.list.assign({note("05=100"), note("06=200")});
    crashed.journal->fileOpened(QStringLiteral("/m/a.znl"));
    crashed.record("03=40", true);
    crashed.list.setMarks({0, 1});
    crashed.select(2);
    const RecoveredWork work = crashed.replay();
    // Replayed work that came from edits is unsaved.
    ASSERT_TRUE(work.modified);

    Rig next;
    next.journal->restore(work);
    // The restored selection comes from the new journal, as a window would read it.
    next.selection = next.journal->selection();
    EXPECT_EQ(next.live(), stateOf(work));
    // Restored work starts a fresh history with no undo.
    EXPECT_FALSE(next.history.canUndo());
    // The new journal already holds the restored work.
    EXPECT_EQ(stateOf(next.replay()), stateOf(work));
    next.journal->fileSaved(work.fileName);
    EXPECT_FALSE(next.history.isModified());
}

// ------------------------------------------------------------ files and owners

TEST(Journal, OnlyAJournalWhoseProgramIsGoneIsClaimedAndByOneAtATime)
{
    QTemporaryDir dir(sevtest::scratchDir() + QStringLiteral("/owners-XXXXXX"));
    auto running = JournalWriter::start(dir.path());
    auto ended = JournalWriter::start(dir.path());
    ASSERT_TRUE(running && ended);
    ended->append(QByteArray("x"));
    const QString endedPath = ended->path();
    // Destroying the writer stands for a program that ended and left its files.
    ended.reset(); // the program is gone, its files stay
    ASSERT_TRUE(QFileInfo::exists(endedPath));
    // A lock file whose journal is gone is cleared away.
    QFile stray(dir.filePath(QStringLiteral("journal-1-abc.lock")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    // The running writer's journal is not offered; only the ended one is.
    auto claimed = OrphanJournal::claimAll(dir.path());
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0]->path(), endedPath);
    // The file starts with the journal mark, followed by the appended byte.
    EXPECT_EQ(claimed[0]->read(), journalFileMark() + "x");
    EXPECT_FALSE(stray.exists());
    // Another program starting meanwhile finds nothing to offer.
    EXPECT_TRUE(OrphanJournal::claimAll(dir.path()).empty());
    // Releasing the claims makes the journal claimable again.
    claimed.clear(); // "ask later": it is offered again
    claimed = OrphanJournal::claimAll(dir.path());
    ASSERT_EQ(claimed.size(), 1u);
    claimed[0]->remove();
    EXPECT_FALSE(QFileInfo::exists(endedPath));
    EXPECT_TRUE(OrphanJournal::claimAll(dir.path()).empty());

    const QString runningPath = running->path();
    running->removeFiles();
    EXPECT_FALSE(QFileInfo::exists(runningPath));
    // After both removals no file is left in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(Journal, FolderFollowsXdgStateHome)
{
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/tmp/state-here");
    EXPECT_EQ(journalFolder(), QStringLiteral("/tmp/state-here/Sevrinto"));
    // A relative path is ignored, and the folder falls back to the home state folder.
    qputenv("XDG_STATE_HOME", "relative/ignored");
    EXPECT_EQ(journalFolder(), QDir::homePath() + QStringLiteral("/.local/state/Sevrinto"));
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(journalFolder(), QDir::homePath() + QStringLiteral("/.local/state/Sevrinto"));
    // Put back only when it was set; otherwise the unset from above stays.
    if (!old.isNull())
        qputenv("XDG_STATE_HOME", old);
}
