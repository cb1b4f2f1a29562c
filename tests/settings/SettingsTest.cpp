/*
 * Tests loading and saving the settings file through SettingsStore, together with the tuning text
 * and the library of named tunings. loadSettings reads the file, hands each colour to a
 * SettingsTarget in a fixed order, and fills a SettingsValues with the step, scale, speed, sound,
 * tuning and metronome values. saveSettings writes them back and reports failure by returning an
 * Error rather than throwing. FakeWindow stands in for the main window: it starts from the
 * designed colours and logs every setter call, so a test can see what was applied and in what
 * order. The fixture keeps the file in a temporary folder and reads it back with plain QSettings
 * to see what any other reader would see.
 */
#include "base/Error.h"
#include "ui/ErrorText.h"
#include "settings/ColorText.h"
#include "settings/Settings.h"
#include "settings/TuningText.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sev;

namespace {

// A main window as far as the settings see it: its designed colours, and a
// log of everything the load gives it, in order.
class FakeWindow : public SettingsTarget {
public:
    // These starting values play the designed colours: a load that finds no usable value for a key
    // must leave them as they are.
    TColor window = clBtnFace, panel1 = clBtnFace, panel2 = clBtnFace, kontroller = clSilver;
    TColor list = 0x00C8B99D, listText = clWindowText;
    TColor buttonText = 0x00A56E3A, buttonFace = 0x00F0F4F4;
    // Each colour setter adds one entry of the form "name colourText", for example "kc clRed", and
    // setTimeCaptions adds "captions N".
    QStringList log;

    TColor windowColor() const override { return window; }
    void setWindowColor(TColor c) override { window = c; note("kc", c); }
    TColor changePanelColor() const override { return panel1; }
    // The message panel has no getter and no key of its own; the load gives it the change-panel
    // colour read from "ir", and it is logged under its own name.
    void setChangePanelColor(TColor c) override { panel1 = c; note("changePanel", c); }
    void setMessagePanelColor(TColor c) override { panel2 = c; note("messagePanel", c); }
    TColor padColor() const override { return kontroller; }
    void setPadColor(TColor c) override { kontroller = c; note("zr", c); }
    TColor listColor() const override { return list; }
    void setListColor(TColor c) override { list = c; note("lz", c); }
    TColor listTextColor() const override { return listText; }
    void setListTextColor(TColor c) override { listText = c; note("ly", c); }
    TColor noteButtonTextColor() const override { return buttonText; }
    TColor noteButtonFaceColor() const override { return buttonFace; }
    void setAllButtonsTextColor(TColor c) override { buttonText = c; note("by", c); }
    void setAllButtonsFaceColor(TColor c) override { buttonFace = c; note("bz", c); }
    void setTimeCaptions(std::int32_t step) override { log << QStringLiteral("captions %1").arg(step); }

private:
    // Logs the colour in the same text form that colorToText gives, so an entry can be compared
    // with what the file holds.
    void note(const char *what, TColor c) { log << QString::fromLatin1(what) + QLatin1Char(' ') + colorToText(c); }
};

class SettingsFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The file sits one folder down; writeFile creates that folder first.
    QString path() const { return dir.path() + QStringLiteral("/Sevrinto/Sevrinto.ini"); }
    // A new store is made on each call.
    SettingsStore store() const { return SettingsStore(path()); }
    void writeFile(const QByteArray &content)
    {
        QDir().mkpath(dir.path() + QStringLiteral("/Sevrinto"));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // What another reader of the file sees.
    QString stored(const QString &name) const
    {
        // Reads the file in INI format with QSettings, independently of SettingsStore, to get the
        // text exactly as it was written.
        QSettings s(path(), QSettings::IniFormat);
        return s.value(name).toString();
    }
    FakeWindow window;
    SettingsValues state;
};

} // namespace

TEST(SettingsStoreLocation, PerUserFileUnderTheConfigFolder)
{
    // The expected paths are built from XDG_CONFIG_HOME; on Windows nothing is checked.
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Sevrinto/Sevrinto.ini");
#ifndef Q_OS_WIN
    EXPECT_EQ(SettingsStore().location(), expected);
    EXPECT_EQ(SettingsStore::userFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Sevrinto"));
#endif
}

TEST(TimeCaptions, TwoBlanksBeforeTheSignOfTheAllNotesCaptions)
{
    const TimeCaptions c = timeCaptions(500);
    EXPECT_EQ(c.pausePlus, QStringLiteral("Zaman + 500"));
    EXPECT_EQ(c.pauseMinus, QStringLiteral("Zaman - 500"));
    // The all-notes captions have two blanks between "Nota" and the sign.
    EXPECT_EQ(c.allPausesPlus, QStringLiteral("Tüm Nota  + 500"));
    EXPECT_EQ(c.allPausesMinus, QStringLiteral("Tüm Nota  - 500"));
    // The step is printed exactly as given, so a negative step gives "- -3".
    EXPECT_EQ(timeCaptions(-3).allPausesMinus, QStringLiteral("Tüm Nota  - -3"));
}

TEST_F(SettingsFixture, FirstRunKeepsTheDesignAndTheCloseWritesItExactly)
{
    loadSettings(store(), window, state);
    // With no file, the step is 500 and the scale is 0, and only the captions are set: no colour
    // setter runs.
    EXPECT_EQ(state.TimeStep, 500);
    EXPECT_EQ(state.ViewScale, 0);
    EXPECT_EQ(window.log, QStringList{QStringLiteral("captions 500")});
    EXPECT_FALSE(QFile::exists(path())); // loading creates nothing

    // An empty optional means the file was written; a returned Error means it was not.
    ASSERT_FALSE(saveSettings(store(), window, state).has_value());
    // Every designed colour is written: values that have a name are written by name, the rest as
    // "$" hex. "ir" holds the change-panel colour, and speed 100, tuning zeros and ahenk 0 are the
    // defaults.
    const std::pair<const char *, const char *> expected[] = {
        {"kc", "clBtnFace"}, {"ir", "clBtnFace"}, {"zr", "clSilver"}, {"by", "$00A56E3A"},
        {"bz", "$00F0F4F4"}, {"lz", "$00C8B99D"}, {"ly", "clWindowText"}, {"artirma", "500"},
        {"Gorunum", "0"}, {"Hiz", "100"}, {"Akort", "0;0;0;0;0;0;0;0;0;0;0;0;0;0"}, {"Ahenk", "0"}};
    for (const auto &[name, text] : expected)
        EXPECT_EQ(stored(QString::fromLatin1(name)), QString::fromLatin1(text)) << name;

    // And every value is stored as plain text, readable by the load again.
    FakeWindow again;
    SettingsValues state2;
    loadSettings(store(), again, state2);
    // Nine entries: the captions plus eight colour setters, the message panel among them. This
    // shows that every stored value is read back.
    EXPECT_EQ(again.log.size(), 9); // captions, kc, changePanel, messagePanel, zr, lz, ly, by, bz
}

TEST_F(SettingsFixture, ColoursApplyInTheirOrderAndTheMessagePanelFollowsTheChangePanel)
{
    writeFile("[General]\nkc=clRed\nir=clGreen\nzr=clBlue\nby=clWhite\nbz=clBlack\n"
              "lz=clLime\nly=clNavy\nartirma=250\nGorunum=125\n");
    loadSettings(store(), window, state);
    EXPECT_EQ(state.TimeStep, 250);
    EXPECT_EQ(state.ViewScale, 125);
    // Colours are applied in the load's own order, not in the file's: lz and ly come before by and
    // bz although the file lists them after, and the captions come first.
    const QStringList expected{"captions 250", "kc clRed", "changePanel clGreen", "messagePanel clGreen",
                               "zr clBlue", "lz clLime", "ly clNavy", "by clWhite", "bz clBlack"};
    EXPECT_EQ(window.log, expected);
}

TEST_F(SettingsFixture, AnyFormOfTheSameColourReadsAlikeAndIsWrittenByName)
{
    // Four spellings of the same colour: its name, its name in capitals, "$" hex and decimal.
    for (const char *text : {"clLime", "CLLIME", "$0000FF00", "65280"}) {
        writeFile(QByteArray("[General]\nlz=") + text + "\n");
        FakeWindow w;
        loadSettings(store(), w, state);
        EXPECT_EQ(w.list, 0x0000FF00) << text;
        ASSERT_FALSE(saveSettings(store(), w, state).has_value());
        // Whatever form was read, the save writes the name.
        EXPECT_EQ(stored(QStringLiteral("lz")), QStringLiteral("clLime")) << text;
    }
}

TEST_F(SettingsFixture, EmptyValueLeavesTheDesignedColour)
{
    // "kc=" is empty, so no setter runs for it and the window keeps clBtnFace, while zr is still
    // applied.
    writeFile("[General]\nkc=\nzr=clAqua\n");
    loadSettings(store(), window, state);
    EXPECT_EQ(window.window, clBtnFace);
    EXPECT_EQ(window.log, (QStringList{"captions 500", "zr clAqua"}));
}

TEST_F(SettingsFixture, StepAndScaleFallBackWithoutError)
{
    struct Case { const char *artirma; const char *gorunum; int step; int scale; };
    // Only unreadable or empty text falls back, to a step of 500 and a scale of 0, without any
    // error. 0, 5000 and -5 are kept as read, and "$10" is hex, so it gives 16.
    const Case cases[] = {
        {"abc", "x", 500, 0},  {"0", "75", 0, 75},     {"5000", "200", 5000, 200},
        {"", "", 500, 0},       {"$10", "-5", 16, -5},
        // Quoted, the blanks stay: a leading one is allowed, a trailing one is not.
        {"\" 7\"", "\"7 \"", 7, 0},
    };
    for (const Case &c : cases) {
        writeFile(QByteArray("[General]\nartirma=") + c.artirma + "\nGorunum=" + c.gorunum + "\n");
        FakeWindow w;
        SettingsValues s;
        loadSettings(store(), w, s);
        EXPECT_EQ(s.TimeStep, c.step) << c.artirma;
        EXPECT_EQ(s.ViewScale, c.scale) << c.gorunum;
        // The captions always follow the step that was read, here 500 for "abc".
        EXPECT_EQ(w.log, QStringList{QStringLiteral("captions %1").arg(c.step)});
    }
}

TEST_F(SettingsFixture, ValueOfAnotherTypeStopsBeforeAnythingIsApplied)
{
    // A list ("a,b" unquoted) or bytes are not text values.
    for (const char *line : {"ir=a,b", "Gorunum=@ByteArray(12)", "kc=@Rect(1 2 3 4)", "LY=1,2"}) {
        // The bad line comes after a valid zr and artirma, yet none of them may reach the window.
        writeFile(QByteArray("[General]\nzr=clRed\nartirma=250\n") + line + "\n");
        FakeWindow w;
        SettingsValues s;
        try {
            loadSettings(store(), w, s);
            ADD_FAILURE() << "no error for " << line;
        } catch (const Error &e) {
            // The key is the text before "="; in the message it must appear in single quotes,
            // compared without regard to case, so "LY=1,2" matches 'ly'.
            const QString name = QString::fromLatin1(line).section(QLatin1Char('='), 0, 0).toLower();
            EXPECT_TRUE(sev::errorText(e).contains(QStringLiteral("'%1'").arg(name), Qt::CaseInsensitive))
                << sev::errorText(e).toStdString();
        }
        // Nothing at all is applied, not even the captions.
        EXPECT_TRUE(w.log.isEmpty()) << line;
        // The step and scale take their defaults, so a close stores no step of 0.
        EXPECT_EQ(s.TimeStep, 500) << line;
        EXPECT_EQ(s.ViewScale, 0) << line;
    }
}

TEST_F(SettingsFixture, BadColourStopsInTheColourStep)
{
    // ir=xyz is the second colour, after a valid kc.
    writeFile("[General]\nkc=clRed\nir=xyz\nzr=clLime\nly=clBlack\nartirma=250\nGorunum=90\n");
    try {
        loadSettings(store(), window, state);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(sev::errorText(e).contains(QStringLiteral("'xyz'"))) << sev::errorText(e).toStdString();
    }
    // The step and scale are taken before the colours, so they keep the values read even though
    // the colour step stopped.
    EXPECT_EQ(state.TimeStep, 250);
    EXPECT_EQ(state.ViewScale, 90);
    // Colours are applied up to the bad one: kc is set, but ir and everything after it are not, so
    // zr never turns the pad from clSilver to clLime.
    EXPECT_EQ(window.log, (QStringList{"captions 250", "kc clRed"}));
    EXPECT_EQ(window.kontroller, clSilver);
}

TEST_F(SettingsFixture, UnreadableOrOddFilesReadAsEmpty)
{
    // A folder where the file should be, and a file without our section.
    QDir().mkpath(path());
    // A folder in the file's place loads as an empty file, giving the defaults without throwing.
    loadSettings(store(), window, state);
    EXPECT_EQ(state.TimeStep, 500);
    // Saving onto a folder must fail.
    EXPECT_TRUE(saveSettings(store(), window, state).has_value());
    QDir(path()).removeRecursively();

    // Keys under another section are ignored.
    writeFile("[Other]\nkc=clRed\n");
    FakeWindow w;
    loadSettings(store(), w, state);
    EXPECT_EQ(w.log, QStringList{"captions 500"});
}

TEST_F(SettingsFixture, FolderThatCannotBeCreatedWritesNothing)
{
    QFile blocker(dir.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder to be created lies under a plain file, so it cannot be made.
    const SettingsStore s(dir.path() + QStringLiteral("/blocker/Sevrinto/Sevrinto.ini"));
    EXPECT_TRUE(saveSettings(s, window, state).has_value());
    // The blocking file stays empty: the failed save wrote nothing into it.
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

TEST_F(SettingsFixture, GarbageInEveryValueNeverCrashes)
{
    // One to three fragments are joined at random for each key; some look like the encoded types
    // that QSettings writes.
    const QByteArray fragments[] = {
        "clLime", "$FFFFFFFFFF", "@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QColor\\0\\x1)",
        "@Variant(\\0\\0\\0\\t\\0\\0\\0\\xff\\xff\\xff\\xff)",
        "@Variant(\\0\\0\\0\\v\\0@\\0\\0\\0)", // a list claiming 2^30 entries
        "@ByteArray(", "@Invalid()",
        "\"unterminated", "a,b,c", "\\x", "\\u12", "@@x", "[", "]", "=", ";", "\xff\xfe\x00",
        "-2147483649", "0x", "@Size(1 2)", "@Point(", "\t \t", "\r", "\n", "\0"};
    // A fixed seed gives the same 200 files on every run, so a failing round can be repeated from
    // its number.
    QRandomGenerator gen(12345u);
    for (int round = 0; round < 200; ++round) {
        // Two rounds in three start with the section header; in the others the keys stand outside
        // any section.
        QByteArray content = (round % 3) ? QByteArray("[General]\n") : QByteArray();
        for (const QString &name : settingNames()) {
            content += name.toLatin1() + '=';
            const int parts = gen.bounded(1, 4);
            for (int p = 0; p < parts; ++p)
                content += fragments[gen.bounded(int(std::size(fragments)))];
            content += '\n';
        }
        // Every fifth round ends with 64 random bytes.
        if (round % 5 == 0) {
            QByteArray noise(64, '\0');
            for (char &c : noise)
                c = static_cast<char>(gen.bounded(256));
            content += noise;
        }
        writeFile(content);
        FakeWindow w;
        SettingsValues s;
        try {
            loadSettings(store(), w, s);
        } catch (const Error &) {
            // Reported to the user; start-up goes on.
        }
        // A close afterwards always leaves a file that loads cleanly.
        ASSERT_FALSE(saveSettings(store(), w, s).has_value()) << round;
        FakeWindow after;
        SettingsValues s2;
        EXPECT_NO_THROW(loadSettings(store(), after, s2)) << round;
        // The step must come back exactly as it was saved.
        EXPECT_EQ(s2.TimeStep, s.TimeStep) << round;
    }
}

TEST_F(SettingsFixture, PlaySpeedIsKeptAsHizAndAnythingButAStepMeansNormalSpeed)
{
    const std::pair<const char *, int> cases[] = {
        {"Hiz=50\n", 50}, {"Hiz=25\n", 25}, {"Hiz=200\n", 200}, {"", 100}, {"Hiz=\n", 100},
        {"Hiz=abc\n", 100}, {"Hiz=60\n", 100}, {"Hiz=0\n", 100}, {"Hiz=-50\n", 100}, {"hiz=75\n", 75}};
    int n = 0;
    for (const auto &[line, speed] : cases) {
        // A file of its own each: the settings reader caches what it read.
        const QString file = dir.path() + QStringLiteral("/speed%1.ini").arg(n++);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[General]\n") + line);
        f.close();
        SettingsValues s;
        // A value of 150 before the load shows that the load replaces it even when the key is
        // missing.
        s.PlaySpeed = 150;
        FakeWindow w;
        loadSettings(SettingsStore(file), w, s);
        EXPECT_EQ(s.PlaySpeed, speed) << line;
    }
    state.PlaySpeed = 75;
    ASSERT_FALSE(saveSettings(store(), window, state).has_value());
    EXPECT_EQ(stored(QStringLiteral("Hiz")), QStringLiteral("75"));
}

TEST_F(SettingsFixture, SoundDeviceAndLatencyAreKeptAndAnythingOddMeansTheDefault)
{
    struct Case {
        const char *lines;
        const char *device;
        int latencyMs;
    };
    const Case cases[] = {
        {"", "", 0},
        {"SesAygiti=alsa_output.usb-Focusrite_Scarlett-00.analog-stereo\nGecikme=20\n",
         "alsa_output.usb-Focusrite_Scarlett-00.analog-stereo", 20},
        {"SesAygiti=\"hw:CARD=PCH,DEV=0\"\nGecikme=Otomatik\n", "hw:CARD=PCH,DEV=0", 0},
        {"Gecikme=500\n", "", 500},
        {"Gecikme=501\n", "", 0},
        {"Gecikme=0\n", "", 0},
        {"Gecikme=-5\n", "", 0},
        {"Gecikme=12.5\n", "", 0},
        {"Gecikme=abc\n", "", 0},
        // Values of another type never stop the load here, unlike the colours.
        {"SesAygiti=a,b\nGecikme=1,2\nartirma=250\n", "", 0},
        {"SesAygiti=@ByteArray(out)\nartirma=250\n", "", 0},
    };
    int n = 0;
    // Latency is kept from 1 up to 500 ms; 501, negatives, fractions, text and "Otomatik" give 0.
    // The device name is kept as read, with the quotes removed, and a missing key gives an empty
    // name.
    for (const Case &c : cases) {
        const QString file = dir.path() + QStringLiteral("/sound%1.ini").arg(n++);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[General]\n") + c.lines);
        f.close();
        SettingsValues s;
        // These values before the load show that each case replaces them, even when a key is
        // missing.
        s.SoundDevice = QStringLiteral("before");
        s.SoundLatencyMs = 77;
        FakeWindow w;
        // Unlike a colour, a device or latency of another type must not make the load throw.
        ASSERT_NO_THROW(loadSettings(SettingsStore(file), w, s)) << c.lines;
        EXPECT_EQ(s.SoundDevice, QString::fromLatin1(c.device)) << c.lines;
        EXPECT_EQ(s.SoundLatencyMs, c.latencyMs) << c.lines;
    }

    // Written as text that reads back the same, a name with commas included.
    for (const auto &[device, latency, text] :
         {std::tuple{"hw:CARD=PCH,DEV=0", 40, "40"}, std::tuple{"", 0, "Otomatik"}}) {
        // A device name with commas must be written so that it reads back as one text, not as a
        // list.
        state.SoundDevice = QString::fromLatin1(device);
        state.SoundLatencyMs = latency;
        ASSERT_FALSE(saveSettings(store(), window, state).has_value());
        // A latency of 0 is written as "Otomatik", not as "0".
        EXPECT_EQ(stored(QStringLiteral("Gecikme")), QString::fromLatin1(text));
        SettingsValues back;
        FakeWindow w;
        loadSettings(store(), w, back);
        EXPECT_EQ(back.SoundDevice, QString::fromLatin1(device));
        EXPECT_EQ(back.SoundLatencyMs, latency);
    }
}

TEST_F(SettingsFixture, TuningIsKeptAsAkortAndAhenkInCents)
{
    state.NoteTuning = ussakTuning();
    state.NoteTuning.offsets[0] = komasToCents(1, -10.14); // 12.5 cents
    state.NoteTuning.ahenk = ahenkToCents(-2, 0);
    ASSERT_FALSE(saveSettings(store(), window, state).has_value());
    // Index 0 holds 12.5 and index 6 holds the -45.28 that comes from ussakTuning.
    EXPECT_EQ(stored(QStringLiteral("Akort")), QStringLiteral("12.5;0;0;0;0;0;-45.28;0;0;0;0;0;0;0"));
    // ahenkToCents(-2, 0) is stored as -200.
    EXPECT_EQ(stored(QStringLiteral("Ahenk")), QStringLiteral("-200"));

    SettingsValues back;
    FakeWindow w;
    loadSettings(store(), w, back);
    EXPECT_EQ(back.NoteTuning, state.NoteTuning);
    // readTuning reads the same tuning straight from the store, with no window involved.
    EXPECT_EQ(readTuning(store()), state.NoteTuning);
}

TEST_F(SettingsFixture, MalformedTuningMeansNoOffsetAndStopsNothing)
{
    // The settings file quotes a text with ";" in it, as its writer does.
    const QByteArray ussak = "0;0;0;0;0;0;-45.28;0;0;0;0;0;0;0";
    // Builds a quoted Akort line from the ussak text, optionally with the -45.28 at index 6
    // replaced by another text.
    const auto akort = [&ussak](const char *siReplacedBy = nullptr) {
        QByteArray v = ussak;
        if (siReplacedBy)
            v.replace("-45.28", siReplacedBy);
        return "Akort=\"" + v + "\"\n";
    };
    struct Case {
        QByteArray lines;
        bool ussakOffsets;
        double ahenk;
    };
    // Inside quotes, blanks around a number and a leading "+" are accepted. Any other fault in
    // Akort makes all offsets zero, and a bad Ahenk gives 0. The two keys are judged separately:
    // Ahenk=1381.13 is kept with no Akort at all.
    const Case cases[] = {
        {akort() + "Ahenk=-200\n", true, -200.0},
        {"Akort=\" 0; 0 ;0;0;0;0;-45.28 ;0;0;0;0;0;0;+0\"\nAhenk=\" 45.28 \"\n", true, 45.28},
        {"", false, 0.0},
        {"Akort=\nAhenk=\n", false, 0.0},
        {"Akort=abc\nAhenk=abc\n", false, 0.0},
        {"Akort=" + ussak + "\n", false, 0.0},                 // unquoted: the rest after ";" is a comment
        {"Akort=\"0;0\"\n", false, 0.0},                       // too few
        {"Akort=\"" + ussak + ";0\"\n", false, 0.0},           // too many
        {akort("-45.284"), false, 0.0},                         // three decimals
        {akort("-45,28"), false, 0.0},                          // a comma
        {"Akort=" + QByteArray(ussak).replace(';', ',') + "\n", false, 0.0}, // a list, not a text
        {akort("300"), false, 0.0},                             // beyond nine komas
        {akort("nan"), false, 0.0},
        {akort("1e2"), false, 0.0},
        {akort(""), false, 0.0},
        {"Akort=@ByteArray(" + ussak + ")\nAhenk=@ByteArray(12)\n", false, 0.0},
        {"Ahenk=-1400\n", false, 0.0},                         // beyond an octave and eight komas
        {"Ahenk=1381.13\n", false, 1381.13},                   // the very edge
        {"Ahenk=1,5\n", false, 0.0},
        {"Ahenk=0x10\n", false, 0.0},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A file of its own each: the settings reader caches what it read.
        const QString file = dir.path() + QStringLiteral("/tuning%1.ini").arg(n++);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nartirma=250\n" + c.lines + "lz=clLime\n");
        f.close();
        SettingsValues s;
        // An ahenk of 99 before the load shows that a missing or bad Ahenk is reset to 0, not left
        // as it was.
        s.NoteTuning.ahenk = 99.0; // whatever was there before is replaced
        FakeWindow w;
        ASSERT_NO_THROW(loadSettings(SettingsStore(file), w, s)) << c.lines.constData();
        // NoteOffsets{} is all zeros.
        EXPECT_EQ(s.NoteTuning.offsets, c.ussakOffsets ? ussakTuning().offsets : NoteOffsets{}) << c.lines.constData();
        EXPECT_DOUBLE_EQ(s.NoteTuning.ahenk, c.ahenk) << c.lines.constData();
        // The rest of the settings load as ever.
        EXPECT_EQ(s.TimeStep, 250) << c.lines.constData();
        // lz comes after Akort and Ahenk in the file and is still applied.
        EXPECT_EQ(w.list, 0x0000FF00) << c.lines.constData();
    }
}

TEST_F(SettingsFixture, TuningIsTakenEvenWhenAnotherValueStopsTheLoad)
{
    for (const QByteArray &bad : {QByteArray("kc=1,2\n"), QByteArray("lz=notacolour\n")}) {
        // Each file is named after the first two characters of its bad line, "kc" or "lz".
        const QString file = dir.path() + QStringLiteral("/stop-%1.ini").arg(QString::fromLatin1(bad.left(2)));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\n" + bad + "Akort=\"0;0;0;0;0;0;-45.28;0;0;0;0;0;0;0\"\nAhenk=-100\n");
        f.close();
        SettingsValues s;
        FakeWindow w;
        EXPECT_THROW(loadSettings(SettingsStore(file), w, s), Error) << bad.constData();
        // Although the bad colour makes the load throw, the Akort and Ahenk that follow it in the
        // file are still taken.
        EXPECT_EQ(s.NoteTuning.offsets, ussakTuning().offsets) << bad.constData();
        EXPECT_DOUBLE_EQ(s.NoteTuning.ahenk, -100.0) << bad.constData();
    }
}

TEST(TuningText, CentsAreWrittenWithAtMostTwoDecimals)
{
    // Values are rounded to two decimals with trailing zeros dropped. -0.001 prints as "0", not
    // "-0", and 0.005 rounds up to "0.01".
    const std::pair<double, const char *> cases[] = {
        {0.0, "0"}, {-0.001, "0"}, {-45.2830, "-45.28"}, {12.5, "12.5"}, {-200.0, "-200"}, {0.005, "0.01"},
        {1381.1321, "1381.13"},
    };
    for (const auto &[cents, text] : cases)
        EXPECT_EQ(centsText(cents), QString::fromLatin1(text)) << cents;
    NoteOffsets o{};
    o[6] = -45.28;
    o[13] = 215.09;
    EXPECT_EQ(akortText(o), QStringLiteral("0;0;0;0;0;0;-45.28;0;0;0;0;0;0;215.09"));
    // akortFromText reads back exactly the offsets that akortText wrote.
    EXPECT_EQ(akortFromText(akortText(o)), o);
}

TEST(TuningLibrary, NamedTuningsBesideTheSettings)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Sevrinto");
    const TuningLibrary library(folder);
    // The library file sits in the given folder, which need not exist before the first save.
    EXPECT_EQ(library.location(), folder + QStringLiteral("/Akortlar.ini"));
    EXPECT_TRUE(library.load().isEmpty()); // no file yet

    NoteOffsets husseyni{};
    husseyni[6] = -45.28;
    husseyni[3] = 22.64;
    const QList<NamedTuning> saved{{QString::fromUtf8("Hüseyni"), husseyni}, {QStringLiteral("Eşit ama adlı"), {}}};
    const std::optional<Error> error = library.save(saved);
    ASSERT_FALSE(error.has_value()) << errorText(*error).toStdString();
    QFile f(library.location());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One "name=offsets" line per tuning, each ended by LF, in the order saved, with names written
    // as UTF-8.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QString::fromUtf8("Hüseyni=0;0;0;22.64;0;0;-45.28;0;0;0;0;0;0;0\n"
                                "Eşit ama adlı=0;0;0;0;0;0;0;0;0;0;0;0;0;0\n"));
    f.close();
    const QList<NamedTuning> back = library.load();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].name, saved[0].name);
    EXPECT_EQ(back[0].offsets, husseyni);
    EXPECT_EQ(back[1].name, saved[1].name);
    EXPECT_EQ(back[1].offsets, NoteOffsets{});
}

TEST(TuningLibrary, LinesThatDoNotReadAreLeftOut)
{
    QTemporaryDir dir;
    const TuningLibrary library(dir.path());
    QFile f(library.location());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only two lines are kept: the first "Bir", and "İki" with the blanks around its name trimmed.
    // CR LF also ends a line.
    f.write("Bir=0;0;0;0;0;0;-45.28;0;0;0;0;0;0;0\r\n"
            "no equals sign\n"
            "=0;0;0;0;0;0;0;0;0;0;0;0;0;0\n"          // no name
            "Kısa=0;0;0\n"                           // too few offsets
            "Bozuk=0;0;0;0;0;0;x;0;0;0;0;0;0;0\n"     // not a number: not all zeros either
            "Bir=0;0;0;0;0;0;0;0;0;0;0;0;0;0\n"       // the same name again: the first stays
            "  İki  =1;0;0;0;0;0;0;0;0;0;0;0;0;0\n");
    f.close();
    const QList<NamedTuning> got = library.load();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].name, QStringLiteral("Bir"));
    EXPECT_DOUBLE_EQ(got[0].offsets[6], -45.28);
    EXPECT_EQ(got[1].name, QString::fromUtf8("İki"));
    EXPECT_DOUBLE_EQ(got[1].offsets[0], 1.0);

    const std::pair<const char *, const char *> names[] = {
        {"  Rast ", "Rast"}, {"", ""}, {"   ", ""}, {"a=b", ""}, {"iki\nsatır", ""}};
    for (const auto &[typed, clean] : names)
        EXPECT_EQ(TuningLibrary::cleanName(QString::fromUtf8(typed)), QString::fromUtf8(clean)) << typed;
}

TEST(TuningLibrary, AFileThatCannotBeWrittenIsRefusedAndTheOldOneStays)
{
    QTemporaryDir dir;
    // The folder's place is taken by a file: neither it nor the tunings can be made.
    QFile blocker(dir.path() + QStringLiteral("/Sevrinto"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The library is given a plain file as its folder.
    const std::optional<Error> error = TuningLibrary(blocker.fileName()).save({{QStringLiteral("a"), {}}});
    ASSERT_TRUE(error.has_value());
    // The error names the library file.
    EXPECT_TRUE(errorText(*error).contains(QStringLiteral("Akortlar.ini"))) << errorText(*error).toStdString();
}

TEST_F(SettingsFixture, TheMetronomesValuesAreKeptAndAnythingOddMeansOffAndTheDefaults)
{
    struct Case {
        const char *lines;
        const char *usul;
        int tempo;
        bool on;
        int countIn;
    };
    // Tempo is kept from 30 to 300, otherwise 120. Metronom is on only for "1", blanks around it
    // allowed. SayimOncesi keeps 1 and 2, while 3, -1 and text give 0. Usul is kept as any text,
    // with its blanks trimmed.
    const Case cases[] = {
        {"", "", 120, false, 0},
        {"Usul=Aksak 9/8\nTempo=90\nMetronom=1\nSayimOncesi=2\n", "Aksak 9/8", 90, true, 2},
        {"Tempo=30\nMetronom=0\nSayimOncesi=1\n", "", 30, false, 1},
        {"Tempo=300\nMetronom= 1 \n", "", 300, true, 0},
        {"Tempo=29\nMetronom=2\nSayimOncesi=3\n", "", 120, false, 0},
        {"Tempo=301\nMetronom=evet\nSayimOncesi=-1\n", "", 120, false, 0},
        {"Tempo=abc\nMetronom=\nSayimOncesi=x\n", "", 120, false, 0},
        {"Usul=  Curcuna 10/8 \n", "Curcuna 10/8", 120, false, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString file = dir.path() + QStringLiteral("/metronome%1.ini").arg(n++);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[General]\n") + c.lines);
        f.close();
        SettingsValues s;
        // Every value set before the load differs from its default, so each case shows the load
        // replacing it.
        s.Tempo = 77;
        s.Metronome = true;
        s.CountIn = 1;
        s.Usul = QStringLiteral("old");
        FakeWindow w;
        loadSettings(SettingsStore(file), w, s);
        EXPECT_EQ(s.Usul, QString::fromUtf8(c.usul)) << c.lines;
        EXPECT_EQ(s.Tempo, c.tempo) << c.lines;
        EXPECT_EQ(s.Metronome, c.on) << c.lines;
        EXPECT_EQ(s.CountIn, c.countIn) << c.lines;
    }
    state.Usul = QString::fromUtf8("Türk Aksağı 5/8");
    state.Tempo = 200;
    state.Metronome = true;
    state.CountIn = 2;
    ASSERT_FALSE(saveSettings(store(), window, state).has_value());
    EXPECT_EQ(stored(QStringLiteral("Usul")), QString::fromUtf8("Türk Aksağı 5/8"));
    EXPECT_EQ(stored(QStringLiteral("Tempo")), QStringLiteral("200"));
    EXPECT_EQ(stored(QStringLiteral("Metronom")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("SayimOncesi")), QStringLiteral("2"));
    SettingsValues back;
    FakeWindow w;
    loadSettings(store(), w, back);
    EXPECT_EQ(back.Usul, state.Usul);
    EXPECT_EQ(back.Tempo, 200);
    EXPECT_TRUE(back.Metronome);
    EXPECT_EQ(back.CountIn, 2);
    state.Metronome = false;
    // A tempo of 5 is below 30, so 120 is stored instead.
    state.Tempo = 5; // out of range: the default is stored
    ASSERT_FALSE(saveSettings(store(), window, state).has_value());
    EXPECT_EQ(stored(QStringLiteral("Metronom")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("Tempo")), QStringLiteral("120"));
}
