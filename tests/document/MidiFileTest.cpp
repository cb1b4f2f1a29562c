// MIDI files of note lists, byte for byte, and MIDI files of other programs
// read back into note lines.
#include "document/MidiFile.h"
#include "music/NoteTable.h"
#include "document/NoteFile.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sev;
using sevtest::errorOf;

namespace {

// "4D 54 ..." -> bytes; blanks are ignored.
QByteArray hx(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

QByteArray be32(quint32 v)
{
    QByteArray b;
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xFF));
    return b;
}

QByteArray header(int format, int tracks, const char *division)
{
    return QByteArray("MThd") + be32(6) + char(0) + char(format) + char(0) + char(tracks) + hx(division);
}

QByteArray track(const QByteArray &body) { return QByteArray("MTrk") + be32(quint32(body.size())) + body; }

// A track of events at absolute ticks, e.g. {{0, "90 3C 64"}, {12, "80 3C 00"}},
// ended by an end-of-track.
QByteArray timedTrack(std::initializer_list<std::pair<int, const char *>> events)
{
    QByteArray body;
    int previous = 0;
    const auto vlq = [&](quint32 v) {
        QByteArray b(1, char(v & 0x7F));
        while (v >>= 7)
            b.prepend(char(0x80 | (v & 0x7F)));
        body += b;
    };
    for (const auto &[tick, bytes] : events) {
        vlq(quint32(tick - previous));
        previous = tick;
        body += hx(bytes);
    }
    body += hx("00 FF 2F 00");
    return track(body);
}

QList<QString> lines(std::initializer_list<const char *> items)
{
    QList<QString> out;
    for (const char *s : items)
        out.append(QString::fromLatin1(s));
    return out;
}

} // namespace

TEST(MidiExport, SmallListIsWrittenAsTheFormatSays)
{
    const QByteArray bitis = QStringLiteral("BİTİŞ").toUtf8();
    ASSERT_EQ(bitis.size(), 8);
    const QByteArray expected = header(0, 1, "01F4") // type 0, one track, 500 ticks per quarter
        + track(hx("00 FF 03 04") + "tune"            // track name
                + hx("00 FF 51 03 07A120")            // 500000 us per quarter: one tick is one ms
                + hx("00 C0 68")                      // Sitar
                + hx("00 90 30 64")                   // DO-K at 0 ms (key 48)
                + hx("78 80 30 00 00 90 39 64")       // 120 ms: DO-K ends, LA (key 57) starts
                + hx("07 80 39 00")                   // 7 ms later LA ends,
                + hx("00 FF 06 08") + bitis           // the marker names the next note
                + hx("00 90 30 64")                   // BİTİŞ on its Do
                + hx("93 65 80 30 00")                // rings 2533 ms, the length of its sound
                + hx("00 FF 2F 00"));
    EXPECT_EQ(midiFileOf(lines({"00=0", "05=120", "13=7"}), QStringLiteral("tune")).toHex(' '), expected.toHex(' '));
}

TEST(MidiExport, PlaybackRulesForLinesAndTheLeadIn)
{
    // A code outside the table is skipped and adds no time; a negative pause
    // waits nothing; the first pause is the time before the first note.
    const QByteArray bytes = midiFileOf(lines({"02=250", "14=100", "-1=5", "03=-7", "04=10"}), QStringLiteral("x"));
    const MidiNotes back = noteLinesOfMidi(bytes, QStringLiteral("x.mid"));
    EXPECT_EQ(back.noteLines, lines({"02=250", "03=0", "04=10"}));

    EXPECT_EQ(errorOf([] { midiFileOf(lines({"00=0", "7=12"}), QStringLiteral("x")); }),
              QStringLiteral("'7=' geçerli bir tamsayı değeri değil"));
}

TEST(MidiExport, RoundTripKeepsCodesAndPauses)
{
    QList<QString> list;
    const int pauses[] = {0, 1, 0, 499, 2147483647, 300000000, 7, 1000, 0, 13, 60000, 2, 1, 250, 3, 0};
    for (int i = 0; i < 16; ++i)
        list.append(codeText(i % NoteCount) + QLatin1Char('=') + QString::number(pauses[i]));
    list.append(QStringLiteral("12=0")); // DO-1 right after DO-K's pitch ...
    list.append(QStringLiteral("00=0")); // ... and DO-K right after it, both without time between
    list.append(QStringLiteral("13=0"));
    const MidiNotes back = noteLinesOfMidi(midiFileOf(list, QStringLiteral("r")), QStringLiteral("r.mid"));
    EXPECT_EQ(back.noteLines, list);
    EXPECT_EQ(back.moved, 0);
}

TEST(MidiExport, KeysOfTheTableAndTheNearestNote)
{
    const int keys[NoteCount] = {48, 50, 52, 53, 55, 57, 59, 56, 60, 62, 67, 64, 48, 48};
    for (int code = 0; code < NoteCount; ++code)
        EXPECT_EQ(midiKeyOf(code), keys[code]) << code;

    const struct { int key, code; } nearest[] = {
        {48, 0}, {49, 0}, {51, 1}, {54, 3}, {56, 7}, {58, 5}, {61, 8}, {63, 9}, {65, 11}, {66, 10},
        {0, 0}, {127, 10},
    };
    for (const auto &c : nearest)
        EXPECT_EQ(nearestNoteCode(c.key), c.code) << c.key;
}

TEST(MidiImport, SeveralTracksTempoChangesRunningStatusChordsAndDrums)
{
    // 480 ticks per quarter; 120 per minute, then 240 from tick 960 on.
    const QByteArray tempo = track(hx("00 FF 51 03 07A120  8740 FF 51 03 03D090  00 FF 2F 00"));
    const QByteArray melody = track(hx("00 C0 19")                 // a program change, 1 data byte
                                    + hx("00 90 3C 64")            // tick 0: C4
                                    + hx("8360 3E 64")             // 480, running status: D4
                                    + hx("8360 3E 00 00 35 64")    // 960: D4 off by velocity 0, F3
                                    + hx("8360 43 64 00 30 64")    // 1440: G4 and C3 together
                                    + hx("8170 80 43 40 00 90 3D 64") // 1680: C#4, between two notes
                                    + hx("00 FF 2F 00"));
    const QByteArray drums = track(hx("00 99 24 64")               // drums at 0, left out
                                   + hx("8360 91 40 50")           // 480: E4 on channel 2, with D4
                                   + hx("8360 99 26 64 00 FF 2F 00"));
    const QByteArray other = QByteArray("XFIH") + be32(3) + "abc"; // an unknown chunk is skipped
    const MidiNotes got = noteLinesOfMidi(header(1, 3, "01E0") + tempo + other + melody + drums,
                                          QStringLiteral("a.mid"));
    // 480 ticks = 500 ms at 120; 480 ticks = 250 ms at 240.
    EXPECT_EQ(got.noteLines, lines({"08=0", "11=500", "03=500", "10=250", "08=125"}));
    EXPECT_EQ(got.moved, 1); // only C#4; the chords' highest notes are in the table
}

TEST(MidiImport, TimeCodeDivisionAndMarkersAtTheirNotes)
{
    // 25 frames of 40 ticks: one tick is one millisecond.
    const QByteArray body = hx("00 90 30 64")
        + hx("8A 1C FF 06 04") + "DO-1" + hx("00 90 30 64")         // 1308 ms
        + hx("00 FF 06 03") + "XYZ"                                  // another marker names nothing
        + hx("05 80 30 00")                                          // DO-1 ends before the next note
        + hx("00 FF 06 08") + QStringLiteral("BİTİŞ").toUtf8()       // a marker with no note of its own
        + hx("05 90 48 64 00 FF 2F 00");                            // 1318 ms: C5, nearest SOL-
    const MidiNotes got = noteLinesOfMidi(header(0, 1, "E728") + track(body), QStringLiteral("b.mid"));
    EXPECT_EQ(got.noteLines, lines({"00=0", "12=1308", "10=10"}));
    EXPECT_EQ(got.moved, 1);
}

TEST(MidiImport, BadInputIsAClearErrorAndLeavesTheListAlone)
{
    const QByteArray good = header(0, 1, "01E0");
    const struct { const char *name; QByteArray bytes; const char *reason; } cases[] = {
        {"empty", QByteArray(), "bir MIDI başlığıyla başlamıyor"},
        {"wrong header", QByteArray("RIFF") + be32(6) + hx("000000010060"), "bir MIDI başlığıyla başlamıyor"},
        {"header cut", QByteArray("MThd") + be32(6) + hx("0000"), "MIDI başlığı bitmeden sona eriyor"},
        {"short header", QByteArray("MThd") + be32(2) + hx("0000"), "6 olmalı"},
        {"zero division", header(0, 1, "0000") + track(hx("00FF2F00")), "0 tık"},
        {"no track", good, "ilk izi başlamadan sona eriyor"},
        {"only stray bytes", good + "MTr", "ilk izi başlamadan sona eriyor"},
        {"only a stray chunk", good + "XFIH" + be32(0x7FFFFFF0) + "abc", "ilk izi başlamadan sona eriyor"},
        {"five-byte delta", good + track(hx("FF FF FF FF 7F 90 3C 64")), "bir olayın zaman aralığı içindeki değişken uzunluklu bir sayı dört bayttan uzun"},
        {"no running status", good + track(hx("00 3C 64")), "durum baytının yerinde 0x3c veri baytı duruyor"},
        {"status inside a message", good + track(hx("00 90 3C 90")), "0x90 durum baytıyla yarıda kesiliyor"},
        {"real-time byte", good + track(hx("00 F8")), "durum baytı bir MIDI dosyasında bulunmaz"},
    };
    for (const auto &c : cases) {
        const QString text = errorOf([&] { noteLinesOfMidi(c.bytes, QStringLiteral("bad.mid")); });
        EXPECT_TRUE(text.startsWith(QStringLiteral("\"bad.mid\" okunabilir bir MIDI dosyası değil. "))) << c.name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << c.name << ": " << text.toStdString();
    }

    QTemporaryDir dir(sevtest::scratchDir() + QStringLiteral("/midi-XXXXXX"));
    const QString bad = dir.filePath(QStringLiteral("bad.mid"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(good + track(hx("00 3C 64")));
    f.close();
    NoteList list;
    list.assign(lines({"05=1", "06=2"}));
    list.setPosition(1);
    EXPECT_NE(errorOf([&] { openMidiFile(list, bad); }), QStringLiteral("<no error>"));
    EXPECT_NE(errorOf([&] { openMidiFile(list, dir.filePath(QStringLiteral("missing.mid"))); }), QStringLiteral("<no error>"));
    EXPECT_EQ(list.noteLines(), lines({"05=1", "06=2"}));
    EXPECT_EQ(list.position(), 1);
}

TEST(MidiImport, ReadsWhatThePlayersRead)
{
    // C4 at 0 and E4 at 500 ms (480 ticks at 120 per minute), each ended
    // before the next begins.
    const QByteArray body = hx("00 90 3C 64  8360 80 3C 00  00 90 40 64  8360 80 40 00  00 FF 2F 00");
    const QList<QString> tune = lines({"08=0", "11=500"});
    const struct { const char *name; QByteArray bytes; } cases[] = {
        // The header declares one track; what follows is not read, even
        // when it looks like a chunk that claims more than the file holds.
        {"bytes after the tracks", header(0, 1, "01E0") + track(body) + hx("4A3F 0000 0102 0304 A0")},
        {"a chunk after the tracks", header(0, 1, "01E0") + track(body) + track(hx("00 90 30 64"))},
        {"a track past the file's end", header(0, 1, "01E0") + "MTrk" + be32(0x4A3F0000) + body + "stray"},
        // No end-of-track and the last event cut off: the track ends with
        // its last whole event.
        {"cut inside an event", header(0, 1, "01E0") + "MTrk" + be32(4000) + body.left(body.size() - 4) + hx("00 90")},
        {"a meta event past its track", header(0, 1, "01E0") + track(body.left(body.size() - 4) + hx("00 FF 01 8F FF FF 7F 41"))},
        {"a declared track missing", header(1, 2, "01E0") + track(body)},
        {"no tracks declared", header(1, 0, "01E0") + track(body)},
        // Running status goes on after system-exclusive and meta events.
        {"running status after sysex", header(0, 1, "01E0") + track(hx("00 90 3C 64  00 F0 02 7E 7F  8360 3C 00  00 40 64"))},
    };
    for (const auto &c : cases) {
        MidiNotes got;
        EXPECT_EQ(errorOf([&] { got = noteLinesOfMidi(c.bytes, QStringLiteral("t.mid")); }), QStringLiteral("<no error>"))
            << c.name;
        EXPECT_EQ(got.noteLines, tune) << c.name;
    }
}

TEST(MidiImport, ChordsAsPlayedAndGraceNotesAsWritten)
{
    // One tick is one millisecond (25 frames of 40 ticks).
    const QByteArray chords = timedTrack({
        // A chord rolled over 39 ms: each note within 30 ms of one still
        // held. Its highest note, G4, at the first note's time.
        {0, "90 3C 64"}, {13, "90 40 64"}, {26, "90 43 64"}, {39, "90 34 64"},
        {500, "80 3C 00"}, {500, "80 40 00"}, {500, "80 43 00"}, {500, "80 34 00"},
        // A3 held, D4 31 ms later: two notes.
        {600, "90 39 64"}, {631, "90 3E 64"}, {1000, "80 39 00"}, {1000, "80 3E 00"},
        // B3 ends 10 ms before C4 begins: two notes however close.
        {1000, "90 3B 64"}, {1010, "80 3B 00"}, {1020, "90 3C 64"}, {1090, "80 3C 00"},
        // A run of grace notes 15 ms apart; each ends as the next begins.
        {1100, "90 3E 64"}, {1115, "80 3E 00"}, {1130, "80 40 00"}, {1145, "80 3B 00"},
    });
    // The run's next notes from another track, which lists each start
    // before the end of the note before it at the same moment.
    const QByteArray run = timedTrack({{1115, "90 40 64"}, {1130, "90 3B 64"}, {1145, "90 3C 64"}, {1400, "80 3C 00"}});
    const std::vector<WrittenNote> got =
        writtenNotesOfMidi(header(1, 2, "E728") + chords + run, QStringLiteral("c.mid"));
    const std::vector<std::pair<std::int64_t, double>> expected = {
        {0, 67}, {600, 57}, {631, 62}, {1000, 59}, {1020, 60}, {1100, 62}, {1115, 64}, {1130, 59}, {1145, 60}};
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ms, expected[i].first) << i;
        EXPECT_EQ(got[i].pitch, expected[i].second) << i;
    }
}

TEST(MidiFile, SaveAndOpenThroughFiles)
{
    QTemporaryDir dir(sevtest::scratchDir() + QStringLiteral("/midi-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Ezgi bir.MIDI"));
    EXPECT_TRUE(isMidiPath(path));
    EXPECT_TRUE(isMidiPath(QStringLiteral("a.mid")));
    EXPECT_FALSE(isMidiPath(QStringLiteral("a.znl")));
    EXPECT_FALSE(isMidiPath(QStringLiteral("mid")));

    NoteList list;
    list.assign(lines({"00=0", "07=300", "12=40"}));
    saveMidiFile(list, path);
    EXPECT_TRUE(readWholeFile(path).contains("\xFF\x03\x08" "Ezgi bir"));

    NoteList back;
    back.setEncoding(TextEncoding::Utf8);
    EXPECT_EQ(openMidiFile(back, path), 0);
    EXPECT_EQ(back.noteLines(), list.noteLines());
    EXPECT_EQ(back.displayLine(2), QStringLiteral("DO-1 (12)"));
    EXPECT_EQ(back.encoding(), TextEncoding::Utf8); // a MIDI file has no text encoding to remember
}

TEST(MidiBends, ATunedNoteIsTheNearestKeyWithABendAndTheRangeIsSetFirst)
{
    // Uşşak: Sİ is 45.28 cents below B3 (key 59): a bend of -0.4528 of the
    // two-semitone range, 8192 - 1855 = 6337 (LSB 0x41, MSB 0x31); the next
    // note at its table pitch puts the bend back to the middle.
    const QByteArray expected = header(0, 1, "01F4")
        + track(hx("00 FF 03 01") + "u"
                + hx("00 FF 51 03 07A120")
                + hx("00 C0 68")
                + hx("00 B0 65 00  00 B0 64 00  00 B0 06 02  00 B0 26 00") // bend range: 2 semitones
                + hx("00 B0 65 7F  00 B0 64 7F")                           // no parameter selected
                + hx("00 90 39 64")                                        // LA
                + hx("64 80 39 00  00 E0 41 31  00 90 3B 64")              // 100 ms: Sİ, bent
                + hx("64 80 3B 00  00 E0 00 40  00 90 39 64")              // 200 ms: LA, bend back
                + hx("88 2B 80 39 00")                                     // LA rings 1067 ms
                + hx("00 FF 2F 00"));
    EXPECT_EQ(midiFileOf(lines({"05=0", "06=100", "05=100"}), QStringLiteral("u"), ussakTuning()).toHex(' '),
              expected.toHex(' '));
}

TEST(MidiBends, OnlyTuningsOffTheTwelveNotesBend)
{
    const QList<QString> list = lines({"05=0", "06=100", "00=100"});
    const auto bendsIn = [](const QByteArray &bytes) {
        QList<QByteArray> found;
        for (qsizetype i = bytes.indexOf('\xE0'); i >= 0; i = bytes.indexOf('\xE0', i + 1))
            found.append(bytes.mid(i + 1, 2).toHex());
        return found;
    };
    // At the table pitch, or an ahenk of whole semitones: no bends, no range,
    // the keys move.
    const QByteArray plain = midiFileOf(list, QStringLiteral("t"));
    Tuning down;
    down.ahenk = -200.0;
    const QByteArray lowered = midiFileOf(list, QStringLiteral("t"), down);
    EXPECT_TRUE(bendsIn(plain).isEmpty());
    EXPECT_TRUE(bendsIn(lowered).isEmpty());
    EXPECT_FALSE(lowered.contains(hx("B0 65 00")));
    EXPECT_EQ(lowered.size(), plain.size());
    EXPECT_TRUE(lowered.contains(hx("00 90 37 64"))); // LA two semitones down: key 55
    EXPECT_TRUE(plain.contains(hx("00 90 39 64")));
    // An ahenk of one koma bends every note alike: one bend, at the first note
    // (0.2264 semitone: 8192 + 927 = 9119, LSB 0x1F, MSB 0x47).
    Tuning koma;
    koma.ahenk = komasToCents(1, 0.0);
    EXPECT_EQ(bendsIn(midiFileOf(list, QStringLiteral("t"), koma)), QList<QByteArray>{"1f47"});
}

TEST(MidiBends, ImportTakesBentNotesToTheNearestTunedNote)
{
    // Written with Uşşak and read back: with Uşşak every note is itself; at
    // the table pitch the lowered Sİ is still nearest to Sİ, but moved.
    const QList<QString> list = lines({"05=0", "06=100", "08=100", "06=50", "12=10", "13=10"});
    const QByteArray bytes = midiFileOf(list, QStringLiteral("r"), ussakTuning());
    const MidiNotes same = noteLinesOfMidi(bytes, QStringLiteral("r.mid"), ussakTuning());
    EXPECT_EQ(same.noteLines, list);
    EXPECT_EQ(same.moved, 0);
    const MidiNotes equal = noteLinesOfMidi(bytes, QStringLiteral("r.mid"));
    EXPECT_EQ(equal.noteLines, list);
    EXPECT_EQ(equal.moved, 2);

    // Another program's file: a bend range of 12 semitones on channel 1, bends
    // that stay until changed, and channel 2 unbent. 480 ticks per quarter
    // at 120 per minute: 480 ticks are 500 ms.
    // -45.28 cents in a 12-semitone range: 8192 - 309 = 7883 (LSB 0x4B, MSB 0x3D).
    // -60 cents: 8192 - 410 = 7782 (LSB 0x66, MSB 0x3C).
    const QByteArray other = header(0, 1, "01E0")
        + track(hx("00 B0 65 00  00 B0 64 00  00 B0 06 0C  00 B0 26 00")
                + hx("00 E0 4B 3D  00 90 3B 64")         // B3 - 45.28 cents: Sİ of Uşşak
                + hx("8360 80 3B 00  00 90 39 64")       // 500 ms: A3 - 45.28 cents, still bent
                + hx("8360 80 39 00  00 E0 66 3C  00 90 3C 64") // 1000 ms: C4 - 60 cents
                + hx("8360 80 3C 00  00 91 3B 64")       // 1500 ms: B3 on channel 2, unbent
                + hx("8360 81 3B 00  00 FF 2F 00"));
    struct Case {
        const char *what;
        Tuning tuning;
        QList<QString> notes;
        int moved;
    };
    const Case cases[] = {
        // A3 - 45 cents is nearer LA than the lowered Sİ (1.0 semitone away);
        // C4 - 60 cents: DO-İ 0.6 away, the lowered Sİ 0.85.
        {"Uşşak", ussakTuning(), lines({"06=0", "05=500", "08=500", "06=500"}), 3},
        // At the table pitch: B3 - 45 cents is nearer Sİ than LA; C4 - 60
        // cents is nearer Sİ (0.4) than DO-İ (0.6).
        {"table pitch", Tuning{}, lines({"06=0", "05=500", "06=500", "06=500"}), 3},
    };
    for (const Case &c : cases) {
        const MidiNotes got = noteLinesOfMidi(other, QStringLiteral("o.mid"), c.tuning);
        EXPECT_EQ(got.noteLines, c.notes) << c.what;
        EXPECT_EQ(got.moved, c.moved) << c.what;
    }
}

TEST(MidiBends, NearestTunedNote)
{
    Tuning t = ussakTuning();
    t.ahenk = -100.0;
    // Every note's own tuned pitch is itself (DO-1 and BİTİŞ come only by markers).
    for (int code = 0; code < NoteCount; ++code) {
        if (code == 12 || code == 13)
            continue;
        EXPECT_EQ(nearestNoteCode(midiPitchOf(code, t), t), code) << code;
    }
    EXPECT_DOUBLE_EQ(midiPitchOf(6, t), 59.0 - 1.0 - 0.4528);
    EXPECT_DOUBLE_EQ(midiPitchOf(13, Tuning{}), 48.0); // BİTİŞ rests on DO-K's pitch
}
