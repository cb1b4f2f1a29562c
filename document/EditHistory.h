#pragma once
// Undo and redo of every change to the note list. Each step keeps only what
// it needs to go back and forth: the lines a recording run appended, the old
// and new text of a changed line, the removed line of a Delete, and for the
// walks (All +, All -, Reset) the old pause column, four bytes a line (and
// the steps a walk took, one pair for each new step set while it ran), so a
// walk over a million lines is one step of a few megabytes that undoes in a
// fraction of a second. The total is the list's count, so nothing stores it.
//
// Every change goes through here while the history is attached; New and Open
// (a reset of the whole list) start a fresh history by themselves.
#include "music/Tuning.h"
#include "document/NoteEdits.h"
#include "document/NoteList.h"
#include "document/PauseColumn.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sev {

// Told of every change made through the history as what it did to the two
// lists (not as the command that asked for it), so that a copy of the lists
// that is told the same ends up the same: undo and redo are told as the
// lines they put back or take away.
class EditLog {
public:
    virtual ~EditLog() = default;
    virtual void appended(const QString &noteLine, const QString &displayLine) = 0;
    virtual void lineSet(qsizetype k, const QString &noteLine, const QString &displayLine) = 0;
    virtual void lineRemoved(qsizetype k) = 0;
    virtual void lineInserted(qsizetype k, const QString &noteLine, const QString &displayLine) = 0;
    virtual void tailRemoved(qsizetype first) = 0;
    virtual void linesAppended(const QList<QString> &noteLines, const QList<QString> &displayLines) = 0;
    // Lines 0..lines-1 had their pauses shifted, line k by amounts' step at k.
    virtual void pausesShifted(PauseShift shift, qsizetype lines, const StepRuns &amounts) = 0;
    virtual void pausesReset() = 0;
    virtual void pausesRestored(const PauseColumn &column) = 0;
    // Every line that differs from `noteLines` became it (with its display line).
    virtual void linesReplaced(const QList<QString> &noteLines) = 0;
    // Undo and redo put the selection and the position back.
    virtual void selectionSet(qsizetype selection, qsizetype position) = 0;
    // The list has (or no longer has) changes since it was last saved, opened or made new.
    virtual void modifiedChanged(bool modified) = 0;
};

// The same change done to another list: the lines 0..lines-1 shifted as a
// walk did them, each by the step it took then.
void shiftPausesAsTaken(NoteList &list, PauseShift shift, qsizetype lines, const StepRuns &amounts);
// Every note line that differs from `noteLines` becomes it, with its display line.
void replaceDifferingLines(NoteList &list, const QList<QString> &noteLines);

class EditHistory final : private NoteListListener {
public:
    // At most this many steps are kept, and the undo steps hold at most
    // about this many bytes (the latest step is kept whatever its size);
    // the oldest go first.
    static constexpr std::size_t MaxSteps = 200;
    static constexpr std::size_t DefaultByteBudget = std::size_t(64) << 20;
    void setByteBudget(std::size_t bytes) { m_byteBudget = bytes; }

    explicit EditHistory(NoteList &list);
    ~EditHistory() override;
    EditHistory(const EditHistory &) = delete;
    EditHistory &operator=(const EditHistory &) = delete;

    // The view's selected line: read when a change begins and ends, set
    // again by undo (as it was before the step) and redo (as after it).
    void setSelectionAccess(std::function<qsizetype()> get, std::function<void(qsizetype)> set);
    // Sets the instrument's tuning, for the steps that change it.
    void setTuningAccess(std::function<void(const Tuning &)> set) { m_setTuning = std::move(set); }
    // Told after every change of what can be undone or redone.
    void setChangedCallback(std::function<void()> changed) { m_changed = std::move(changed); }
    // Told of every change of the lists made here (nullptr: nobody).
    void setLog(EditLog *log);

    // --- unsaved changes -------------------------------------------------
    // The list has changes that were not saved: none after New, Open and
    // markSaved(); undo and redo back to that point leave it without any
    // again, as they leave the lines as they were saved. A step that fell
    // out of the history keeps the list modified for good, so does
    // markModified() (work brought back that was never saved).
    bool isModified() const;
    void markSaved();
    void markModified();
    // A walk's step is open: the lines are half way through a change that
    // the log has not been told yet.
    bool walkOpen() const { return m_open && m_open->kind == Kind::Walk; }

    bool canUndo() const { return m_open != nullptr || !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    std::size_t undoSteps() const { return m_undo.size() + (m_open ? 1 : 0); }
    std::size_t redoSteps() const { return m_redo.size(); }
    // Bytes the kept steps hold beyond the list itself (roughly).
    std::size_t bytes() const;

    // Undo and redo end a running walk and close a recording run first.
    // They return false when there is nothing to undo or redo.
    bool undo();
    bool redo();
    // A fresh history (New and Open get one by themselves).
    void clear();

    // --- the changes -----------------------------------------------------
    // A recorded note. `startsRun`: the first note of a recording; it and
    // the notes after it are one step until the next run or another step.
    void appendRecorded(const QString &noteLine, const QString &displayLine, bool startsRun);
    // Apply, Delete: as applyChange and deleteLine (NoteEdits.h), one step each.
    void applyChange(qsizetype k, const QString &item);
    void deleteLine(qsizetype k);
    // All + / All -: as shiftAllPauses, `step` asked at every line. The
    // lines the walk rewrote are one step, also when it was ended early or
    // by a bad pause; a step taken while it runs (from afterEachLine) ends
    // it first. Redo gives every line the step it took in the walk.
    WalkOutcome shiftAllPauses(PauseShift shift, const StepSource &step,
                               const std::function<void()> &afterEachLine = {});
    // The same walk in pieces, for a window that gives the event loop a turn
    // between them: beginShiftAll opens the step, advanceShiftAll rewrites
    // lines until `pauseHere` (asked after each line) says to stop for now,
    // and returns true while the walk has lines left. The step closes as the
    // walk ends (run to its end, ended by another change, or by a bad pause,
    // which throws an Error).
    void beginShiftAll(PauseShift shift, StepSource step);
    bool advanceShiftAll(const std::function<bool()> &pauseHere = {});
    bool shiftAllRunning() const { return m_walk != nullptr; }
    WalkOutcome shiftAllPauses(PauseShift shift, std::int32_t step, const std::function<void()> &afterEachLine = {})
    {
        return shiftAllPauses(shift, StepSource([step] { return step; }), afterEachLine);
    }
    // Reset: as resetAllPauses, one step.
    void resetAllPauses();
    // A tune's fitted tuning taken: every line becomes the one of
    // `noteLines` (as many, the same pauses) and the tuning goes from
    // `before` to `after`, one step; undo gives back the lines and the
    // tuning as they were.
    void retune(const QList<QString> &noteLines, const Tuning &before, const Tuning &after);

private:
    enum class Kind { Run, Change, Delete, Walk, Reset, Retune };
    struct Step {
        Kind kind = Kind::Run;
        std::uint64_t id = 0;
        qsizetype selBefore = -1, selAfter = -1;
        qsizetype posBefore = -1, posAfter = -1;
        LoopMarks marksBefore, marksAfter;
        qsizetype index = 0;           // Run: first line; Change, Delete: the line
        QList<QString> notes, display; // Run: the lines; Change: old, new; Delete: the line
        PauseShift shift = PauseShift::Add;
        StepRuns amounts;              // Walk: the step added or taken at each line
        std::unique_ptr<PauseColumn> before; // Walk, Reset
        QList<QString> after;                // Retune: the new lines (`notes` the old ones)
        Tuning tuningBefore, tuningAfter;    // Retune
        std::size_t bytes() const;
    };

    std::unique_ptr<Step> begin(Kind kind);
    std::uint64_t m_nextId = 1;
    void finish(Step &step);
    void push(std::unique_ptr<Step> step);
    void closeOpen();
    void undoStep(Step &step);
    void redoStep(Step &step);
    void setLines(const QList<QString> &lines); // Retune: line by line, only those that differ
    qsizetype selection() const { return m_getSelection ? m_getSelection() : -1; }
    void changed();
    // What the list is at: the newest step (open or closed) and how far it
    // got, so that an open recording run that grows is a new state.
    struct StateKey {
        std::uint64_t id = 0;
        qsizetype progress = 0;
        bool operator==(const StateKey &) const = default;
    };
    StateKey stateKey() const;
    qsizetype progressOf(const Step &step) const;
    StateKey m_saved;
    std::uint64_t m_floorId = 0; // the newest step that fell out of the history
    bool m_toldModified = false;
    EditLog *m_log = nullptr;

    // NoteListListener: a reset of the whole list (New, Open) starts afresh.
    void listReset() override;
    void rowsAppended(qsizetype, qsizetype) override {}
    void rowChanged(qsizetype) override {}
    void rowRemoved(qsizetype) override {}
    void rowInserted(qsizetype) override {}
    void rowsRemoved(qsizetype, qsizetype) override {}

    NoteList &m_list;
    std::function<qsizetype()> m_getSelection;
    std::function<void(qsizetype)> m_setSelection;
    std::function<void()> m_changed;
    std::function<void(const Tuning &)> m_setTuning;
    std::vector<std::unique_ptr<Step>> m_undo;
    std::vector<std::unique_ptr<Step>> m_redo;
    std::unique_ptr<Step> m_open; // a recording run or a walk still going on
    void endShiftAll();
    std::unique_ptr<PauseShiftWalk> m_walk; // the walk of m_open, while it runs
    std::unique_ptr<PauseShiftWalk> m_replacedWalk; // one a new walk replaced while it was advancing
    std::uint64_t m_walkStep = 0;
    bool m_advancing = false;
    WalkOutcome m_walkOutcome;
    std::size_t m_byteBudget = DefaultByteBudget;
};

} // namespace sev
