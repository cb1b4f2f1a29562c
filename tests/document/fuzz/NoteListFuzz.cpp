// Fuzzes the note-list reader and the line operations. The input is a file
// as it comes from disk; its last bytes also steer a script of edits.
// Checked: nothing crashes or trips a sanitizer; the lines hold no line
// break or NUL; a list written in its encoding reads back the same; both
// lists keep the same length and stay parallel (except where Reset
// lengthens a short line, which keeps its display line on purpose); the
// position stays in range; a walk over an unchanged list does what it says.
#include "document/NoteEdits.h"
#include "document/NoteFile.h"
#include "base/Error.h"
#include "base/IntText.h"
#include "music/NoteTable.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <cstdlib>
#include <vector>

using namespace sev;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Mirrors which lines are exempt from "display line = display of note line".
struct Lists {
    NoteList list;
    std::vector<bool> exempt;

    void verify() const
    {
        check(list.count() == list.visibleCount());
        check(qsizetype(exempt.size()) == list.count());
        check(list.position() >= -1 && list.position() < list.count());
        for (qsizetype i = 0; i < list.count(); ++i)
            check(exempt[size_t(i)] || list.displayLine(i) == displayLineOf(list.noteLine(i)));
    }
};

void checkRoundTrip(const QList<QString> &lines, TextEncoding encoding)
{
    const QByteArray written = encodeLines(lines, encoding, true);
    if (encoding == TextEncoding::Ansi && detectByteOrderMark(written, nullptr) > 0)
        return; // 8-bit text that starts like a mark cannot say it is not one
    const NoteFileContent back = parseNoteFile(written);
    check(back.encoding == encoding);
    check(back.lines == lines);
}

QString pickItem(FuzzedDataProvider &in)
{
    const int code = in.ConsumeIntegralInRange<int>(0, NoteCount - 1);
    return noteTable()[code].displayLine;
}

void edit(Lists &l, FuzzedDataProvider &in, int depth);

void runWalk(Lists &l, FuzzedDataProvider &in, int depth)
{
    const auto shift = in.ConsumeBool() ? PauseShift::Add : PauseShift::Subtract;
    auto step = in.ConsumeIntegral<std::int32_t>();
    const bool nested = depth < 2 && in.ConsumeBool();
    const QList<QString> before = l.list.noteLines();
    // The step may change between lines, as when the user sets a new one
    // while the walk runs; each line must take the step of its moment.
    std::vector<std::int32_t> taken;
    auto stepNow = [&] {
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0)
            step = in.ConsumeIntegral<std::int32_t>();
        taken.push_back(step);
        return step;
    };
    try {
        const WalkOutcome out = shiftAllPauses(l.list, shift, stepNow, [&] {
            if (nested && in.ConsumeIntegralInRange<int>(0, 3) == 0)
                edit(l, in, depth + 1);
        });
        check(out.linesDone <= before.size());
        if (!nested)
            check(out.ranToEnd && out.linesDone == before.size());
    } catch (const Error &) {
        // an invalid pause: the lines from there on stay as they were
    }
    check(!l.list.walkRunning() || depth > 0);
    if (nested)
        return;
    // Without nested edits: lines before the failing one shifted, the rest unchanged.
    qsizetype k = 0;
    for (; k < before.size(); ++k) {
        const QString &old = before[k];
        const qsizetype head = unitsOfChars(old, 3);
        const auto p = readInt(QStringView(old).sliced(head));
        if (!p)
            break;
        check(k < qsizetype(taken.size()));
        check(l.list.noteLine(k) == old.left(head) + QString::number(shiftedPause(*p, shift, taken[size_t(k)])));
    }
    for (; k < before.size(); ++k)
        check(l.list.noteLine(k) == before[k]);
}

void edit(Lists &l, FuzzedDataProvider &in, int depth)
{
    const qsizetype n = l.list.count();
    const auto k = in.ConsumeIntegralInRange<qsizetype>(-1, n);
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        try {
            applyChange(l.list, k, pickItem(in));
        } catch (const Error &) {
            check(k < 0 || k >= n);
        }
        break;
    case 1:
        try {
            deleteLine(l.list, k);
            l.exempt.erase(l.exempt.begin() + k);
        } catch (const Error &) {
            check(k < 0 || k >= n);
        }
        break;
    case 2:
        for (qsizetype i = 0; i < n; ++i)
            if (unitsOfChars(l.list.noteLine(i), 2) == unitsOfChars(l.list.noteLine(i), 1)) // under 2 characters
                l.exempt[size_t(i)] = true;
        resetAllPauses(l.list);
        break;
    case 3:
        runWalk(l, in, depth);
        break;
    case 4:
    {
        // Text a file in the list's encoding could hold on one line (the
        // recorder appends plain ASCII; other text reaches a list only by a file).
        const std::string raw = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<int>(0, 8));
        QString text = decodeText(QByteArrayView(raw.data(), qsizetype(raw.size())), *l.list.encoding());
        text.remove(QChar(u'\r')).remove(QChar(u'\n')).remove(QChar(u'\0'));
        l.list.append(text);
    }
        l.exempt.push_back(false);
        break;
    case 5:
        l.list.setPosition(k);
        break;
    case 6:
        l.list.clear();
        l.exempt.clear();
        break;
    default:
        l.list.endWalk();
        break;
    }
    l.verify();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const NoteFileContent content = parseNoteFile(bytes);
    for (const QString &line : content.lines)
        check(!line.contains(QChar(u'\r')) && !line.contains(QChar(u'\n')) && !line.contains(QChar(u'\0')));
    checkRoundTrip(content.lines, content.encoding);

    Lists l;
    l.list.assign(content.lines);
    l.list.setEncoding(content.encoding);
    l.exempt.assign(size_t(content.lines.size()), false);
    l.verify();

    FuzzedDataProvider in(data, size);
    const int edits = in.ConsumeIntegralInRange<int>(0, 8);
    for (int i = 0; i < edits && in.remaining_bytes() > 0; ++i)
        edit(l, in, 0);
    checkRoundTrip(l.list.noteLines(), *l.list.encoding());
    // The export is 8-bit: what it wrote is what it reads back as, bar
    // the characters the code page lacks.
    const QByteArray exported = encodeLines(l.list.displayLines(), TextEncoding::Ansi, false);
    check(exported.size() >= 2 * l.list.visibleCount());
    return 0;
}
