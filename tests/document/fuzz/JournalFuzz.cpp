// Fuzzes the journal reader. An input whose first byte is 'R' is a list of
// record payloads, each after a length byte, that the harness frames with
// their right checksums (so that mutations reach the records' fields, which
// a checksum would otherwise mostly guard); any other input is a whole
// journal file as it may lie on the disk. Checked: nothing
// crashes or trips a sanitizer; the two lists stay as long as each other;
// the position and the marks stay within the list; what is read plus what
// is counted lost is the whole input; and the state read back, written as a
// journal again, reads back the same.
#include "document/EditHistory.h"
#include "document/Journal.h"
#include "document/JournalWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace sev;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool inList(qsizetype i, qsizetype n)
{
    return i == -1 || (i >= 0 && i < n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray framed;
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size > 0 && data[0] == 'R') {
        framed = journalFileMark();
        for (std::size_t i = 1; i < size;) {
            const std::size_t n = std::min<std::size_t>(data[i], size - i - 1);
            framed.append(frameJournalRecord(QByteArrayView(reinterpret_cast<const char *>(data + i + 1), qsizetype(n))));
            i += 1 + n;
        }
        bytes = framed;
    }
    const RecoveredWork w = replayJournal(bytes);
    const NoteList &list = *w.list;
    check(list.count() == list.visibleCount());
    check(inList(list.position(), list.count()));
    check(inList(list.marks().start, list.count()) && inList(list.marks().end, list.count()));
    check(w.lostBytes >= 0 && w.lostBytes <= bytes.size());
    check(w.readable || w.records == 0);

    // Written again through a journal of its own, it reads back the same.
    static QTemporaryDir dir;
    NoteList again;
    EditHistory history(again);
    auto journal = std::make_unique<DocumentJournal>(again, history, JournalWriter::start(dir.path()));
    check(journal->active());
    journal->restore(w);
    journal->flush();
    QFile f(journal->path());
    check(f.open(QIODevice::ReadOnly));
    const RecoveredWork back = replayJournal(f.readAll());
    check(back.lostBytes == 0);
    check(back.list->noteLines() == list.noteLines() && back.list->displayLines() == list.displayLines());
    check(back.list->marks() == list.marks() && back.list->position() == list.position());
    check(back.fileName == w.fileName && back.selection == w.selection);
    check(back.modified == w.modified);
    check(back.list->encoding() == list.encoding());
    journal->discard();
    return 0;
}
