#pragma once
// The editing operations on the two lists, by fixed character positions
// (characters 1-2 the code, 1-3 the head, 4.. the pause). They do the list
// work of a command only; its checks, questions, stops and message boxes
// belong to the window. Errors throw an Error (index error, invalid
// integer) at the point where the command ends.
#include "document/NoteList.h"
#include "document/PauseColumn.h"

#include <cstdint>
#include <functional>

namespace sev {

// The note code an item of the note chooser stands for: the two characters
// before its last one ("SOL- (10)" -> "10").
QString codeOfItem(const QString &item);

// Apply: visible line k := item, then numeric line k := code of the item +
// numeric line k from its third character. An index error when k is no line
// (nothing changes then). The position is left alone.
void applyChange(NoteList &list, qsizetype k, const QString &item);

// Delete: removes line k from the visible list, then from the numeric list.
void deleteLine(NoteList &list, qsizetype k);

enum class PauseShift { Add, Subtract };

// The new pause of All + (p + step, held within the 32-bit range, so it
// saturates at 2147483647) and of All - (a positive p shrinks by the step;
// a result below 0, and any p of 0 or below, becomes 0).
std::int32_t shiftedPause(std::int32_t pause, PauseShift shift, std::int32_t step);

struct WalkOutcome {
    qsizetype linesDone = 0;  // lines rewritten
    bool ranToEnd = false;    // false: ended by a change of the list or endWalk()
};

// The step of All + / All -, asked for again at every line: a long walk
// gives the event loop a turn now and then, the user may set a new step
// meanwhile, and the lines after that take the new one.
using StepSource = std::function<std::int32_t()>;

// All + / All - as a walk that can stop after any line and go on later: the
// same pass as shiftAllPauses below, in as many pieces as the caller likes.
// It never goes on over a list that changed under it (another command's
// change, endWalk()) or got shorter than its next position.
class PauseShiftWalk {
public:
    PauseShiftWalk(NoteList &list, PauseShift shift, StepSource step, PauseColumn *before = nullptr,
                   StepRuns *taken = nullptr);
    ~PauseShiftWalk();
    PauseShiftWalk(const PauseShiftWalk &) = delete;
    PauseShiftWalk &operator=(const PauseShiftWalk &) = delete;

    // Rewrites lines until the walk ends, or until `pauseHere` (asked after
    // each line) says to stop for now. Returns true when the walk has lines
    // left (call again); false when it is over. A bad pause ends it with
    // an Error; the lines before it keep their new values.
    bool advance(const std::function<bool()> &pauseHere = {});
    const WalkOutcome &outcome() const { return m_outcome; }
    bool over() const { return m_over; }

private:
    void end();

    NoteList &m_list;
    PauseShift m_shift;
    StepSource m_step;
    PauseColumn *m_before;
    StepRuns *m_taken;
    std::uint64_t m_id;
    std::uint64_t m_serial;  // the list's edit serial after our last line
    qsizetype m_n;           // lines as the walk began
    qsizetype m_k = 0;       // next line
    bool m_over = false;
    WalkOutcome m_outcome;
};

// All + / All -: for every line k of the list as it stands at the start:
// position := k; the pause (characters 4..) read strictly (an invalid
// integer ends the walk with an Error, earlier lines keep their new
// values); line := head + the pause shifted by the step `step` gives now;
// then `afterEachLine` (whatever may happen between two lines). The walk
// ends early when the list got shorter than the next position, when another
// command changed the lists, or when endWalk() was called; it never goes on
// over a changed list. `before`, when given, gets each line as it was just
// before it is rewritten, and `taken` the step each rewritten line took.
WalkOutcome shiftAllPauses(NoteList &list, PauseShift shift, const StepSource &step,
                           const std::function<void()> &afterEachLine = {}, PauseColumn *before = nullptr,
                           StepRuns *taken = nullptr);
// The same with one step for every line.
inline WalkOutcome shiftAllPauses(NoteList &list, PauseShift shift, std::int32_t step,
                                  const std::function<void()> &afterEachLine = {})
{
    return shiftAllPauses(list, shift, StepSource([step] { return step; }), afterEachLine);
}

// Reset: every numeric line := its first three characters + "0", first to
// last, without processing events. Visible lines stay as they are (a line
// shorter than two characters gets longer without a new display line).
void resetAllPauses(NoteList &list, PauseColumn *before = nullptr);

} // namespace sev
