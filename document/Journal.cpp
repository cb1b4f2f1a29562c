/*
 * Keeps a journal of the note list: an eight-byte mark followed by framed records, each a
 * little-endian payload length, a checksum of the payload, and the payload itself, whose first
 * byte is its Type. DocumentJournal listens to the list and serves as the EditHistory's log,
 * turning each change into a record through Out and passing it to the JournalWriter. Once the file
 * grows well past its last snapshot, it is rewritten as the mark plus one fresh snapshot.
 * replayJournal reads such bytes back through In and apply into a RecoveredWork, stopping at the
 * first frame that fails a check; restore then loads that work into the live list.
 */
#include "document/Journal.h"

#include "base/Error.h"
#include "document/JournalWriter.h"
#include "document/NoteEdits.h"
#include "document/PauseColumn.h"

#include <array>
#include <limits>

namespace sev {

namespace {

// The eight bytes every journal must begin with; replayJournal treats input without them as
// unreadable.
constexpr char kMark[8] = {'S', 'E', 'V', 'J', 'R', 'N', 'L', '1'};
// No record is larger than this; a length above it is damage.
constexpr std::uint32_t kMaxPayload = std::uint32_t(1) << 30;

// These values are stored as each payload's first byte, so their order must stay fixed for
// existing journals to replay. A 0, or any value past the last, falls to apply's default and ends
// the replay.
enum class Type : std::uint8_t {
    Snapshot = 1,
    Appended,
    LineSet,
    LineRemoved,
    LineInserted,
    TailRemoved,
    LinesAppended,
    PausesShifted,
    PausesReset,
    PausesRestored,
    LinesReplaced,
    Selection,
    Modified,
    Marks,
    FileOpened,
    FileSaved,
};

// CRC-32 of the bytes, computed with a 256-entry table that is built once on the first call and
// then used one byte per step.
std::uint32_t crc32(const char *data, std::size_t n)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ std::uint8_t(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- writing

class Out {
public:
    // Eight zero bytes are reserved for the frame header and are followed by the type byte, so the
    // payload that done() measures begins with the type.
    explicit Out(Type type)
    {
        m_b.append(8, '\0'); // length and checksum, filled in by done()
        m_b.append(char(type));
    }
    Out &u8(std::uint8_t v)
    {
        m_b.append(char(v));
        return *this;
    }
    // Base-128 encoding, low bits first: seven bits per byte, with the high bit set while more
    // bytes follow. 300 becomes 0xAC 0x02; any value below 128 takes a single byte.
    Out &uvar(std::uint64_t v)
    {
        while (v >= 0x80) {
            m_b.append(char(0x80 | (v & 0x7F)));
            v >>= 7;
        }
        m_b.append(char(v));
        return *this;
    }
    // Signed numbers (-1 for "none") zig-zagged.
    Out &svar(std::int64_t v) { return uvar((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    // Zig-zag maps 0, -1, 1, -2 to 0, 1, 2, 3, so a -1 meaning "none" takes one byte. In::i32
    // checks the 32-bit range when reading.
    Out &i32(std::int32_t v) { return svar(v); }
    // A line as its UTF-16 units: one byte each when all are below 256,
    // else two (little endian). Unpaired surrogates stay as they are.
    Out &str(const QString &s)
    {
        const qsizetype n = s.size();
        const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
        bool narrow = true;
        for (qsizetype i = 0; i < n && narrow; ++i)
            narrow = u[i] < 0x100;
        // The head is the unit count shifted left by one, with the low bit set for two-byte units.
        // "abc" writes 6 and then three bytes; a single unit at 256 or above makes every unit of
        // the line take two bytes.
        uvar((std::uint64_t(n) << 1) | (narrow ? 0 : 1));
        if (narrow) {
            for (qsizetype i = 0; i < n; ++i)
                m_b.append(char(u[i]));
        } else {
            for (qsizetype i = 0; i < n; ++i) {
                m_b.append(char(u[i] & 0xFF));
                m_b.append(char(u[i] >> 8));
            }
        }
        return *this;
    }
    // A display line: most are the one the note line gives, and say so in one byte.
    Out &display(const QString &noteLine, const QString &displayLine)
    {
        // When reading, a 0 means displayLineOf is called again on the decoded note line, so
        // writing and reading must give the same result for the same note line.
        if (displayLine == displayLineOf(noteLine))
            return u8(0);
        u8(1);
        return str(displayLine);
    }
    void reserve(qsizetype n) { m_b.reserve(n); }
    QByteArray done()
    {
        // The length counts only the payload, type byte included, and the checksum covers those
        // same bytes. Both are stored little-endian in the first eight bytes. The buffer is moved
        // out, so each Out yields one record.
        const std::uint32_t len = std::uint32_t(m_b.size() - 8);
        const std::uint32_t sum = crc32(m_b.constData() + 8, std::size_t(len));
        for (int i = 0; i < 4; ++i) {
            m_b[i] = char((len >> (8 * i)) & 0xFF);
            m_b[4 + i] = char((sum >> (8 * i)) & 0xFF);
        }
        return std::move(m_b);
    }
    // (frameJournalRecord below frames a payload the same way.)

private:
    QByteArray m_b;
};

// ---------------------------------------------------------------- reading

// A bad field marks the reader failed; every later read gives zero.
class In {
public:
    In(const char *p, std::size_t n) : m_p(p), m_end(p + n) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_p == m_end; }
    std::size_t left() const { return std::size_t(m_end - m_p); }
    // Jumping to the end makes atEnd true and every later read return zero or empty, so callers
    // can check ok() once after a group of reads.
    void fail() { m_ok = false; m_p = m_end; }

    std::uint8_t u8()
    {
        if (m_p == m_end) {
            fail();
            return 0;
        }
        return std::uint8_t(*m_p++);
    }
    std::uint64_t uvar()
    {
        std::uint64_t v = 0;
        // At most ten bytes are read (shifts 0 through 63). Running out of bytes, or still seeing
        // a continuation bit after the tenth, fails.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            if (!m_ok)
                return 0;
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        fail();
        return 0;
    }
    std::int64_t svar()
    {
        const std::uint64_t u = uvar();
        // Reverses the zig-zag: 1 gives -1, 2 gives 1, 3 gives -2.
        return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
    }
    qsizetype index()
    {
        const std::int64_t v = svar();
        // Only -1 and values up to a quarter of qsizetype's maximum are accepted; anything else
        // fails and returns -1.
        if (v < -1 || v > std::int64_t(std::numeric_limits<qsizetype>::max() / 4)) {
            fail();
            return -1;
        }
        return qsizetype(v);
    }
    std::int32_t i32()
    {
        const std::int64_t v = svar();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            fail();
            return 0;
        }
        return std::int32_t(v);
    }
    // A count of things that take at least one byte each.
    qsizetype count()
    {
        const std::uint64_t n = uvar();
        // Each counted item needs at least one byte, so a count larger than the bytes left fails
        // before any caller reserves room. A damaged count of a billion inside a 100-byte payload
        // stops here.
        if (n > left()) {
            fail();
            return 0;
        }
        return qsizetype(n);
    }
    QString str()
    {
        const std::uint64_t head = uvar();
        const std::uint64_t n = head >> 1;
        const bool wide = head & 1;
        // This also catches a failed head. n units must fit in the bytes left, at two bytes each
        // when wide.
        if (!m_ok || n > left() / (wide ? 2 : 1)) {
            fail();
            return {};
        }
        // Fills the string directly with UTF-16 units, each either two little-endian bytes or one
        // byte widened, matching Out::str.
        QString s(qsizetype(n), Qt::Uninitialized);
        char16_t *u = reinterpret_cast<char16_t *>(s.data());
        for (std::uint64_t i = 0; i < n; ++i) {
            if (wide) {
                u[i] = char16_t(std::uint8_t(m_p[0]) | (std::uint8_t(m_p[1]) << 8));
                m_p += 2;
            } else {
                u[i] = char16_t(std::uint8_t(*m_p++));
            }
        }
        return s;
    }
    QString display(const QString &noteLine)
    {
        // Any kind byte other than 0 or 1 fails; str then reads nothing and returns an empty
        // string.
        const std::uint8_t kind = u8();
        if (kind == 0)
            return displayLineOf(noteLine);
        if (kind != 1)
            fail();
        return str();
    }

private:
    const char *m_p;
    const char *m_end;
    bool m_ok = true;
};

// Applies one record's payload; false when it does not make sense (then the
// journal is damaged from here on).
bool apply(RecoveredWork &w, In &in)
{
    NoteList &list = *w.list;
    // A failed read or an unknown type byte reaches the default branch and returns false.
    const auto type = Type(in.u8());
    switch (type) {
    case Type::Snapshot: {
        // Bit 0 of the flags is the modified state and bit 1 says an encoding was remembered. The
        // encoding byte holds the raw value and is used only when bit 1 is set.
        const std::uint8_t flags = in.u8();
        const std::uint8_t encoding = in.u8();
        const qsizetype selection = in.index();
        const qsizetype position = in.index();
        const qsizetype markStart = in.index();
        const qsizetype markEnd = in.index();
        QString fileName = in.str();
        const qsizetype n = in.count();
        QList<QString> notes, display;
        notes.reserve(n);
        display.reserve(n);
        for (qsizetype k = 0; k < n && in.ok(); ++k) {
            notes.append(in.str());
            display.append(in.display(notes.back()));
        }
        // The list is not touched until the whole snapshot has been read and the encoding is in
        // range, so a damaged snapshot leaves `w` as the earlier records left it.
        if (!in.ok() || encoding > std::uint8_t(TextEncoding::Utf16BE))
            return false;
        list.assign(std::move(notes), std::move(display));
        if (flags & 2)
            list.setEncoding(TextEncoding(encoding));
        list.setMarks({markStart, markEnd});
        list.setPosition(position);
        w.selection = selection;
        w.fileName = std::move(fileName);
        w.modified = flags & 1;
        break;
    }
    case Type::Appended: {
        QString note = in.str();
        QString display = in.display(note);
        if (!in.ok())
            return false;
        list.append(note, display);
        break;
    }
    case Type::LineSet:
    case Type::LineInserted: {
        // LineSet and LineInserted share one layout: an index, the note line, then its display
        // line.
        const qsizetype k = in.index();
        QString note = in.str();
        QString display = in.display(note);
        if (!in.ok())
            return false;
        if (type == Type::LineSet) {
            list.setDisplayLine(k, display);
            list.setNoteLine(k, note);
        } else {
            list.insertAt(k, note, display);
        }
        break;
    }
    case Type::LineRemoved: {
        const qsizetype k = in.index();
        if (!in.ok())
            return false;
        // An index the list cannot take may throw; replayJournal catches the exception and ends
        // the replay at this record.
        list.removeAt(k);
        break;
    }
    case Type::TailRemoved: {
        const qsizetype first = in.index();
        if (!in.ok())
            return false;
        list.removeTail(first);
        break;
    }
    case Type::LinesAppended: {
        const qsizetype n = in.count();
        QList<QString> notes, display;
        for (qsizetype k = 0; k < n && in.ok(); ++k) {
            notes.append(in.str());
            display.append(in.display(notes.back()));
        }
        if (!in.ok())
            return false;
        list.appendLines(notes, display);
        break;
    }
    case Type::PausesShifted: {
        const std::uint8_t shift = in.u8();
        const qsizetype lines = in.index();
        const qsizetype runs = in.count();
        StepRuns amounts;
        qsizetype last = -1;
        // Runs must arrive with strictly rising line indices; a repeated or lower index ends the
        // replay. A shift byte of 0 means Add and 1 means Subtract.
        for (qsizetype r = 0; r < runs && in.ok(); ++r) {
            const qsizetype k = in.index();
            const std::int32_t step = in.i32();
            if (k <= last)
                return false;
            last = k;
            amounts.add(k, step);
        }
        // A walk said to cover more lines than the list holds is rejected before any pause
        // changes.
        if (!in.ok() || shift > 1 || lines > list.count())
            return false;
        shiftPausesAsTaken(list, shift ? PauseShift::Subtract : PauseShift::Add, lines, amounts);
        break;
    }
    case Type::PausesReset:
        // This record has no fields; the atEnd check after the switch rejects any bytes that
        // follow the type.
        resetAllPauses(list);
        break;
    case Type::PausesRestored: {
        const qsizetype n = in.count();
        PauseColumn column;
        column.reserve(n);
        // First comes each line's old pause, then the lines kept whole, each with an index below n
        // and strictly rising.
        for (qsizetype k = 0; k < n && in.ok(); ++k)
            column.addPause(in.i32());
        const qsizetype whole = in.count();
        qsizetype last = -1;
        for (qsizetype i = 0; i < whole && in.ok(); ++i) {
            const qsizetype k = in.index();
            QString line = in.str();
            if (k <= last || k >= n)
                return false;
            last = k;
            column.addWholeLine(k, line);
        }
        // A column longer than the list is rejected before restore touches anything.
        if (!in.ok() || n > list.count())
            return false;
        column.restore(list);
        break;
    }
    case Type::LinesReplaced: {
        const qsizetype n = in.count();
        QList<QString> notes;
        for (qsizetype k = 0; k < n && in.ok(); ++k)
            notes.append(in.str());
        if (!in.ok())
            return false;
        replaceDifferingLines(list, notes);
        break;
    }
    case Type::Selection: {
        const qsizetype selection = in.index();
        const qsizetype position = in.index();
        if (!in.ok())
            return false;
        w.selection = selection;
        list.setPosition(position);
        break;
    }
    case Type::Modified:
        // Any nonzero byte counts as modified.
        w.modified = in.u8() != 0;
        break;
    case Type::Marks: {
        const qsizetype start = in.index();
        const qsizetype end = in.index();
        if (!in.ok())
            return false;
        list.setMarks({start, end});
        break;
    }
    case Type::FileOpened:
    case Type::FileSaved: {
        const std::uint8_t encoding = in.u8();
        QString fileName = in.str();
        // Here the encoding byte is offset by one, with 0 meaning none (the form encodingByte
        // writes), so values up to one past Utf16BE are allowed. A 0 leaves the list's encoding as
        // it is.
        if (!in.ok() || encoding > std::uint8_t(TextEncoding::Utf16BE) + 1)
            return false;
        if (encoding > 0)
            list.setEncoding(TextEncoding(encoding - 1));
        w.fileName = std::move(fileName);
        // Only a save clears the modified state; an open keeps whatever earlier records set.
        if (type == Type::FileSaved)
            w.modified = false;
        break;
    }
    default:
        return false;
    }
    // A record says exactly what it holds: bytes left over are damage.
    return in.ok() && in.atEnd();
}

// The list's encoding as one byte, 0 for none remembered.
std::uint8_t encodingByte(const NoteList &list)
{
    // Adding one lets 0 mean no encoding, the form that FileOpened and FileSaved records use.
    return list.encoding() ? std::uint8_t(int(*list.encoding()) + 1) : 0;
}

} // namespace

QByteArray journalFileMark()
{
    return QByteArray(kMark, sizeof kMark);
}

// Uses the same framing as Out::done for a payload built elsewhere. apply reads the payload's
// first byte as its Type.
QByteArray frameJournalRecord(QByteArrayView payload)
{
    QByteArray b(8, '\0');
    b.append(payload);
    const std::uint32_t len = std::uint32_t(payload.size());
    const std::uint32_t sum = crc32(payload.data(), std::size_t(payload.size()));
    for (int i = 0; i < 4; ++i) {
        b[i] = char((len >> (8 * i)) & 0xFF);
        b[4 + i] = char((sum >> (8 * i)) & 0xFF);
    }
    return b;
}

RecoveredWork replayJournal(QByteArrayView bytes)
{
    RecoveredWork w;
    const char *p = bytes.data();
    std::size_t left = std::size_t(bytes.size());
    // Without the mark, the whole input counts as lost and `readable` stays false.
    if (left < sizeof kMark || QByteArrayView(p, sizeof kMark) != QByteArrayView(kMark, sizeof kMark)) {
        w.lostBytes = qsizetype(left);
        return w;
    }
    w.readable = true;
    p += sizeof kMark;
    left -= sizeof kMark;
    while (left > 0) {
        // Fewer than eight bytes cannot hold a header, so they are counted as lost.
        if (left < 8)
            break;
        std::uint32_t len = 0, sum = 0;
        for (int i = 0; i < 4; ++i) {
            len |= std::uint32_t(std::uint8_t(p[i])) << (8 * i);
            sum |= std::uint32_t(std::uint8_t(p[4 + i])) << (8 * i);
        }
        // A zero length (no type byte), a length over the limit or past the end, or a checksum
        // mismatch ends the replay. Everything from this frame on is lost, including any good
        // frames after it. The subtraction cannot wrap, since at least eight bytes remain at this
        // point.
        if (len == 0 || len > kMaxPayload || len > left - 8 || crc32(p + 8, len) != sum)
            break;
        In in(p + 8, len);
        bool ok = false;
        // The list may throw on an index or pause it cannot take; that counts as damage at this
        // record.
        try {
            ok = apply(w, in);
        } catch (const std::exception &) {
            ok = false; // an index or a pause the lists cannot take
        }
        if (!ok)
            break;
        ++w.records;
        p += 8 + len;
        left -= 8 + len;
    }
    // lostBytes counts everything from the first frame that was not applied; `records` counts the
    // frames that were.
    w.lostBytes = qsizetype(left);
    return w;
}

// ------------------------------------------------------------ DocumentJournal

DocumentJournal::DocumentJournal(NoteList &list, EditHistory &history, std::unique_ptr<JournalWriter> writer)
    : m_list(list), m_history(history), m_writer(std::move(writer))
{
    // The byte count starts at the mark's size. The journal registers with the list and the
    // history first, then appends its first snapshot instead of rewriting the file.
    m_bytes = journalFileMark().size();
    m_list.addListener(this);
    m_history.setLog(this);
    m_attached = true;
    writeSnapshot(false);
}

DocumentJournal::~DocumentJournal()
{
    if (!m_attached)
        return;
    m_history.setLog(nullptr);
    m_list.removeListener(this);
}

QString DocumentJournal::path() const
{
    return m_writer ? m_writer->path() : QString();
}

void DocumentJournal::put(QByteArray record)
{
    // Once discard has dropped the writer, or while restore runs, records are thrown away and the
    // byte count does not grow.
    if (!m_writer || m_restoring)
        return;
    m_bytes += record.size();
    m_writer->append(std::move(record));
    // A rewrite becomes due once the file is larger than both m_rewriteBytes and twice the last
    // snapshot. With a 5000-byte snapshot and a smaller m_rewriteBytes, byte 10001 sets the flag.
    if (m_bytes > std::max(m_rewriteBytes, 2 * m_snapshotBytes))
        m_rewriteDue = true;
    // A walk half way through has changed lines the journal has not been
    // told of yet: the snapshot waits until it is over.
    if (m_rewriteDue && !m_history.walkOpen())
        writeSnapshot(true);
}

QByteArray DocumentJournal::snapshotRecord() const
{
    // Bit 0 records unsaved changes and bit 1 records that an encoding is remembered, matching
    // apply's Snapshot case.
    const std::uint8_t flags = std::uint8_t((m_history.isModified() ? 1 : 0) | (m_list.encoding() ? 2 : 0));
    Out out(Type::Snapshot);
    // A rough reserve of eight bytes per line.
    out.reserve(64 + m_list.count() * 8);
    // The field order must match apply's Snapshot case: flags, raw encoding, selection, position,
    // the marks' start and end, file name, line count, then each note line with its display line.
    out.u8(flags)
        .u8(m_list.encoding() ? std::uint8_t(*m_list.encoding()) : 0)
        .svar(m_selection)
        .svar(m_list.position())
        .svar(m_list.marks().start)
        .svar(m_list.marks().end)
        .str(m_fileName)
        .uvar(std::uint64_t(m_list.count()));
    for (qsizetype k = 0; k < m_list.count(); ++k)
        out.str(m_list.noteLine(k)).display(m_list.noteLine(k), m_list.displayLine(k));
    return out.done();
}

void DocumentJournal::writeSnapshot(bool wholeFile)
{
    if (!m_writer)
        return;
    // Cleared first, so put does not ask again until the file outgrows the limit set by this new
    // snapshot's size.
    m_rewriteDue = false;
    QByteArray record = snapshotRecord();
    m_snapshotBytes = record.size();
    ++m_snapshots;
    // A whole-file write replaces everything with the mark plus this snapshot, and the byte count
    // restarts from that size; otherwise the snapshot is appended.
    if (wholeFile) {
        QByteArray file = journalFileMark();
        file.append(record);
        m_bytes = file.size();
        m_writer->replaceWith(std::move(file));
    } else {
        m_bytes += record.size();
        m_writer->append(std::move(record));
    }
}

void DocumentJournal::fileOpened(const QString &fileName)
{
    m_fileName = fileName;
    put(Out(Type::FileOpened).u8(encodingByte(m_list)).str(fileName).done());
    changed();
}

void DocumentJournal::fileSaved(const QString &fileName)
{
    m_fileName = fileName;
    // The history is told first, so any snapshot this put triggers already records the list as
    // unmodified.
    m_history.markSaved();
    put(Out(Type::FileSaved).u8(encodingByte(m_list)).str(fileName).done());
    changed();
}

void DocumentJournal::selectionChanged(qsizetype row)
{
    // The same row again writes nothing, which keeps repeated notifications out of the journal.
    if (row == m_selection)
        return;
    m_selection = row;
    put(Out(Type::Selection).svar(row).svar(m_list.position()).done());
}

void DocumentJournal::restore(const RecoveredWork &work)
{
    const NoteList &from = *work.list;
    {
        // The reset and the marks below are told as one snapshot.
        m_restoring = true;
        // While m_restoring is set, both put and listReset return early, so the reset and the
        // settings below produce no records of their own.
        m_list.assign(from.noteLines(), from.displayLines());
        if (from.encoding())
            m_list.setEncoding(*from.encoding());
        m_list.setMarks(from.marks());
        m_list.setPosition(from.position());
        m_restoring = false;
    }
    m_selection = work.selection;
    m_fileName = work.fileName;
    // Only ever sets the modified state; a recovery without changes leaves the history as it is.
    if (work.modified)
        m_history.markModified();
    // One whole-file snapshot then records the restored state in place of the old journal's
    // records.
    writeSnapshot(true);
    changed();
}

void DocumentJournal::flush()
{
    if (m_writer)
        m_writer->flush();
}

void DocumentJournal::discard()
{
    if (!m_writer)
        return;
    m_writer->removeFiles();
    // After the writer is dropped, put, writeSnapshot and flush all do nothing.
    m_writer.reset();
}

void DocumentJournal::listReset()
{
    // New and Open: the whole list is new, and nothing follows the file
    // name it had.
    if (m_restoring)
        return;
    // The old file name and selection do not belong to the new list, so they are cleared before
    // the file is rewritten as a single snapshot.
    m_fileName.clear();
    m_selection = -1;
    writeSnapshot(true);
    changed();
}

void DocumentJournal::marksChanged()
{
    put(Out(Type::Marks).svar(m_list.marks().start).svar(m_list.marks().end).done());
}

void DocumentJournal::appended(const QString &noteLine, const QString &displayLine)
{
    put(Out(Type::Appended).str(noteLine).display(noteLine, displayLine).done());
}

void DocumentJournal::lineSet(qsizetype k, const QString &noteLine, const QString &displayLine)
{
    put(Out(Type::LineSet).svar(k).str(noteLine).display(noteLine, displayLine).done());
}

void DocumentJournal::lineRemoved(qsizetype k)
{
    put(Out(Type::LineRemoved).svar(k).done());
}

void DocumentJournal::lineInserted(qsizetype k, const QString &noteLine, const QString &displayLine)
{
    put(Out(Type::LineInserted).svar(k).str(noteLine).display(noteLine, displayLine).done());
}

void DocumentJournal::tailRemoved(qsizetype first)
{
    put(Out(Type::TailRemoved).svar(first).done());
}

void DocumentJournal::linesAppended(const QList<QString> &noteLines, const QList<QString> &displayLines)
{
    // Only as many lines as both lists hold are written.
    const qsizetype n = std::min(noteLines.size(), displayLines.size());
    Out out(Type::LinesAppended);
    out.uvar(std::uint64_t(n));
    for (qsizetype k = 0; k < n; ++k)
        out.str(noteLines[k]).display(noteLines[k], displayLines[k]);
    put(out.done());
}

void DocumentJournal::pausesShifted(PauseShift shift, qsizetype lines, const StepRuns &amounts)
{
    Out out(Type::PausesShifted);
    // Writes the shift byte, line count and run count, then each run's first line and step, in the
    // order apply reads them and checks for rising indices.
    out.u8(shift == PauseShift::Subtract ? 1 : 0).svar(lines).uvar(amounts.runs().size());
    for (const auto &[k, step] : amounts.runs())
        out.svar(k).i32(step);
    put(out.done());
}

void DocumentJournal::pausesReset()
{
    put(Out(Type::PausesReset).done());
}

void DocumentJournal::pausesRestored(const PauseColumn &column)
{
    Out out(Type::PausesRestored);
    // The reserve assumes about three bytes per pause.
    out.reserve(qsizetype(column.pauses().size()) * 3 + 16);
    out.uvar(column.pauses().size());
    for (std::int32_t p : column.pauses())
        out.i32(p);
    out.uvar(column.wholeLines().size());
    for (const auto &[k, line] : column.wholeLines())
        out.svar(k).str(line);
    put(out.done());
}

void DocumentJournal::linesReplaced(const QList<QString> &noteLines)
{
    Out out(Type::LinesReplaced);
    out.uvar(std::uint64_t(noteLines.size()));
    for (const QString &line : noteLines)
        out.str(line);
    put(out.done());
}

void DocumentJournal::selectionSet(qsizetype selection, qsizetype position)
{
    // Remembered so that a later selectionChanged to the same row writes nothing more.
    m_selection = selection;
    put(Out(Type::Selection).svar(selection).svar(position).done());
}

void DocumentJournal::modifiedChanged(bool modified)
{
    // changed() follows, so anything watching the journal learns the modified state moved.
    put(Out(Type::Modified).u8(modified ? 1 : 0).done());
    changed();
}

} // namespace sev
