/*
 * Carries out the list work of the note commands on a NoteList: replacing a line's code from a
 * chooser item, deleting a line, shifting every pause up or down, and zeroing every pause. The
 * shift runs as a PauseShiftWalk that takes a walk id from the list and remembers the list's edit
 * serial after each line it writes, so an edit by anything else, or endWalk(), stops it at the
 * next call. shiftAllPauses drives one walk to its end, calling a hook between lines;
 * resetAllPauses first ends any running walk. The optional PauseColumn and StepRuns gather each
 * line before its rewrite and the step it took.
 */
#include "document/NoteEdits.h"

#include "base/IntText.h"

#include <algorithm>
#include <limits>

namespace sev {

// Example: "SOL- (10)" has 9 characters, so start is 6 and mid(6, 2) gives "10"; an item of two
// characters or fewer starts at 0 and gives the item itself, an empty one gives an empty code.
QString codeOfItem(const QString &item)
{
    // Copy(item, L - 1 - 1, 2) with the start held at the first character.
    const qsizetype start = std::max<qsizetype>(0, item.size() - 3);
    return item.mid(start, 2);
}

void applyChange(NoteList &list, qsizetype k, const QString &item)
{
    const QString code = codeOfItem(item);
    // noteLineAt throws on a bad k before either list is written, which is why nothing changes
    // then.
    const QString changed = NoteLine(list.noteLineAt(k)).withCode(code);
    list.setDisplayLine(k, item);
    list.setNoteLine(k, changed);
}

void deleteLine(NoteList &list, qsizetype k)
{
    list.removeAt(k);
}

std::int32_t shiftedPause(std::int32_t pause, PauseShift shift, std::int32_t step)
{
    // Widened to 64 bits so p + step cannot overflow before the clamp: 2147483600 + 100 gives
    // 2147483700, held at 2147483647. For Subtract, p = 5 with step 8 gives -3, then 0.
    std::int64_t p = pause;
    if (shift == PauseShift::Add) {
        p += step;
    } else {
        if (p > 0)
            p -= step;
        if (p < 0)
            p = 0;
    }
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(p, lo, hi));
}

PauseShiftWalk::PauseShiftWalk(NoteList &list, PauseShift shift, StepSource step, PauseColumn *before,
                               StepRuns *taken)
    : m_list(list), m_shift(shift), m_step(std::move(step)), m_before(before), m_taken(taken),
      m_id(list.beginWalk()), m_serial(list.editSerial()), m_n(list.count())
{
    if (m_before)
        m_before->reserve(m_n);
}

// Releases the list's active walk even when a caller drops a walk that still has lines left.
PauseShiftWalk::~PauseShiftWalk() { end(); }

void PauseShiftWalk::end()
{
    // end() may be reached from advance, from the exception path and from the destructor; only the
    // first call finishes the walk.
    if (m_over)
        return;
    m_over = true;
    m_list.finishWalk(m_id);
}

bool PauseShiftWalk::advance(const std::function<bool()> &pauseHere)
{
    if (m_over)
        return false;
    // Whatever ran since the last line may have changed the list.
    if (!m_list.walkGoesOn(m_id) || m_list.editSerial() != m_serial) {
        end();
        return false;
    }
    try {
        while (m_k < m_n) {
            const qsizetype k = m_k;
            // m_n is the count when the walk began, so lines appended later are not walked, and a
            // list that is now shorter ends the walk instead of indexing past its end.
            if (k >= m_list.count()) {
                end();
                return false;
            }
            m_list.setPosition(k);
            const QString &text = m_list.noteLine(k);
            const NoteLine line(text);
            const std::int32_t p = line.pause();
            // The pause is read before the step is asked for and before anything is recorded, so a
            // line whose pause cannot be read leaves no entry in before or taken.
            const std::int32_t amount = m_step();
            if (m_before)
                m_before->add(text);
            if (m_taken)
                m_taken->add(k, amount);
            m_list.setNoteLine(k, line.withPause(shiftedPause(p, m_shift, amount)));
            ++m_outcome.linesDone;
            ++m_k;
            // Taken after our own setNoteLine bumped the serial, so our own write is not mistaken
            // for another command's change at the next call.
            m_serial = m_list.editSerial();
            // m_k has already moved on, so a call after a pause resumes at the following line.
            if (pauseHere && pauseHere())
                return true;
        }
    } catch (...) {
        end();
        throw;
    }
    m_outcome.ranToEnd = true;
    end();
    return false;
}

WalkOutcome shiftAllPauses(NoteList &list, PauseShift shift, const StepSource &step,
                           const std::function<void()> &afterEachLine, PauseColumn *before, StepRuns *taken)
{
    PauseShiftWalk walk(list, shift, step, before, taken);
    // Without a hook the whole walk runs in this single advance call.
    if (!afterEachLine) {
        walk.advance();
        return walk.outcome();
    }
    // The hook always answers true, so advance returns after every line and is entered again; each
    // entry checks the serial anew, so a list change made by afterEachLine ends the walk.
    while (walk.advance([&afterEachLine] {
        afterEachLine();
        return true;
    })) {
    }
    return walk.outcome();
}

void resetAllPauses(NoteList &list, PauseColumn *before)
{
    // A reset changes every pause: a walk running under it must not go on.
    list.endWalk();
    const qsizetype n = list.count();
    if (before)
        before->reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        list.setPosition(k);
        if (before)
            before->add(list.noteLine(k));
        list.setNoteLine(k, NoteLine(list.noteLine(k)).withPause(0));
    }
}

} // namespace sev
