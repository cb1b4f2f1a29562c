// MusicXML scores read as tunes: time, ties, repeats and endings, chords,
// grace notes, microtonal alters and Turkish accidentals, parts, and the
// compressed container.
#include "document/MusicXml.h"
#include "music/Tuning.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace sev;
using sevtest::errorOf;

namespace {

// The size of one koma in semitones, the unit of every expected pitch below, where MIDI key 69 is
// A4.
constexpr double Koma = KomaCents / 100.0;

// Builds one <note> with a pitch, an optional alter and a duration; extra is appended after the
// duration, except that a "<chord/>" in it is moved to the front, before <pitch>, where MusicXML
// places it. For example, note("E", 4, 2, "<chord/>") gives
// <note><chord/><pitch>…</pitch><duration>2</duration></note>.
QByteArray note(const char *step, int octave, int duration, const char *extra = "", const char *alter = nullptr)
{
    QByteArray pitch = QByteArray("<pitch><step>") + step + "</step>";
    // With a null alter the note has no <alter>, so any microtone must come from its accidental or
    // from the key.
    if (alter)
        pitch += QByteArray("<alter>") + alter + "</alter>";
    pitch += "<octave>" + QByteArray::number(octave) + "</octave></pitch>";
    // extra is searched and stripped separately, so the chord flag and the other markup (ties,
    // accidentals) can be passed in a single string.
    return QByteArray("<note>") + (QByteArray(extra).contains("<chord/>") ? "<chord/>" : "") + pitch
        + "<duration>" + QByteArray::number(duration) + "</duration>" + QByteArray(extra).replace("<chord/>", "")
        + "</note>";
}

// Two parts; the first in 2/4, two divisions a quarter:
//   |: A4  B4(−0.5) ~ | B4 (grace D5) C5+E4 | [1. D5 :| [2. rest E5(bakiye flat) |
// at a half note = 30 (a quarter a second), the second ending at 120.
QByteArray score()
{
    // Timing traced: two divisions a quarter and a half note at 30 make a quarter 1000 ms, so one
    // division is 500 ms. The tied B4 lasts 2000 ms, the grace D5 takes no time, and only C5 of
    // the C5+E4 chord is expected. In P2, which has no tempo, a one-division rest ends at 500 ms.
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 4.0 Partwise//EN" "http://www.musicxml.org/dtds/partwise.dtd">
<score-partwise version="4.0">
  <part-list>
    <score-part id="P1"><part-name>Bağlama</part-name></score-part>
    <score-part id="P2"><part-name>Davul</part-name></score-part>
  </part-list>
  <part id="P1">
    <measure number="1">
      <barline location="left"><bar-style>heavy-light</bar-style><repeat direction="forward"/></barline>
      <attributes><divisions>2</divisions><time><beats>2</beats><beat-type>4</beat-type></time></attributes>
      <direction><direction-type><metronome><beat-unit>half</beat-unit><per-minute>30</per-minute></metronome></direction-type></direction>
)") + note("A", 4, 2) + note("B", 4, 2, R"(<tie type="start"/><notations><tied type="start"/></notations>)", "-0.5") + R"(
    </measure>
    <measure number="2">
)" + note("B", 4, 2, R"(<tie type="stop"/>)", "-0.5") + R"(<note><grace/><pitch><step>D</step><octave>5</octave></pitch><type>eighth</type></note>
)" + note("C", 5, 2) + note("E", 4, 2, "<chord/>") + R"(
    </measure>
    <measure number="3">
      <barline location="left"><ending number="1" type="start"/></barline>
)" + note("D", 5, 4) + R"(
      <barline location="right"><ending number="1" type="stop"/><repeat direction="backward"/></barline>
    </measure>
    <measure number="4">
      <barline location="left"><ending number="2" type="start"/></barline>
      <direction><direction-type><words>Hızlı</words></direction-type><sound tempo="120"/></direction>
      <note><rest/><duration>2</duration></note>
)" + note("E", 5, 2, R"(<accidental smufl="accidentalBakiyeFlat">flat</accidental>)", "-1") + R"(
      <barline location="right"><ending number="2" type="discontinue"/></barline>
    </measure>
  </part>
  <part id="P2">
    <measure number="1"><attributes><divisions>1</divisions></attributes>
      <note><rest/><duration>1</duration></note>
)" + note("G", 4, 1) + R"(
    </measure>
  </part>
</score-partwise>
)";
}

// A zip file of these entries, made with libzip.
QByteArray zipOf(const std::vector<std::pair<const char *, QByteArray>> &entries)
{
    // libzip writes to a path, so the archive is built in a scratch file and read back. The
    // directory is removed when it goes out of scope, which is after readAll has returned the
    // bytes.
    QTemporaryDir dir(sevtest::scratchDir() + QStringLiteral("/mxl-XXXXXX"));
    const QByteArray name = dir.filePath(QStringLiteral("t.mxl")).toUtf8();
    int error = 0;
    zip_t *z = zip_open(name.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(z, nullptr);
    // Inside a function that returns a value only EXPECT_* can record a failure, so a failed open
    // is reported here and an empty array is returned.
    if (!z)
        return {};
    for (const auto &[entry, bytes] : entries) {
        // With freep 0, libzip does not take the buffer. Each QByteArray in entries must therefore
        // outlive zip_close, which is where the data is actually read and written.
        zip_source_t *s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        EXPECT_GE(zip_file_add(z, entry, s, ZIP_FL_ENC_UTF_8), 0);
    }
    // Nothing reaches the disk before zip_close, so the file is opened only after it returns.
    EXPECT_EQ(zip_close(z), 0);
    QFile f(QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Times must match exactly, while pitches, which are sums of komas, are compared within 1e-9.
// ASSERT_EQ on the sizes stops the loop from indexing past a shorter result. Every note read from
// a score is expected to carry code -1.
void expectTune(const std::vector<WrittenNote> &got, const std::vector<std::pair<std::int64_t, double>> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ms, want[i].first) << i;
        EXPECT_NEAR(got[i].pitch, want[i].second, 1e-9) << i;
        EXPECT_EQ(got[i].code, -1);
    }
}

// The score played through its repeat. The first pass ends with D5 (four divisions, 2000 ms) at
// 4000, and the repeat starts again at 6000. The second pass skips measure 3 and reaches measure 4
// at 10000. At 120 a quarter is 500 ms, so the rest puts E5 at 10500. Its bakiye-flat glyph with
// alter -1 gives four komas down.
const std::vector<std::pair<std::int64_t, double>> kPlayed = {
    {0, 69},    {1000, 71 - 2 * Koma}, {3000, 72}, {4000, 74},                 // first time, first ending
    {6000, 69}, {7000, 71 - 2 * Koma}, {9000, 72}, {10500, 76 - 4 * Koma}}; // again, second ending at 120

} // namespace

TEST(MusicXml, TiesRepeatsEndingsChordsGraceNotesAndKomas)
{
    // With no part id, the first listed part, P1, is read.
    expectTune(writtenNotesOfMusicXml(score(), QStringLiteral("s.musicxml")), kPlayed);
    // The other part, by its id.
    expectTune(writtenNotesOfMusicXml(score(), QStringLiteral("s.musicxml"), QStringLiteral("P2")), {{500, 67}});
    // scoreParts reports the part-list entries in order, each with its id and part-name.
    const QList<ScorePart> parts = scoreParts(score(), QStringLiteral("s.musicxml"));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].id, QStringLiteral("P1"));
    EXPECT_EQ(parts[0].name, QString::fromUtf8("Bağlama"));
    EXPECT_EQ(parts[1].name, QStringLiteral("Davul"));
}

// A bare alter is taken to the nearest koma, so -0.5 gives two komas and -0.23 one. A Turkish
// glyph (a smufl name or a MusicXML accidental value) sets the komas even when an alter is also
// given, as with double-slash-flat and -1. A plain sharp keeps its semitone. A huge alter is held
// to an octave.
TEST(MusicXml, AlterAndTurkishAccidentalsToTheNearestKoma)
{
    const struct {
        const char *alter;
        const char *accidental;
        double semitones;
    } cases[] = {
        {"-0.5", "", -2 * Koma},   {"0.5", "", 2 * Koma},          {"-0.23", "", -Koma},
        {"-1", "", -1.0},          {"1", "<accidental>sharp</accidental>", 1.0},
        {nullptr, "<accidental>flat-2</accidental>", -2 * Koma},
        {nullptr, "<accidental>slash-flat</accidental>", -4 * Koma},
        {"-1", "<accidental>double-slash-flat</accidental>", -8 * Koma},
        {"1", "<accidental smufl=\"accidentalKucukMucennebSharp\">other</accidental>", 5 * Koma},
        {nullptr, "<accidental smufl=\"accidentalKomaSharp\">other</accidental>", Koma},
        {"1e300", "", 12.0}, // no more than an octave
    };
    // Each case is a one-note score on A4, so the pitch minus 69 is the alter that was read.
    for (const auto &c : cases) {
        const QByteArray xml = QByteArray("<score-partwise><part-list><score-part id=\"P\"/></part-list><part id=\"P\">"
                                          "<measure><attributes><divisions>1</divisions></attributes>")
            + note("A", 4, 1, c.accidental, c.alter) + "</measure></part></score-partwise>";
        const std::vector<WrittenNote> got = writtenNotesOfMusicXml(xml, QStringLiteral("a.xml"));
        ASSERT_EQ(got.size(), 1u) << c.accidental;
        EXPECT_NEAR(got[0].pitch - 69, c.semitones, 1e-9) << (c.alter ? c.alter : "") << " " << c.accidental;
    }
}

// Makam scores count the komas of their key signature in key-alter (the
// segah's B -1 with a quarter-flat, the eviç's F +4 with a sharp) and give
// their notes the glyph's plain alter; a key in semitones changes nothing.
TEST(MusicXml, AKeySignatureInKomasGivesItsNotesTheirKomas)
{
    // A key-alter is read as a count of komas only when the note has the key's step and the key's
    // glyph. Otherwise the note's own alter, rounded to komas, decides the pitch.
    const struct {
        const char *key;
        const char *alter;
        const char *accidental;
        double semitones;
    } cases[] = {
        {"<key-step>A</key-step><key-alter>-1</key-alter><key-accidental>quarter-flat</key-accidental>", "-0.5",
         "quarter-flat", -Koma},
        {"<key-step>A</key-step><key-alter>+4</key-alter><key-accidental>sharp</key-accidental>", "+1", "sharp",
         4 * Koma},
        {"<key-step>A</key-step><key-alter>-5</key-alter><key-accidental>flat</key-accidental>", "-1", "flat",
         -5 * Koma},
        // another glyph than the key's: the note's own alter
        {"<key-step>A</key-step><key-alter>-5</key-alter><key-accidental>flat</key-accidental>", "-0.5",
         "quarter-flat", -2 * Koma},
        // another step than the key's
        {"<key-step>B</key-step><key-alter>-1</key-alter><key-accidental>quarter-flat</key-accidental>", "-0.5",
         "quarter-flat", -2 * Koma},
        // a key in semitones, as notation programs write it
        {"<key-step>A</key-step><key-alter>-0.5</key-alter><key-accidental>quarter-flat</key-accidental>", "-0.5",
         "quarter-flat", -2 * Koma},
        {"<key-step>A</key-step><key-alter>-1</key-alter><key-accidental>flat</key-accidental>", "-1", "flat", -1.0},
        {"<fifths>-1</fifths>", "-0.5", "quarter-flat", -2 * Koma},
        // a Turkish glyph written without an alter: the key's count, not the glyph's four komas
        {"<key-step>A</key-step><key-alter>-3</key-alter><key-accidental>slash-flat</key-accidental>", nullptr,
         "slash-flat", -3 * Koma},
        // a Turkish glyph's key in semitones (a count of one) leaves the glyph its komas
        {"<key-step>A</key-step><key-alter>-1</key-alter><key-accidental>slash-flat</key-accidental>", nullptr,
         "slash-flat", -4 * Koma},
        // a natural sign in the measure leaves the key's note
        {"<key-step>A</key-step><key-alter>-1</key-alter><key-accidental>quarter-flat</key-accidental>", nullptr,
         "natural", 0.0},
    };
    // The key sits in the same <attributes> as divisions, ahead of the note in the same measure,
    // so it is in force when the note is read.
    for (const auto &c : cases) {
        const QByteArray accidental = QByteArray("<accidental>") + c.accidental + "</accidental>";
        const QByteArray xml = QByteArray("<score-partwise><part-list><score-part id=\"P\"/></part-list><part id=\"P\">"
                                          "<measure><attributes><divisions>1</divisions><key>")
            + c.key + "</key></attributes>" + note("A", 4, 1, accidental.constData(), c.alter)
            + "</measure></part></score-partwise>";
        const std::vector<WrittenNote> got = writtenNotesOfMusicXml(xml, QStringLiteral("a.xml"));
        ASSERT_EQ(got.size(), 1u) << c.key;
        EXPECT_NEAR(got[0].pitch - 69, c.semitones, 1e-9) << c.key << " " << c.accidental;
    }
}

// A later key signature replaces the earlier one: its komas no longer hold.
TEST(MusicXml, ANewKeySignatureEndsTheKomasOfTheOldOne)
{
    // The first A4 falls under the koma key and gets one koma down. The second comes after
    // <fifths>0</fifths> replaces that key, so its -0.5 alter is rounded on its own to two komas.
    const QByteArray quarterFlat = "<accidental>quarter-flat</accidental>";
    const QByteArray xml = QByteArray("<score-partwise><part-list><score-part id=\"P\"/></part-list><part id=\"P\">"
                                      "<measure><attributes><divisions>1</divisions><key><key-step>A</key-step>"
                                      "<key-alter>-1</key-alter><key-accidental>quarter-flat</key-accidental></key>"
                                      "</attributes>")
        + note("A", 4, 1, quarterFlat.constData(), "-0.5")
        + "</measure><measure><attributes><key><fifths>0</fifths></key></attributes>"
        + note("A", 4, 1, quarterFlat.constData(), "-0.5") + "</measure></part></score-partwise>";
    const std::vector<WrittenNote> got = writtenNotesOfMusicXml(xml, QStringLiteral("a.xml"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].pitch - 69, -Koma, 1e-9);
    EXPECT_NEAR(got[1].pitch - 69, -2 * Koma, 1e-9);
}

TEST(MusicXml, TheCompressedFileHoldsTheSameScore)
{
    // The container names score/tune.musicxml as its root file. That entry is added after
    // other.xml, so the first score entry in the zip is the wrong one.
    const QByteArray container = R"(<?xml version="1.0" encoding="UTF-8"?>
<container><rootfiles><rootfile full-path="score/tune.musicxml" media-type="application/vnd.recordare.musicxml+xml"/></rootfiles></container>)";
    // The root file the container names, though another score comes first.
    const QByteArray named = zipOf({{"mimetype", "application/vnd.recordare.musicxml"},
                                    {"other.xml", "<score-partwise/>"},
                                    {"META-INF/container.xml", container},
                                    {"score/tune.musicxml", score()}});
    // musicXmlOfMxl returns the XML bytes of the chosen entry, which are then read like any score.
    // other.xml has no parts, so getting kPlayed shows that the named root file was the one read.
    expectTune(writtenNotesOfMusicXml(musicXmlOfMxl(named, QStringLiteral("t.mxl")), QStringLiteral("t.mxl")), kPlayed);
    // Without a container: the first score.
    const QByteArray bare = zipOf({{"tune.xml", score()}});
    // A zip with only one entry and no META-INF/container.xml falls back to the first score found.
    expectTune(writtenNotesOfMusicXml(musicXmlOfMxl(bare, QStringLiteral("b.mxl")), QStringLiteral("b.mxl")), kPlayed);
    // Extensions are matched without regard to case: a.MXL counts as both MusicXML and compressed
    // MusicXML.
    EXPECT_TRUE(isMusicXmlPath(QStringLiteral("a.MXL")) && isCompressedMusicXmlPath(QStringLiteral("a.mxl")));
    EXPECT_TRUE(isMusicXmlPath(QStringLiteral("a.xml")) && isMusicXmlPath(QStringLiteral("a.musicxml")));
    EXPECT_FALSE(isMusicXmlPath(QStringLiteral("a.mid")));
}

// Each unreadable input must fail with a message that names the cause: bad XML, a cut-off score, a
// wrong root element, the timewise layout, a part id that does not exist, a broken zip, a zip with
// no score, or a container whose root file is missing.
TEST(MusicXml, WhatCannotBeReadSaysWhy)
{
    // The container names an entry that the zip will not contain.
    const QByteArray container = R"(<container><rootfiles><rootfile full-path="gone.musicxml"/></rootfiles></container>)";
    const struct {
        const char *name;
        std::function<void()> read;
        const char *says;
    } cases[] = {
        {"not XML", [] { writtenNotesOfMusicXml("\x89PNG", QStringLiteral("x.xml")); }, "x.xml\" okunabilir bir MusicXML dosyası değil"},
        {"cut off", [] { writtenNotesOfMusicXml(score().left(900), QStringLiteral("x.xml")); }, "satır"},
        {"another document", [] { writtenNotesOfMusicXml("<html/>", QStringLiteral("x.xml")); }, "Bir MusicXML partisyonu değil"},
        {"timewise", [] { writtenNotesOfMusicXml("<score-timewise/>", QStringLiteral("x.xml")); }, "(partwise)"},
        {"no such part", [] { writtenNotesOfMusicXml(score(), QStringLiteral("x.xml"), QStringLiteral("P9")); }, "\"P9\" adlı bir partisi yok"},
        {"not a zip", [] { musicXmlOfMxl("PK\x03\x04 broken", QStringLiteral("x.mxl")); }, "Sıkıştırılmış bir MusicXML dosyası değil"},
        {"no score in it", [] { musicXmlOfMxl(zipOf({{"a.txt", "a"}}), QStringLiteral("x.mxl")); }, "İçinde bir partisyon yok"},
        {"root file missing", [&] { musicXmlOfMxl(zipOf({{"META-INF/container.xml", container}}), QStringLiteral("x.mxl")); },
         "\"gone.musicxml\" partisyonu eksik"},
    };
    for (const auto &c : cases) {
        // errorOf runs the reader and returns the text of the error it raised. Only a fragment of
        // that text is checked, so the wording around it can change freely.
        const QString text = errorOf(c.read);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << c.name << ": " << text.toStdString();
    }
}
