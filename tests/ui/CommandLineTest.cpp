// The forms of the command line that run without a window, through the
// real program: exit codes, what goes to stdout and stderr, and no file
// left behind by a failed export.
#include "document/MidiFile.h"
#include "document/NoteFile.h"
#include "tests/support/MidiFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VisibleTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One run of the program: its exit code, or -1 when it did not exit normally, and its whole stdout
// and stderr as UTF-8.
struct Outcome {
    int code = -1;
    QString out, err;
};

// The program speaks the stored language, else the locale's: each run gets
// both, with a settings folder of its own (empty unless a test writes one).
struct Speech {
    // Turkish by default, so a run that names no locale is expected to answer in Turkish.
    const char *locale = "tr_TR.UTF-8";
    QString configHome;
};

// Starts the built executable with the chosen locale in both LANG and LC_ALL, and with
// XDG_CONFIG_HOME at the case's own settings folder. It waits up to a minute for the program to
// finish, then reads both outputs whole.
Outcome runSevrinto(const QStringList &arguments, const Speech &speech)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(speech.locale));
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(speech.locale));
    // Dropped so a value inherited from the outer environment cannot override the locale set
    // above.
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), speech.configHome);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SEVRINTO_EXECUTABLE), arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    Outcome r;
    // A crash gives -1, which no test expects, so it shows up as a wrong exit code.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Each test gets two fresh folders under the scratch directory: `dir` for inputs and outputs and
// `config` for settings. Both are removed when the test ends.
class CommandLineTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // A failed ASSERT here returns only from this helper; the calling test carries on.
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every run shares this test's config folder, so a language stored once applies to all later
    // runs until its file is removed.
    Outcome sevrinto(const QStringList &arguments, const char *locale = "tr_TR.UTF-8")
    {
        return runSevrinto(arguments, Speech{locale, config.path()});
    }
    // The stored language choice, as the window keeps it.
    void storeLanguage(const char *value)
    {
        QDir(config.path()).mkpath(QStringLiteral("Sevrinto"));
        QFile f(config.path() + QStringLiteral("/Sevrinto/Sevrinto.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[General]\nDil=") + value + '\n');
    }
    // Kept under the scratch directory, away from the real home and temp folders.
    QTemporaryDir dir{sevtest::scratchDir() + QStringLiteral("/cli-XXXXXX")};
    QTemporaryDir config{sevtest::scratchDir() + QStringLiteral("/cli-config-XXXXXX")};
};

} // namespace

TEST_F(CommandLineTest, HelpAndVersion)
{
    // With no locale given this runs in Turkish, so the usage line carries the Turkish
    // placeholders.
    const Outcome help = sevrinto({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("sevrinto --export [--no-fit] LİSTE ÇIKTI"))) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());

    const Outcome version = sevrinto({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, QStringLiteral("Sevrinto 3.3.0.0\n"));
}

TEST_F(CommandLineTest, SpeaksTheStoredLanguageElseTheLocales)
{
    // Only bad.mid is read below: four bytes that are not a MIDI header, so the reader's reason is
    // the missing header.
    write("tune.znl", "00=0\r\n");
    write("bad.mid", "RIFF");
    const struct {
        const char *locale;
        const char *stored; // nothing stored when null
        bool english;
    } cases[] = {
        {"tr_TR.UTF-8", nullptr, false},
        {"en_US.UTF-8", nullptr, true},
        {"C", nullptr, true},
        {"de_DE.UTF-8", nullptr, true},
        {"en_US.UTF-8", "tr", false},
        {"tr_TR.UTF-8", "en", true},
        {"tr_TR.UTF-8", "xx", false},
    };
    for (const auto &c : cases) {
        const std::string name = std::string(c.locale) + " / " + (c.stored ? c.stored : "-");
        // Removed each round so a case with nothing stored does not inherit the previous case's
        // file.
        QFile::remove(config.path() + QStringLiteral("/Sevrinto/Sevrinto.ini"));
        if (c.stored)
            storeLanguage(c.stored);
        const Outcome help = sevrinto({QStringLiteral("--help")}, c.locale);
        EXPECT_EQ(help.code, 0) << name;
        // Four runs per case cover the help text, a missing input, an unknown option and an
        // unreadable MIDI file, each in the expected language.
        const Outcome missing = sevrinto({QStringLiteral("--export"), path("none.znl"), path("o.wav")}, c.locale);
        const Outcome unknown = sevrinto({QStringLiteral("--exprot")}, c.locale);
        const Outcome bad = sevrinto({QStringLiteral("--export"), path("bad.mid"), path("o.znl")}, c.locale);
        if (c.english) {
            // The reason below the report speaks the same language.
            EXPECT_EQ(bad.err, QStringLiteral("sevrinto: \"%1\" is not a MIDI file that can be read. This is not a MIDI "
                                              "file: it does not begin with a MIDI header.\n")
                                   .arg(path("bad.mid")))
                << name;
            EXPECT_TRUE(help.out.contains(QStringLiteral("sevrinto --export [--no-fit] LIST OUTPUT"))) << name;
            EXPECT_TRUE(help.out.contains(QStringLiteral("--version"))) << name;
            // The English help may still hold the note and usul names, which hasTurkishLetters
            // strips before it looks.
            EXPECT_FALSE(sevtest::hasTurkishLetters(help.out)) << name << ": " << help.out.toStdString();
            // The reason is the system's own wording.
            EXPECT_TRUE(missing.err.startsWith(QStringLiteral("sevrinto: Cannot open file \"%1\". ").arg(path("none.znl"))))
                << name << ": " << missing.err.toStdString();
            EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("sevrinto: unknown option \"--exprot\""))) << name;
        } else {
            EXPECT_TRUE(help.out.contains(QStringLiteral("sevrinto --export [--no-fit] LİSTE ÇIKTI"))) << name;
            EXPECT_EQ(bad.err, QStringLiteral("sevrinto: \"%1\" okunabilir bir MIDI dosyası değil. Bu bir MIDI dosyası "
                                              "değil: bir MIDI başlığıyla başlamıyor.\n")
                                   .arg(path("bad.mid")))
                << name;
            EXPECT_TRUE(missing.err.startsWith(QStringLiteral("sevrinto: \"%1\" dosyası açılamıyor. ").arg(path("none.znl"))))
                << name << ": " << missing.err.toStdString();
            EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("sevrinto: bilinmeyen seçenek \"--exprot\""))) << name;
        }
    }
}

// Exports one note list to each output kind, chosen by the output's extension.
TEST_F(CommandLineTest, ExportsEachKindAndBack)
{
    // CRLF line ends, as the program writes lists back; the round trips below compare bytes
    // exactly.
    write("tune.znl", "00=0\r\n05=120\r\n12=300\r\n13=40\r\n");
    for (const char *out : {"tune.wav", "tune.flac", "tune.mid", "again.znl"}) {
        const Outcome r = sevrinto({QStringLiteral("--export"), path("tune.znl"), path(out)});
        EXPECT_EQ(r.code, 0) << out << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << out;
        EXPECT_GT(QFileInfo(path(out)).size(), 0) << out;
    }
    // A list exported to a list must come back byte for byte.
    EXPECT_EQ(sev::readWholeFile(path("again.znl")), sev::readWholeFile(path("tune.znl")));
    // WAV and FLAC are checked only by the magic that begins each file.
    EXPECT_TRUE(sev::readWholeFile(path("tune.wav")).startsWith("RIFF"));
    EXPECT_TRUE(sev::readWholeFile(path("tune.flac")).startsWith("fLaC"));

    // A MIDI file as the input, back to a note list: the same lines.
    const Outcome back = sevrinto({QStringLiteral("--export"), path("tune.mid"), path("back.znl")});
    EXPECT_EQ(back.code, 0) << back.err.toStdString();
    EXPECT_EQ(sev::readWholeFile(path("back.znl")), sev::readWholeFile(path("tune.znl")));
}

TEST_F(CommandLineTest, AMidiTuneIsFittedUnlessAskedNotTo)
{
    // Written two octaves and a minor third above the pad, with koma bends.
    const std::vector<sevtest::BentNote> tune = sevtest::huseyniPhrase();
    write("high.mid", sevtest::bentTuneMidi(tune, 27));
    // The Turkish form of the English summary checked at the end of this test; it goes to stdout,
    // not stderr.
    const QString fitted = QString::fromUtf8("15 nota: hepsi yerinde · ahenk +3 · Sİ −2 koma\n");
    const Outcome toList = sevrinto({QStringLiteral("--export"), path("high.mid"), path("high.znl")});
    EXPECT_EQ(toList.code, 0) << toList.err.toStdString();
    EXPECT_EQ(toList.out, fitted);
    // Only the beginning of the fitted list is pinned.
    EXPECT_TRUE(sev::readWholeFile(path("high.znl")).startsWith("05=0\r\n06=250\r\n08=250\r\n"));

    // MIDI to MIDI: the fitted pitches, so every interval is the written one.
    const Outcome toMidi = sevrinto({QStringLiteral("--export"), path("high.mid"), path("fitted.mid")});
    EXPECT_EQ(toMidi.out, fitted);
    const std::vector<sev::WrittenNote> written =
        sev::writtenNotesOfMidi(sev::readWholeFile(path("high.mid")), QStringLiteral("high.mid"));
    const std::vector<sev::WrittenNote> again =
        sev::writtenNotesOfMidi(sev::readWholeFile(path("fitted.mid")), QStringLiteral("fitted.mid"));
    ASSERT_EQ(again.size(), written.size());
    // Fitting keeps every onset and takes exactly two octaves off each pitch, within 0.01 for the
    // bends, so every interval stays the written one.
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].ms, written[i].ms) << i;
        EXPECT_NEAR(again[i].pitch - written[i].pitch, -24.0, 0.01) << i;
    }

    // Today's mapping on request: everything to the pad's top notes.
    const Outcome kept = sevrinto({QStringLiteral("--export"), QStringLiteral("--no-fit"), path("high.mid"),
                                   path("kept.znl")});
    EXPECT_EQ(kept.code, 0) << kept.err.toStdString();
    EXPECT_EQ(kept.out, QString::fromUtf8("15 nota, tablodaki en yakın notaya taşındı.\n"));
    // Without fitting, the first two notes both land on key 10.
    EXPECT_TRUE(sev::readWholeFile(path("kept.znl")).startsWith("10=0\r\n10=250\r\n"));

    // The same summaries in English; the note names stay as they are.
    const Outcome english = sevrinto({QStringLiteral("--export"), path("high.mid"), path("en.znl")}, "en_US.UTF-8");
    // Only the wording changes; "ahenk" and the note name Sİ stay in Turkish.
    EXPECT_EQ(english.out, QString::fromUtf8("15 notes: all in place · ahenk +3 · Sİ −2 comma\n"));
    const Outcome keptEnglish = sevrinto({QStringLiteral("--export"), QStringLiteral("--no-fit"), path("high.mid"),
                                          path("kept-en.znl")},
                                         "en_US.UTF-8");
    EXPECT_EQ(keptEnglish.out, QStringLiteral("15 notes moved to the nearest note of the table.\n"));
}

TEST_F(CommandLineTest, AMusicXmlTuneIsFittedLikeAMidiOne)
{
    // A La, a Si half a semitone flat, a Do, two octaves above the pad, at
    // the default 120 quarters a minute.
    QByteArray notes;
    for (const char *n : {"<step>A</step><octave>5</octave>", "<step>B</step><alter>-0.5</alter><octave>5</octave>",
                          "<step>C</step><octave>6</octave>"})
        notes += QByteArray("<note><pitch>") + n + "</pitch><duration>1</duration></note>";
    // The smallest score-partwise that reads: one part, and one division per quarter, so each note
    // of duration 1 is a quarter.
    write("high.musicxml", "<score-partwise><part-list><score-part id=\"P1\"/></part-list><part id=\"P1\"><measure>"
                           "<attributes><divisions>1</divisions></attributes>" + notes + "</measure></part></score-partwise>");
    const Outcome r = sevrinto({QStringLiteral("--export"), path("high.musicxml"), path("high.znl")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString::fromUtf8("3 nota: hepsi yerinde · Sİ −2 koma\n"));
    // At 120 quarters a minute a quarter lasts 500 ms, the value on each later line. Here the
    // whole file is pinned, not just its start.
    EXPECT_EQ(sev::readWholeFile(path("high.znl")), QByteArray("05=0\r\n06=500\r\n08=500\r\n"));

    // Cut off inside a tag, so parsing fails and the export exits with 1.
    write("broken.xml", "<score-partwise><part");
    const Outcome broken = sevrinto({QStringLiteral("--export"), path("broken.xml"), path("b.znl")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("okunabilir bir MusicXML dosyası değil"))) << broken.err.toStdString();
}

// Each failure must exit with 1, write only to stderr behind the "sevrinto: " prefix with a
// Turkish reason, and create no output file.
TEST_F(CommandLineTest, FailuresSayWhyAndLeaveNothingBehind)
{
    write("tune.znl", "00=0\r\n");
    write("broken.znl", "00=0\r\nxx\r\n");
    // The explicit length keeps the embedded zero bytes, where a plain string literal would stop
    // at the first one.
    write("bad.mid", QByteArray("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\3\0\x3C\x64", 25));
    // A folder bearing an output's name, so creating that file fails; the folder itself remains,
    // so its case has no output to check.
    QDir(dir.path()).mkdir(QStringLiteral("folder.wav"));
    const struct { const char *name; QStringList args; const char *says; const char *output; } cases[] = {
        {"missing input", {QStringLiteral("--export"), path("none.znl"), path("o1.wav")}, "dosyası açılamıyor", "o1.wav"},
        {"unknown type", {QStringLiteral("--export"), path("tune.znl"), path("o2.ogg")}, "bilinmeyen çıktı türü", "o2.ogg"},
        {"bad MIDI", {QStringLiteral("--export"), path("bad.mid"), path("o3.znl")}, "okunabilir bir MIDI dosyası değil", "o3.znl"},
        {"malformed line", {QStringLiteral("--export"), path("broken.znl"), path("o4.flac")}, "geçerli bir tamsayı değeri değil", "o4.flac"},
        {"unwritable output", {QStringLiteral("--export"), path("tune.znl"), path("folder.wav")}, "dosyası oluşturulamıyor", nullptr},
        {"output in no folder", {QStringLiteral("--export"), path("tune.znl"), path("no/such/o5.mid")}, "dosyası oluşturulamıyor", "no/such/o5.mid"},
        {"one file", {QStringLiteral("--export"), path("tune.znl")}, "--export iki dosya", nullptr},
        {"unknown option", {QStringLiteral("--exprot"), path("tune.znl"), path("o6.wav")}, "bilinmeyen seçenek", "o6.wav"},
    };
    // Afterwards the folder may hold only the four entries made above: tune.znl, broken.znl,
    // bad.mid and folder.wav.
    for (const auto &c : cases) {
        const Outcome r = sevrinto(c.args);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("sevrinto: "))) << c.name;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        // Skipped when the output is the pre-made folder, or when too few arguments name no output
        // at all.
        if (c.output)
            EXPECT_FALSE(QFileInfo::exists(path(c.output))) << c.name;
    }
    // Nothing but what the test made: no temporary files left over.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 4);
}
