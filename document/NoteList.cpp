/*
 * Keeps two parallel string lists, the numeric note lines and the display lines, together with a
 * current position, a pair of loop marks and an edit serial. Every replacement, removal, insertion
 * or reset bumps the serial, which PauseShiftWalk compares to notice edits made under it; appends,
 * position and mark changes leave it alone. Insertions and removals shift the position and marks
 * so they stay on the same lines, and each change is reported to the registered NoteListListener
 * objects. beginWalk and finishWalk hand out walk ids so only the most recently begun walk counts
 * as active.
 */
#include "document/NoteList.h"

#include "base/Error.h"
#include "music/NoteTable.h"

#include <algorithm>

namespace sev {

QString displayLineOf(const QString &noteLine)
{
    // The common case without allocating: two ASCII digits of a note code.
    if (noteLine.size() >= 2) {
        // Example: "07..." gives code 0 * 10 + 7 = 7; if the table knows code 7 its display line
        // is returned without building a NoteLine, otherwise the slower path below takes over.
        const char16_t a = noteLine[0].unicode(), b = noteLine[1].unicode();
        if (a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9') {
            const int code = (a - u'0') * 10 + (b - u'0');
            if (isNoteCode(code))
                return noteTable()[code].displayLine;
        }
    }
    return NoteLine(noteLine).codeText().toString();
}

// The whole list by default; a mark outside 0..count-1 is ignored and a reversed pair is swapped.
// With count 10, marks {7, 3} give {3, 7}, and marks {12, 4} give {0, 4}.
Passage loopPassage(const LoopMarks &marks, qsizetype count)
{
    if (count <= 0)
        return {};
    Passage p{0, count - 1};
    if (marks.start >= 0 && marks.start < count)
        p.first = marks.start;
    if (marks.end >= 0 && marks.end < count)
        p.last = marks.end;
    if (p.first > p.last)
        std::swap(p.first, p.last);
    return p;
}

const QString &NoteList::noteLineAt(qsizetype i) const
{
    if (i < 0 || i >= m_notes.size())
        throw badIndex(i);
    return m_notes[i];
}

const QString &NoteList::displayLineAt(qsizetype i) const
{
    if (i < 0 || i >= m_display.size())
        throw badIndex(i);
    return m_display[i];
}

void NoteList::setPosition(qsizetype i)
{
    // Out of range (including an empty list) clears the position to -1 rather than throwing.
    m_position = (i >= 0 && i < m_notes.size()) ? i : -1;
}

template <typename F> void NoteList::notify(F &&f)
{
    // A listener may remove itself while being told.
    const auto listeners = m_listeners;
    for (NoteListListener *l : listeners)
        f(l);
}

void NoteList::append(const QString &noteLine)
{
    append(noteLine, displayLineOf(noteLine));
}

void NoteList::append(const QString &noteLine, const QString &displayLine)
{
    m_notes.append(noteLine);
    m_display.append(displayLine);
    // Appending bumps no edit serial, so a running walk goes on; it only ever walks the count it
    // began with.
    const qsizetype row = m_display.size() - 1;
    notify([row](NoteListListener *l) { l->rowsAppended(row, 1); });
}

void NoteList::clear()
{
    ++m_editSerial;
    m_notes.clear();
    m_display.clear();
    m_position = -1;
    m_marks = {};
    notify([](NoteListListener *l) { l->listReset(); });
}

void NoteList::assign(QList<QString> noteLines)
{
    QList<QString> display;
    display.reserve(noteLines.size());
    // The display lines are built before any member changes, so listeners told of the reset see
    // both lists already swapped in and equal in length.
    for (const QString &line : std::as_const(noteLines))
        display.append(displayLineOf(line));
    ++m_editSerial;
    m_notes.swap(noteLines);
    m_display.swap(display);
    m_position = -1;
    m_marks = {};
    notify([](NoteListListener *l) { l->listReset(); });
    // The old lines are freed here, after the views have let go of them.
}

void NoteList::assign(QList<QString> noteLines, QList<QString> displayLines)
{
    displayLines.resize(std::min(displayLines.size(), noteLines.size()));
    for (qsizetype k = displayLines.size(); k < noteLines.size(); ++k)
        displayLines.append(displayLineOf(noteLines[k]));
    ++m_editSerial;
    m_notes.swap(noteLines);
    m_display.swap(displayLines);
    m_position = -1;
    m_marks = {};
    notify([](NoteListListener *l) { l->listReset(); });
}

void NoteList::setNoteLine(qsizetype i, const QString &noteLine)
{
    // Bumps the serial but tells no listener; only display-line changes reach listeners, as
    // rowChanged.
    if (i < 0 || i >= m_notes.size())
        throw badIndex(i);
    ++m_editSerial;
    m_notes[i] = noteLine;
}

void NoteList::setDisplayLine(qsizetype i, const QString &displayLine)
{
    if (i < 0 || i >= m_display.size())
        throw badIndex(i);
    ++m_editSerial;
    m_display[i] = displayLine;
    notify([i](NoteListListener *l) { l->rowChanged(i); });
}

void NoteList::removeAt(qsizetype i)
{
    if (i < 0 || i >= m_display.size() || i >= m_notes.size())
        throw badIndex(i);
    ++m_editSerial;
    m_display.removeAt(i);
    m_notes.removeAt(i);
    // The position follows its line: on the removed line it is cleared, after it it moves up one.
    if (m_position == i)
        m_position = -1;
    else if (m_position > i)
        --m_position;
    // A snapshot so marksChanged is sent only when the removal actually moved or cleared a mark.
    const LoopMarks marks = m_marks;
    marksAfterRemoval(i, 1);
    notify([i](NoteListListener *l) { l->rowRemoved(i); });
    if (m_marks != marks)
        notify([](NoteListListener *l) { l->marksChanged(); });
}

void NoteList::insertAt(qsizetype i, const QString &noteLine, const QString &displayLine)
{
    if (i < 0 || i > m_display.size() || i > m_notes.size())
        throw badIndex(i);
    ++m_editSerial;
    m_notes.insert(i, noteLine);
    m_display.insert(i, displayLine);
    // A position at or after i moves down one, staying on the same line.
    if (m_position >= i)
        ++m_position;
    const LoopMarks marks = m_marks;
    marksAfterInsertion(i);
    notify([i](NoteListListener *l) { l->rowInserted(i); });
    if (m_marks != marks)
        notify([](NoteListListener *l) { l->marksChanged(); });
}

void NoteList::appendLines(const QList<QString> &noteLines, const QList<QString> &displayLines)
{
    // Only whole pairs are added: lines beyond the shorter list are dropped. No serial bump, as
    // with append.
    const qsizetype n = std::min(noteLines.size(), displayLines.size());
    if (n == 0)
        return;
    const qsizetype first = m_display.size();
    m_notes.append(noteLines.mid(0, n));
    m_display.append(displayLines.mid(0, n));
    notify([first, n](NoteListListener *l) { l->rowsAppended(first, n); });
}

void NoteList::removeTail(qsizetype first)
{
    if (first < 0 || first > m_notes.size() || first > m_display.size())
        throw badIndex(first);
    const qsizetype count = m_display.size() - first;
    // first equal to the size removes nothing and sends no notification.
    if (count == 0)
        return;
    ++m_editSerial;
    m_notes.resize(first);
    m_display.resize(first);
    if (m_position >= first)
        m_position = -1;
    const LoopMarks marks = m_marks;
    marksAfterRemoval(first, count);
    notify([first, count](NoteListListener *l) { l->rowsRemoved(first, count); });
    if (m_marks != marks)
        notify([](NoteListListener *l) { l->marksChanged(); });
}

void NoteList::marksAfterRemoval(qsizetype first, qsizetype count)
{
    const qsizetype last = first + count - 1;
    qsizetype &s = m_marks.start;
    qsizetype &e = m_marks.end;
    if (s > last)
        s -= count;
    else if (s >= first)
        s = first < m_notes.size() ? first : -1; // the line that took its place
    if (e > last)
        e -= count;
    else if (e >= first)
        e = first - 1; // the line before (-1 when there is none)
    if (s >= 0 && e >= 0 && s > e)
        m_marks = {}; // nothing of the passage is left
}

void NoteList::marksAfterInsertion(qsizetype i)
{
    // A mark on line i moves down with the line it marked.
    if (m_marks.start >= i)
        ++m_marks.start;
    if (m_marks.end >= i)
        ++m_marks.end;
}

void NoteList::setStartMark(qsizetype i)
{
    // -1 is accepted and clears the mark; any other index outside the list throws.
    if (i != -1 && (i < 0 || i >= m_notes.size()))
        throw badIndex(i);
    setMarks({i, m_marks.end});
}

void NoteList::setEndMark(qsizetype i)
{
    if (i != -1 && (i < 0 || i >= m_notes.size()))
        throw badIndex(i);
    setMarks({m_marks.start, i});
}

void NoteList::setMarks(const LoopMarks &marks)
{
    // Out-of-range indices become -1 here instead of throwing, and listeners hear only of an
    // actual change.
    auto valid = [this](qsizetype i) { return i >= 0 && i < m_notes.size() ? i : -1; };
    const LoopMarks next{valid(marks.start), valid(marks.end)};
    if (next == m_marks)
        return;
    m_marks = next;
    notify([](NoteListListener *l) { l->marksChanged(); });
}

std::uint64_t NoteList::beginWalk()
{
    // A new id replaces any active one, so an earlier walk no longer counts as active.
    m_activeWalk = ++m_walkSerial;
    return m_activeWalk;
}

void NoteList::finishWalk(std::uint64_t walk)
{
    // Only the active walk clears the slot, so an older walk ending late cannot cancel a newer
    // one.
    if (m_activeWalk == walk)
        m_activeWalk = 0;
}

void NoteList::addListener(NoteListListener *listener)
{
    // Null and already registered listeners are ignored, so each is told once per change.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void NoteList::removeListener(NoteListListener *listener)
{
    // Removes every occurrence; a listener that is not registered is simply ignored.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

} // namespace sev
