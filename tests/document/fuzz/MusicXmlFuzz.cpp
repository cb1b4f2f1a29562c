// Fuzzes the MusicXML reader with whole files, and the compressed container
// with bytes that begin as a zip file. Checked: nothing crashes, hangs or
// trips a sanitizer; a file either reads or ends in the reader's error; the
// notes come in time order at times of 0 or more with finite pitches; the
// fit to the pad keeps every note.
#include "document/MusicXml.h"
#include "base/Error.h"

#include <cmath>
#include <cstdlib>

using namespace sev;

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = QStringLiteral("f.musicxml");
    std::vector<WrittenNote> notes;
    try {
        if (bytes.startsWith("PK"))
            bytes = musicXmlOfMxl(bytes, path);
        notes = writtenNotesOfMusicXml(bytes, path);
    } catch (const Error &e) {
        check(e.kind() == ErrorKind::NotMusicXml && e.detail() == path && !e.reason().isEmpty());
        return 0;
    }
    std::int64_t previous = 0;
    for (const WrittenNote &n : notes) {
        check(n.ms >= previous && std::isfinite(n.pitch) && n.code == -1);
        previous = n.ms;
    }
    const PadFit fit = fitToPad(notes);
    check(fit.tune.total == int(notes.size()) && fit.tune.noteLines.size() == qsizetype(notes.size()));
    return 0;
}
