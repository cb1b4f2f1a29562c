#pragma once
// The note list document: the numeric list (note lines such as "05=120",
// what files store and the player reads) and the visible list (display
// lines such as "LA (05)", what the window shows), kept parallel, with the
// numeric list's current position and its remembered encoding.
//
// Lines are plain QStrings; display lines of the fourteen notes share the
// note table's strings, so a million lines cost one pointer-sized entry
// each in the visible list. Views learn of changes through listeners.
#include "music/NoteLine.h"
#include "music/Player.h"
#include "document/TextCodec.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace sev {

// Change notifications of the visible list, sent after the change.
class NoteListListener {
public:
    virtual ~NoteListListener() = default;
    // The whole content was replaced (Open, New).
    virtual void listReset() = 0;
    // Lines first .. first + count - 1 were appended (recorder).
    virtual void rowsAppended(qsizetype first, qsizetype count) = 0;
    // The display line at row was replaced (Apply).
    virtual void rowChanged(qsizetype row) = 0;
    // The line at row was removed; later lines moved up by one (Delete).
    virtual void rowRemoved(qsizetype row) = 0;
    // A line was put in at row; later lines moved down by one (undo of a
    // Delete). A listener that does not care for the detail starts over.
    virtual void rowInserted(qsizetype row) { (void)row; listReset(); }
    // Lines first .. first + count - 1 were removed from the end of the list
    // (undo of a recording run).
    virtual void rowsRemoved(qsizetype first, qsizetype count) { (void)first; (void)count; listReset(); }
    // The loop marks moved or were set or cleared.
    virtual void marksChanged() {}
};

// The marks of a looped passage: its first and its last line, -1 for none.
struct LoopMarks {
    qsizetype start = -1;
    qsizetype end = -1;
    bool operator==(const LoopMarks &) const = default;
    bool any() const { return start >= 0 || end >= 0; }
};

// The lines a loop plays in a list of `count` lines: from the start mark (the
// first line without one) to the end mark (the last line without one), the
// other way round when the marks are; {0, -1} for an empty list.
struct Passage {
    qsizetype first = 0;
    qsizetype last = -1;
};
Passage loopPassage(const LoopMarks &marks, qsizetype count);

// The display line of a note line: the note table's line for the codes
// "00".."13" in its first two characters, else those characters unchanged.
QString displayLineOf(const QString &noteLine);

class NoteList final : public PlayerLines {
public:
    NoteList() = default;
    NoteList(const NoteList &) = delete;
    NoteList &operator=(const NoteList &) = delete;

    // --- reading -------------------------------------------------------
    qsizetype count() const override { return m_notes.size(); }
    bool isEmpty() const { return m_notes.isEmpty(); }
    qsizetype visibleCount() const { return m_display.size(); }
    // Unchecked: index must be in range.
    const QString &noteLine(qsizetype i) const { return m_notes[i]; }
    const QString &displayLine(qsizetype i) const { return m_display[i]; }
    // Checked: throw an Error (index error) when out of range.
    const QString &noteLineAt(qsizetype i) const;
    const QString &displayLineAt(qsizetype i) const;
    const QList<QString> &noteLines() const { return m_notes; }
    const QList<QString> &displayLines() const { return m_display; }
    QString line(qsizetype i) const override { return noteLineAt(i); }

    // The numeric list's current position, -1 for none. Setting an index
    // outside the list gives -1, as with a list box.
    qsizetype position() const override { return m_position; }
    void setPosition(qsizetype i) override;

    // Remembered encoding: none at start, set by every file read, never
    // cleared (clear() keeps it).
    std::optional<TextEncoding> encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // --- changing ------------------------------------------------------
    // Recorder: appends a note line and its display line (computed from
    // the note line when not given).
    void append(const QString &noteLine);
    void append(const QString &noteLine, const QString &displayLine);
    // New: empties the numeric list, then the visible list. Position -1.
    void clear();
    // Open: the numeric list becomes `noteLines`, the visible list their
    // display lines. Position -1.
    void assign(QList<QString> noteLines);
    // The same with the display lines given (as many as the note lines;
    // those missing are computed, extra ones dropped).
    void assign(QList<QString> noteLines, QList<QString> displayLines);
    // Replace one line of one list (checked; index error when out of range).
    void setNoteLine(qsizetype i, const QString &noteLine);
    void setDisplayLine(qsizetype i, const QString &displayLine);
    // Removes line i from the visible list, then from the numeric list
    // (checked). The position moves with its line; it becomes -1 when its
    // line is the one removed.
    void removeAt(qsizetype i);

    // Lines put back by undo and redo. insertAt: the line at i and those
    // after it move down one (checked, 0 <= i <= count). appendLines: both
    // lists grow by the same lines. removeTail: lines from `first` to the
    // end go (checked).
    void insertAt(qsizetype i, const QString &noteLine, const QString &displayLine);
    void appendLines(const QList<QString> &noteLines, const QList<QString> &displayLines);
    void removeTail(qsizetype first);

    // --- loop marks ------------------------------------------------------
    // Marks stay with their lines: when lines above a mark go, it moves up.
    // When its own line goes, the passage shrinks: the start mark goes to
    // the line that takes its place, the end mark to the line before; a
    // passage left without lines loses both marks. New and Open clear them.
    const LoopMarks &marks() const { return m_marks; }
    // Checked: an index error when i is no line; -1 clears the mark.
    void setStartMark(qsizetype i);
    void setEndMark(qsizetype i);
    void setMarks(const LoopMarks &marks);

    // Counts every change except appends: a walk over the list ends when
    // someone else changed it under the walk.
    std::uint64_t editSerial() const { return m_editSerial; }

    // --- walks over the whole list (All +, All -) -------------------------
    // A command that changes the lists calls endWalk() first; the running
    // walk ends as soon as control returns to it. Walks use beginWalk /
    // walkGoesOn / finishWalk (see NoteEdits.h); a walk begun inside
    // another walk ends the outer one.
    bool walkRunning() const { return m_activeWalk != 0; }
    void endWalk() { m_activeWalk = 0; }
    std::uint64_t beginWalk();
    bool walkGoesOn(std::uint64_t walk) const { return walk != 0 && m_activeWalk == walk; }
    void finishWalk(std::uint64_t walk);

    void addListener(NoteListListener *listener);
    void removeListener(NoteListListener *listener);

private:
    template <typename F> void notify(F &&f);
    // Marks after lines first .. first + count - 1 were removed.
    void marksAfterRemoval(qsizetype first, qsizetype count);
    void marksAfterInsertion(qsizetype i);

    QList<QString> m_notes;
    QList<QString> m_display;
    qsizetype m_position = -1;
    LoopMarks m_marks;
    std::optional<TextEncoding> m_encoding;
    std::uint64_t m_editSerial = 0;
    std::uint64_t m_walkSerial = 0;
    std::uint64_t m_activeWalk = 0;
    std::vector<NoteListListener *> m_listeners;
};

} // namespace sev
