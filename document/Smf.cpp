#include "document/Smf.h"

#include <QCoreApplication>

#include <algorithm>

namespace sev::smf {

namespace {
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::Smf)
};
} // namespace

namespace {

constexpr std::uint32_t MaxDelta = 0x0FFFFFFF; // four bytes of seven bits

FormatError error(const QString &text) { return FormatError(text.toStdString()); }

// The bytes ran out inside an event: the track ends at the last whole event,
// as the common players read a cut-off file.
struct OutOfBytes {};

class Reader {
public:
    Reader(const QByteArray &bytes, qsizetype begin, qsizetype end)
        : m_data(reinterpret_cast<const std::uint8_t *>(bytes.constData())), m_pos(begin), m_end(end) {}

    bool atEnd() const { return m_pos >= m_end; }
    qsizetype left() const { return m_end - m_pos; }
    qsizetype pos() const { return m_pos; }

    std::uint8_t byte(const char *what)
    {
        if (m_pos >= m_end)
            throw error(QCoreApplication::translate("sev::Smf", "Dosya, %1 bitmeden sona eriyor.")
                            .arg(QCoreApplication::translate("sev::Smf", what)));
        return m_data[m_pos++];
    }
    // As byte(), but running out ends the track instead of the file.
    std::uint8_t eventByte()
    {
        if (m_pos >= m_end)
            throw OutOfBytes{};
        return m_data[m_pos++];
    }
    std::uint8_t peek() const { return m_data[m_pos]; }
    std::uint32_t u32(const char *what)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte(what);
        return v;
    }
    std::uint16_t u16(const char *what)
    {
        const std::uint16_t hi = byte(what);
        return std::uint16_t((hi << 8) | byte(what));
    }
    std::uint32_t vlq(const char *what)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = eventByte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        throw error(
            QCoreApplication::translate("sev::Smf", "%1 içindeki değişken uzunluklu bir sayı dört bayttan uzun.")
                .arg(QCoreApplication::translate("sev::Smf", what)));
    }
    QByteArray take(std::uint32_t length)
    {
        if (qint64(length) > qint64(left()))
            throw OutOfBytes{};
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(length));
        m_pos += qsizetype(length);
        return out;
    }
    void skip(qsizetype n) { m_pos += n; }

private:
    const std::uint8_t *m_data;
    qsizetype m_pos;
    qsizetype m_end;
};

void readEvents(Reader &r, int track, std::vector<Event> &out)
{
    std::int64_t tick = 0;
    std::uint8_t running = 0;
    while (!r.atEnd()) {
        tick += r.vlq(QT_TRANSLATE_NOOP("sev::Smf", "bir olayın zaman aralığı"));
        Event e;
        e.tick = tick;
        e.track = track;
        std::uint8_t status = r.eventByte();
        if (status & 0x80) {
            // the status byte itself
        } else if (running) {
            r.skip(-1); // running status: this byte is already the first data byte
            status = running;
        } else {
            throw error(Words::tr("Bir olayın durum baytının yerinde 0x%1 veri baytı duruyor.")
                            .arg(status, 2, 16, QLatin1Char('0')));
        }
        e.status = status;
        if (status < 0xF0) {
            const int kind = status & 0xF0;
            const int count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            for (int i = 0; i < count; ++i) {
                const std::uint8_t d = r.eventByte();
                if (d & 0x80)
                    throw error(Words::tr("Bir kanal iletisi 0x%1 durum baytıyla yarıda kesiliyor.")
                                    .arg(d, 2, 16, QLatin1Char('0')));
                (i == 0 ? e.data1 : e.data2) = d;
            }
            running = status;
        } else if (status == 0xFF) {
            e.metaType = r.eventByte();
            const std::uint32_t length = r.vlq(QT_TRANSLATE_NOOP("sev::Smf", "bir meta olayı"));
            e.data = r.take(length);
            const bool endOfTrack = e.metaType == 0x2F;
            out.push_back(std::move(e));
            if (endOfTrack)
                return; // whatever follows in the chunk is not part of the track
            continue;
        } else if (status == 0xF0 || status == 0xF7) {
            const std::uint32_t length = r.vlq(QT_TRANSLATE_NOOP("sev::Smf", "bir sisteme özel (SysEx) olay"));
            e.data = r.take(length);
            // Running status goes on after it: a data byte here can mean
            // nothing else, and some writers rely on it.
        } else {
            throw error(Words::tr("0x%1 durum baytı bir MIDI dosyasında bulunmaz.")
                            .arg(status, 2, 16, QLatin1Char('0')));
        }
        out.push_back(std::move(e));
    }
}

// Reads events from the reader's bytes until the end-of-track event or the
// end of the bytes; an event cut off by that end is left out.
void readTrack(Reader &r, int track, std::vector<Event> &out)
{
    try {
        readEvents(r, track, out);
    } catch (const OutOfBytes &) {
        // the track ends with its last whole event
    }
}

void putU32(QByteArray &b, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
}

void putVlq(QByteArray &b, std::uint32_t v)
{
    char tmp[4];
    int n = 0;
    tmp[n++] = char(v & 0x7F);
    while (v >>= 7)
        tmp[n++] = char(0x80 | (v & 0x7F));
    while (n)
        b.append(tmp[--n]);
}

} // namespace

File read(const QByteArray &bytes)
{
    Reader r(bytes, 0, bytes.size());
    if (bytes.size() < 4 || !bytes.startsWith("MThd"))
        throw error(Words::tr("Bu bir MIDI dosyası değil: bir MIDI başlığıyla başlamıyor."));
    r.skip(4);
    const std::uint32_t headerLength = r.u32(QT_TRANSLATE_NOOP("sev::Smf", "MIDI başlığı"));
    if (headerLength < 6)
        throw error(Words::tr("MIDI başlığı %1 bayt uzunluğunda; 6 olmalı.").arg(headerLength));
    if (qint64(headerLength) > qint64(r.left()))
        throw error(Words::tr("Dosya, MIDI başlığı bitmeden sona eriyor."));
    const qsizetype afterHeader = r.pos() + qsizetype(headerLength);

    File f;
    f.format = r.u16(QT_TRANSLATE_NOOP("sev::Smf", "MIDI başlığı"));
    const int declaredTracks = r.u16(QT_TRANSLATE_NOOP("sev::Smf", "MIDI başlığı"));
    const std::uint16_t division = r.u16(QT_TRANSLATE_NOOP("sev::Smf", "MIDI başlığı"));
    if (f.format > 2)
        throw error(Words::tr("%1 MIDI dosya türü bilinmiyor (0, 1 ve 2 vardır).").arg(f.format));
    if (division & 0x8000) {
        f.smpteFps = -int(std::int8_t(division >> 8));
        f.division = division & 0xFF;
        if ((f.smpteFps != 24 && f.smpteFps != 25 && f.smpteFps != 29 && f.smpteFps != 30) || f.division == 0)
            throw error(Words::tr("MIDI başlığındaki zaman kodu bölümü geçersiz."));
    } else {
        f.division = division;
        if (f.division == 0)
            throw error(Words::tr("MIDI başlığı dörtlük nota başına 0 tık veriyor."));
    }
    r.skip(afterHeader - r.pos());

    // The tracks the header declares, and nothing after them: files in use
    // carry stray bytes there. A header that declares none gets every track.
    while (r.left() >= 8 && (declaredTracks == 0 || f.trackCount < declaredTracks)) {
        const qsizetype at = r.pos();
        const bool isTrack = bytes.mid(at, 4) == "MTrk";
        r.skip(4);
        const std::uint32_t length = r.u32(QT_TRANSLATE_NOOP("sev::Smf", "bir bölüm başlığı"));
        const bool pastTheEnd = qint64(length) > qint64(r.left());
        if (pastTheEnd && !isTrack)
            break; // not a chunk: stray bytes
        // A track whose length runs past the file's end is read to its
        // end-of-track or to the file's end.
        const qsizetype end = pastTheEnd ? at + 8 + r.left() : r.pos() + qsizetype(length);
        if (isTrack) {
            Reader track(bytes, r.pos(), end);
            readTrack(track, f.trackCount++, f.events);
        }
        r.skip(end - r.pos()); // other chunks are skipped, as the format asks
    }
    if (f.trackCount == 0)
        throw error(declaredTracks ? Words::tr("Dosya, ilk izi başlamadan sona eriyor.")
                                   : Words::tr("MIDI dosyasında hiç iz yok."));
    return f;
}

QByteArray writeType0(int division, const std::vector<Event> &events)
{
    QByteArray track;
    std::int64_t previous = 0;
    for (const Event &e : events) {
        std::int64_t delta = e.tick - previous;
        previous = e.tick;
        while (delta > std::int64_t(MaxDelta)) {
            putVlq(track, MaxDelta);
            track.append("\xFF\x01\x00", 3); // an empty text event carries the time on
            delta -= MaxDelta;
        }
        putVlq(track, std::uint32_t(std::max<std::int64_t>(0, delta)));
        track.append(char(e.status));
        if (e.status < 0xF0) {
            track.append(char(e.data1));
            if (e.kind() != 0xC0 && e.kind() != 0xD0)
                track.append(char(e.data2));
        } else {
            if (e.status == 0xFF)
                track.append(char(e.metaType));
            putVlq(track, std::uint32_t(e.data.size()));
            track.append(e.data);
        }
    }
    QByteArray out("MThd", 4);
    putU32(out, 6);
    out.append("\x00\x00\x00\x01", 4); // type 0, one track
    out.append(char((division >> 8) & 0x7F));
    out.append(char(division & 0xFF));
    out.append("MTrk", 4);
    putU32(out, std::uint32_t(track.size()));
    out.append(track);
    return out;
}

std::vector<std::int64_t> eventMilliseconds(const File &file)
{
    std::vector<std::int64_t> ms(file.events.size());
    const auto rounded = [](__int128 num, __int128 den) { return std::int64_t((num + den / 2) / den); };
    if (file.smpteFps != 0) {
        // 29 frames per second stands for the 29.97 of colour television.
        const __int128 fpsNum = file.smpteFps == 29 ? 30000 : file.smpteFps;
        const __int128 fpsDen = file.smpteFps == 29 ? 1001 : 1;
        for (std::size_t i = 0; i < ms.size(); ++i)
            ms[i] = rounded(__int128(file.events[i].tick) * 1000 * fpsDen, fpsNum * file.division);
        return ms;
    }

    // The tempo map: every tempo event of every track, in tick order; until
    // the first, 120 quarter notes per minute.
    struct Tempo { std::int64_t tick; std::int64_t usPerQuarter; __int128 start; };
    std::vector<Tempo> map{{0, 500000, 0}};
    std::vector<const Event *> changes;
    for (const Event &e : file.events)
        if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3)
            changes.push_back(&e);
    std::stable_sort(changes.begin(), changes.end(), [](const Event *a, const Event *b) { return a->tick < b->tick; });
    for (const Event *e : changes) {
        const auto *d = reinterpret_cast<const std::uint8_t *>(e->data.constData());
        const std::int64_t us = (std::int64_t(d[0]) << 16) | (d[1] << 8) | d[2];
        const Tempo &last = map.back();
        // start: microseconds × division at the change
        const __int128 start = last.start + __int128(e->tick - last.tick) * last.usPerQuarter;
        if (e->tick == last.tick)
            map.back().usPerQuarter = us; // the later of two changes at one tick holds
        else
            map.push_back(Tempo{e->tick, us, start});
    }
    for (std::size_t i = 0; i < ms.size(); ++i) {
        const std::int64_t tick = file.events[i].tick;
        auto it = std::upper_bound(map.begin(), map.end(), tick, [](std::int64_t t, const Tempo &m) { return t < m.tick; });
        const Tempo &m = *(it - 1);
        const __int128 num = m.start + __int128(tick - m.tick) * m.usPerQuarter;
        ms[i] = rounded(num, __int128(file.division) * 1000);
    }
    return ms;
}

} // namespace sev::smf
