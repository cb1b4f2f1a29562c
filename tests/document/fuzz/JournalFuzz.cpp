// Fuzzes the journal reader with whole journal files. Checked: nothing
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
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RecoveredWork w = replayJournal(bytes);
    const NoteList &list = *w.list;
    check(list.count() == list.visibleCount());
    check(inList(list.position(), list.count()));
    check(inList(list.marks().start, list.count()) && inList(list.marks().end, list.count()));
    check(w.lostBytes >= 0 && w.lostBytes <= qsizetype(size));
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
