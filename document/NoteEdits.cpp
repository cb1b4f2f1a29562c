#include "document/NoteEdits.h"

#include "core/IntText.h"

#include <algorithm>
#include <limits>

namespace sev {

QString codeOfItem(const QString &item)
{
    // Copy(item, L - 1 - 1, 2) with the start held at the first character.
    const qsizetype start = std::max<qsizetype>(0, item.size() - 3);
    return item.mid(start, 2);
}

void applyChange(NoteList &list, qsizetype k, const QString &item)
{
    const QString code = codeOfItem(item);
    const QString &line = list.noteLineAt(k);
    const QString tail = line.mid(unitsOfChars(line, 2));
    list.setDisplayLine(k, item);
    list.setNoteLine(k, code + tail);
}

void deleteLine(NoteList &list, qsizetype k)
{
    list.removeAt(k);
}

std::int32_t shiftedPause(std::int32_t pause, PauseShift shift, std::int32_t step)
{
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

namespace {
class WalkScope {
public:
    explicit WalkScope(NoteList &list) : m_list(list), m_id(list.beginWalk()) {}
    ~WalkScope() { m_list.finishWalk(m_id); }
    std::uint64_t id() const { return m_id; }
private:
    NoteList &m_list;
    std::uint64_t m_id;
};
} // namespace

WalkOutcome shiftAllPauses(NoteList &list, PauseShift shift, const StepSource &step,
                           const std::function<void()> &afterEachLine, PauseColumn *before, StepRuns *taken)
{
    WalkScope walk(list);
    WalkOutcome outcome;
    const qsizetype n = list.count();
    if (before)
        before->reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        if (k >= list.count())
            return outcome;
        list.setPosition(k);
        const QString &line = list.noteLine(k);
        const qsizetype headUnits = unitsOfChars(line, 3);
        const QString head = line.left(headUnits);
        const std::int32_t p = readIntStrict(QStringView(line).sliced(headUnits));
        const std::int32_t amount = step();
        if (before)
            before->add(line);
        if (taken)
            taken->add(k, amount);
        list.setNoteLine(k, head + QString::number(shiftedPause(p, shift, amount)));
        ++outcome.linesDone;
        const std::uint64_t serial = list.editSerial();
        if (afterEachLine)
            afterEachLine();
        if (!list.walkGoesOn(walk.id()) || list.editSerial() != serial)
            return outcome;
    }
    outcome.ranToEnd = true;
    return outcome;
}

void resetAllPauses(NoteList &list, PauseColumn *before)
{
    // A reset changes every pause: a walk running under it must not go on.
    list.endWalk();
    const QString zero = QStringLiteral("0");
    const qsizetype n = list.count();
    if (before)
        before->reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        list.setPosition(k);
        if (before)
            before->add(list.noteLine(k));
        list.setNoteLine(k, leadingChars(list.noteLine(k), 3) + zero);
    }
}

} // namespace sev
