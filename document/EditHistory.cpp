/*
 * Records edits to a NoteList as undoable steps of six kinds: recorded runs, single-line changes,
 * deletions, pause-shift walks, pause resets and retunes. A step is built by begin, which closes
 * any open step and captures selection, position and marks; the edit is then applied and finish
 * captures them again. A recorded run or a walk stays in m_open while it grows and becomes a step
 * only when closeOpen runs. Modified state compares the (id, progress) key of the newest step with
 * the key stored at the last save. An optional EditLog is told every change made to the list.
 */
#include "document/EditHistory.h"

#include "base/IntText.h"

namespace sev {

EditHistory::EditHistory(NoteList &list) : m_list(list)
{
    // Paired with removeListener in the destructor, so the history is registered exactly as long
    // as it lives.
    m_list.addListener(this);
}

EditHistory::~EditHistory()
{
    m_list.removeListener(this);
}

// Rewrites the pauses of the first `lines` lines, each with the amount the walk recorded for that
// line, so a redo repeats the walk without asking its step source again.
void shiftPausesAsTaken(NoteList &list, PauseShift shift, qsizetype lines, const StepRuns &amounts)
{
    StepRuns::Reader amount(amounts);
    for (qsizetype k = 0; k < lines; ++k) {
        const NoteLine line(list.noteLineAt(k));
        list.setNoteLine(k, line.withPause(shiftedPause(line.pause(), shift, amount.at(k))));
    }
}

// Only lines that differ are written, and only up to the shorter of the two lists; the display
// line is derived from the new note line.
void replaceDifferingLines(NoteList &list, const QList<QString> &noteLines)
{
    for (qsizetype k = 0; k < noteLines.size() && k < list.count(); ++k) {
        if (list.noteLine(k) == noteLines[k])
            continue;
        list.setNoteLine(k, noteLines[k]);
        list.setDisplayLine(k, displayLineOf(noteLines[k]));
    }
}

void EditHistory::setLog(EditLog *log)
{
    // Syncing m_toldModified here means the new log hears only about later flips of the modified
    // state.
    m_log = log;
    m_toldModified = isModified();
}

// For the open run the progress is the lines appended since its start, e.g. index 10 with 13 lines
// in the list gives 3. A closed run counts its stored lines, and a walk counts the lines it has
// reached. Saving mid-recording and then appending one more line therefore reads as modified.
qsizetype EditHistory::progressOf(const Step &step) const
{
    switch (step.kind) {
    case Kind::Run:
        return &step == m_open.get() ? m_list.count() - step.index : step.notes.size();
    case Kind::Walk:
        return step.before ? step.before->size() : 0;
    default:
        return 0;
    }
}

EditHistory::StateKey EditHistory::stateKey() const
{
    // The newest step decides: the open one, else the top of the undo stack, else the floor left
    // by trimmed steps with progress 0.
    if (m_open)
        return {m_open->id, progressOf(*m_open)};
    if (!m_undo.empty())
        return {m_undo.back()->id, progressOf(*m_undo.back())};
    return {m_floorId, 0};
}

bool EditHistory::isModified() const
{
    return !(stateKey() == m_saved);
}

void EditHistory::markSaved()
{
    m_saved = stateKey();
    changed();
}

void EditHistory::markModified()
{
    // No state ever has id 0 with progress -1.
    m_saved = {0, -1};
    changed();
}

void EditHistory::changed()
{
    // The log hears only when the modified state flips; the plain callback runs on every change.
    if (m_log) {
        const bool modified = isModified();
        if (modified != m_toldModified) {
            m_toldModified = modified;
            m_log->modifiedChanged(modified);
        }
    }
    if (m_changed)
        m_changed();
}

void EditHistory::setSelectionAccess(std::function<qsizetype()> get, std::function<void(qsizetype)> set)
{
    m_getSelection = std::move(get);
    m_setSelection = std::move(set);
}

std::size_t EditHistory::Step::bytes() const
{
    // An estimate of the memory a step holds: a closed run's characters are not counted, while the
    // `after` list of a retune counts its string headers too.
    std::size_t b = sizeof(Step) + std::size_t(notes.size() + display.size()) * sizeof(QString);
    if (kind != Kind::Run) // a run's lines are shared with the list while they are in it
        for (const QString &s : notes)
            b += std::size_t(s.size()) * sizeof(QChar);
    for (const QString &s : after)
        b += sizeof(QString) + std::size_t(s.size()) * sizeof(QChar);
    if (before)
        b += before->bytes();
    b += amounts.bytes();
    return b;
}

std::size_t EditHistory::bytes() const
{
    std::size_t b = 0;
    for (const auto &s : m_undo)
        b += s->bytes();
    for (const auto &s : m_redo)
        b += s->bytes();
    if (m_open)
        b += m_open->bytes();
    return b;
}

std::unique_ptr<EditHistory::Step> EditHistory::begin(Kind kind)
{
    // Closing the open step first keeps steps from interleaving, so a recording run or a walk is
    // stored before the new edit.
    closeOpen();
    auto step = std::make_unique<Step>();
    step->kind = kind;
    step->id = m_nextId++;
    step->selBefore = selection();
    step->posBefore = m_list.position();
    step->marksBefore = m_list.marks();
    return step;
}

void EditHistory::finish(Step &step)
{
    step.selAfter = selection();
    step.posAfter = m_list.position();
    step.marksAfter = m_list.marks();
}

void EditHistory::push(std::unique_ptr<Step> step)
{
    // Any new step drops the redo stack.
    m_redo.clear();
    m_undo.push_back(std::move(step));
    if (m_undo.size() > MaxSteps) {
        // The dropped step's id becomes the floor, so an emptied undo stack still yields a key
        // that matches a save made at that step.
        m_floorId = m_undo.front()->id;
        m_undo.erase(m_undo.begin());
    }
    // Walks over long lists are a few megabytes each: the oldest give way.
    std::size_t total = 0;
    for (const auto &s : m_undo)
        total += s->bytes();
    // At least one step is always kept, even when it alone exceeds the budget.
    while (m_undo.size() > 1 && total > m_byteBudget) {
        total -= m_undo.front()->bytes();
        m_floorId = m_undo.front()->id;
        m_undo.erase(m_undo.begin());
    }
    changed();
}

void EditHistory::closeOpen()
{
    if (!m_open)
        return;
    std::unique_ptr<Step> step = std::move(m_open);
    if (step->kind == Kind::Run) {
        // A run's lines are taken from the list only now, from its start index to the end.
        step->notes = m_list.noteLines().mid(step->index);
        step->display = m_list.displayLines().mid(step->index);
    } else {
        // A walk must not go on past the end of its step.
        m_list.endWalk();
    }
    finish(*step);
    // A run without lines or a walk that reached no line leaves no step behind.
    const bool empty = step->kind == Kind::Run ? step->notes.isEmpty() : step->before->size() == 0;
    if (!empty && step->kind == Kind::Walk && m_log) {
        m_log->pausesShifted(step->shift, step->before->size(), step->amounts);
        m_log->selectionSet(step->selAfter, step->posAfter); // a walk moves the position line by line
    }
    if (!empty)
        push(std::move(step));
}

void EditHistory::appendRecorded(const QString &noteLine, const QString &displayLine, bool startsRun)
{
    // A new run starts when asked to or when no run is open; otherwise the line extends the open
    // run.
    if (startsRun || !m_open || m_open->kind != Kind::Run) {
        std::unique_ptr<Step> step = begin(Kind::Run);
        step->index = m_list.count();
        m_redo.clear();
        m_open = std::move(step);
    }
    m_list.append(noteLine, displayLine);
    if (m_log)
        m_log->appended(noteLine, displayLine);
    changed();
}

void EditHistory::applyChange(qsizetype k, const QString &item)
{
    // Old texts are read first; notes and display each hold the old line at 0 and the line as
    // applyChange left it at 1.
    const QString oldNote = m_list.noteLineAt(k);
    const QString oldDisplay = m_list.displayLineAt(k);
    std::unique_ptr<Step> step = begin(Kind::Change);
    sev::applyChange(m_list, k, item);
    step->index = k;
    step->notes = {oldNote, m_list.noteLine(k)};
    step->display = {oldDisplay, m_list.displayLine(k)};
    if (m_log)
        m_log->lineSet(k, step->notes[1], step->display[1]);
    finish(*step);
    push(std::move(step));
}

void EditHistory::deleteLine(qsizetype k)
{
    const QString note = m_list.noteLineAt(k);
    const QString display = m_list.displayLineAt(k);
    std::unique_ptr<Step> step = begin(Kind::Delete);
    sev::deleteLine(m_list, k);
    if (m_log)
        m_log->lineRemoved(k);
    step->index = k;
    step->notes = {note};
    step->display = {display};
    finish(*step);
    step->selAfter = -1; // afterwards no line is selected
    push(std::move(step));
}

WalkOutcome EditHistory::shiftAllPauses(PauseShift shift, const StepSource &amount,
                                        const std::function<void()> &afterEachLine)
{
    beginShiftAll(shift, amount);
    // Without a callback a single advance call does the work; with one, the loop runs
    // afterEachLine at every pause and goes on while advance reports more.
    if (!afterEachLine) {
        advanceShiftAll();
    } else {
        while (advanceShiftAll([&afterEachLine] {
            afterEachLine();
            return true;
        })) {
        }
    }
    return m_walkOutcome;
}

void EditHistory::beginShiftAll(PauseShift shift, StepSource amount)
{
    // A walk begun while another one is rewriting a line (from its pause)
    // must not destroy it under its feet.
    if (m_advancing)
        m_replacedWalk = std::move(m_walk);
    else
        m_walk.reset();
    std::unique_ptr<Step> step = begin(Kind::Walk);
    step->shift = shift;
    step->before = std::make_unique<PauseColumn>();
    // The walk writes each line's old pause into `before` and the amount it used into `amounts`,
    // both owned by the step.
    m_walk = std::make_unique<PauseShiftWalk>(m_list, shift, std::move(amount), step->before.get(), &step->amounts);
    m_walkStep = step->id;
    m_walkOutcome = {};
    m_redo.clear();
    m_open = std::move(step);
    changed();
}

// m_advancing marks that the walk's advance is on the stack; beginShiftAll and clear then keep the
// current walk object alive instead of destroying it.
bool EditHistory::advanceShiftAll(const std::function<bool()> &pauseHere)
{
    if (!m_walk)
        return false;
    // Another step closed the walk's step (and ended the walk); the walk
    // must not write into a step that is no longer open.
    if (!m_open || m_open->id != m_walkStep) {
        m_walk.reset();
        return false;
    }
    PauseShiftWalk *walk = m_walk.get();
    bool more = false;
    m_advancing = true;
    try {
        more = walk->advance(pauseHere);
    } catch (...) {
        m_advancing = false;
        // The outcome is kept and the step closed only if no other walk has replaced this one
        // during the advance.
        if (m_walk.get() == walk) {
            m_walkOutcome = walk->outcome();
            endShiftAll();
        }
        m_replacedWalk.reset();
        throw;
    }
    m_advancing = false;
    if (m_walk.get() != walk) {
        // A new walk began from the pause: it goes on in this one's place.
        m_replacedWalk.reset();
        // The replacing walk is now in m_walk; the caller goes on advancing it.
        return m_walk != nullptr;
    }
    m_walkOutcome = walk->outcome();
    if (!more)
        endShiftAll();
    return more;
}

void EditHistory::endShiftAll()
{
    // Whatever ended it, the lines rewritten so far are one step.
    m_walk.reset();
    // Only the walk's own step is closed; an open step of another kind stays open.
    if (m_open && m_open->id == m_walkStep) {
        closeOpen();
        changed();
    }
}

void EditHistory::resetAllPauses()
{
    std::unique_ptr<Step> step = begin(Kind::Reset);
    step->before = std::make_unique<PauseColumn>();
    sev::resetAllPauses(m_list, step->before.get());
    finish(*step);
    // A reset that recorded no line pushes no step and tells the log nothing.
    if (step->before->size() > 0) {
        if (m_log) {
            m_log->pausesReset();
            m_log->selectionSet(step->selAfter, step->posAfter);
        }
        push(std::move(step));
    }
}

void EditHistory::retune(const QList<QString> &noteLines, const Tuning &before, const Tuning &after)
{
    std::unique_ptr<Step> step = begin(Kind::Retune);
    step->notes = m_list.noteLines();
    step->after = noteLines;
    step->tuningBefore = before;
    step->tuningAfter = after;
    // The new lines and tuning are applied through redoStep, so doing and redoing take the same
    // path.
    redoStep(*step);
    finish(*step);
    push(std::move(step));
}

void EditHistory::setLines(const QList<QString> &lines)
{
    replaceDifferingLines(m_list, lines);
    if (m_log)
        m_log->linesReplaced(lines);
}

void EditHistory::undoStep(Step &step)
{
    switch (step.kind) {
    case Kind::Run:
        // Removes every line from the run's start index on, which is where its lines were
        // appended.
        m_list.removeTail(step.index);
        if (m_log)
            m_log->tailRemoved(step.index);
        break;
    case Kind::Change:
        // Display line then note line, the same order as in redo.
        m_list.setDisplayLine(step.index, step.display[0]);
        m_list.setNoteLine(step.index, step.notes[0]);
        if (m_log)
            m_log->lineSet(step.index, step.notes[0], step.display[0]);
        break;
    case Kind::Delete:
        m_list.insertAt(step.index, step.notes[0], step.display[0]);
        if (m_log)
            m_log->lineInserted(step.index, step.notes[0], step.display[0]);
        break;
    case Kind::Walk:
    case Kind::Reset:
        step.before->restore(m_list);
        if (m_log)
            m_log->pausesRestored(*step.before);
        break;
    case Kind::Retune:
        // Replaces the lines with the whole list as it was before the retune, then restores the
        // earlier tuning.
        setLines(step.notes);
        if (m_setTuning)
            m_setTuning(step.tuningBefore);
        break;
    }
}

void EditHistory::redoStep(Step &step)
{
    switch (step.kind) {
    case Kind::Run:
        m_list.appendLines(step.notes, step.display);
        if (m_log)
            m_log->linesAppended(step.notes, step.display);
        break;
    case Kind::Change:
        m_list.setDisplayLine(step.index, step.display[1]);
        m_list.setNoteLine(step.index, step.notes[1]);
        if (m_log)
            m_log->lineSet(step.index, step.notes[1], step.display[1]);
        break;
    case Kind::Delete:
        m_list.removeAt(step.index);
        if (m_log)
            m_log->lineRemoved(step.index);
        break;
    case Kind::Walk:
        // The same rewrite as the walk did, over the lines it reached, each
        // with the step it took then.
        shiftPausesAsTaken(m_list, step.shift, step.before->size(), step.amounts);
        if (m_log)
            m_log->pausesShifted(step.shift, step.before->size(), step.amounts);
        break;
    case Kind::Reset:
        sev::resetAllPauses(m_list);
        if (m_log)
            m_log->pausesReset();
        break;
    case Kind::Retune:
        setLines(step.after);
        if (m_setTuning)
            m_setTuning(step.tuningAfter);
        break;
    }
}

bool EditHistory::undo()
{
    // A recording run or walk still open becomes a step first, so it is the one undone.
    closeOpen();
    if (m_undo.empty())
        return false;
    std::unique_ptr<Step> step = std::move(m_undo.back());
    m_undo.pop_back();
    // Marks are put back only if nobody moved them since the step, so later changes to the marks
    // survive the undo.
    const bool marksAsLeft = m_list.marks() == step->marksAfter;
    undoStep(*step);
    if (marksAsLeft)
        m_list.setMarks(step->marksBefore);
    if (m_setSelection)
        m_setSelection(step->selBefore);
    // The position is logged as the list reports it after setting, which may differ from
    // posBefore.
    m_list.setPosition(step->posBefore);
    if (m_log)
        m_log->selectionSet(step->selBefore, m_list.position());
    m_redo.push_back(std::move(step));
    changed();
    return true;
}

bool EditHistory::redo()
{
    closeOpen();
    if (m_redo.empty())
        return false;
    std::unique_ptr<Step> step = std::move(m_redo.back());
    m_redo.pop_back();
    // As in undo, marks follow the step only if they are still as the step found them.
    const bool marksAsLeft = m_list.marks() == step->marksBefore;
    redoStep(*step);
    if (marksAsLeft)
        m_list.setMarks(step->marksAfter);
    if (m_setSelection)
        m_setSelection(step->selAfter);
    m_list.setPosition(step->posAfter);
    if (m_log)
        m_log->selectionSet(step->selAfter, m_list.position());
    m_undo.push_back(std::move(step));
    changed();
    return true;
}

void EditHistory::clear()
{
    // A walk's step goes with the rest; the walk itself ends as it next
    // looks at its step (it may be in the middle of a line now).
    if (!m_advancing)
        m_walk.reset();
    // With the open step gone, a walk still in its advance finds no step to write to and ends
    // itself.
    m_open.reset();
    m_undo.clear();
    m_redo.clear();
    // A fresh history starts at a fresh list: nothing in it is unsaved.
    m_floorId = 0;
    m_saved = {};
    changed();
}

void EditHistory::listReset()
{
    // A reset list starts a fresh history, with nothing unsaved.
    clear();
}

} // namespace sev
