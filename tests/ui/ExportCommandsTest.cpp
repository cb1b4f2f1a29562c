// The sound and MIDI exports and the opening of MIDI files, driven through
// the main window's menu with scripted answers.
#include "document/EditHistory.h"
#include "document/MidiFile.h"
#include "tests/support/MidiFixtures.h"
#include "document/NoteFile.h"
#include "document/NoteList.h"
#include "document/SoundFile.h"
#include "tests/support/FakeTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowFixture.h"
#include "ui/CommandMap.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;

namespace {

// trigger looks up the menu action by name through entry. Its ASSERT_TRUE leaves only this helper
// when the action is missing.
class Export : public WindowFixture {
protected:
    void SetUp() override { openWindow(); }
    void trigger(const char *name)
    {
        QAction *a = entry(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
};

} // namespace

TEST_F(Export, FileMenuOffersTheExports)
{
    // The File menu is found by object name, and all its captions are printed if an expectation
    // fails.
    QMenu *file = form->commands().menu()->findChild<QMenu *>(QStringLiteral("menu-file"));
    ASSERT_TRUE(file);
    QStringList captions;
    for (QAction *a : file->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains(QString::fromUtf8("Ses Dosyası Olarak Kaydet..."))) << captions.join('|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("MIDI Olarak Kaydet...")));
}

TEST_F(Export, SoundAndMidiFilesOfTheList)
{
    // Nothing to export: no dialog.
    trigger("menu-save-sound");
    trigger("menu-save-midi");
    // With an empty list, neither export opens a file dialog.
    EXPECT_TRUE(dialogs.requests.isEmpty());

    fill({"00=0", "05=120", "12=300"});
    dialogs.fileNames.push_back(path("tune.flac"));
    trigger("menu-save-sound");
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.last().filter,
              QString::fromUtf8("WAV Ses Dosyası (*.wav);;FLAC Ses Dosyası (*.flac)"));
    // One filter offers both formats, and the name's suffix picks the format: the .flac file
    // starts with "fLaC" and the .wav file with "RIFF".
    EXPECT_TRUE(readWholeFile(path("tune.flac")).startsWith("fLaC"));

    dialogs.fileNames.push_back(path("tune.wav"));
    trigger("menu-save-sound");
    EXPECT_TRUE(readWholeFile(path("tune.wav")).startsWith("RIFF"));

    dialogs.fileNames.push_back(path("tune.mid"));
    trigger("menu-save-midi");
    EXPECT_EQ(dialogs.requests.last().defaultSuffix, QStringLiteral("mid"));
    // The MIDI file must equal midiFileOf for the same lines, with the base name "tune" and no
    // suffix.
    EXPECT_EQ(readWholeFile(path("tune.mid")), midiFileOf(notes(), QStringLiteral("tune")));

    // A folder in the way: the general error handler says so, nothing else changes.
    QDir(dir.path()).mkdir(QStringLiteral("taken.wav"));
    dialogs.fileNames.push_back(path("taken.wav"));
    trigger("menu-save-sound");
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().icon, MsgIcon::Error);
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("dosyası oluşturulamıyor")));
    EXPECT_EQ(notes().size(), 3);
}

TEST_F(Export, OpenTakesMidiFilesAndSaysHowManyNotesMoved)
{
    // C4 (DO-İ), then C#4, which is not on the pad, 250 ms later.
    const QByteArray midi = QByteArray::fromHex("4D546864000000060000000101F4"
                                                "4D54726B0000000D" "00903C64" "817A903D64" "00FF2F00");
    {
        QFile f(path("song.mid"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(midi);
    }
    dialogs.fileNames.push_back(path("song.mid"));
    form->runMenuCommand(QStringLiteral("open-list"));
    EXPECT_TRUE(dialogs.requests.last().filter.contains(QStringLiteral("*.mid *.midi")));
    // Note lists go by the program's own name.
    EXPECT_TRUE(dialogs.requests.last().filter.startsWith(QStringLiteral("Sevrinto Nota Listesi (*.Znl *.znl);;")));
    // Both events land on code 08; the status reports one note moved to get there.
    EXPECT_EQ(notes(), QStringList({"08=0", "08=250"}));
    EXPECT_EQ(form->notes().displayLine(0), QString::fromUtf8("DO-İ (08)"));
    EXPECT_EQ(form->ui().noteCountLabel->text(), QString::fromUtf8("Toplam Nota Sayısı : 2"));
    EXPECT_EQ(form->statusText(), QString::fromUtf8("MIDI Açıldı... Taşınan Nota: 1"));

    // A broken MIDI file: reported, the list stays.
    {
        QFile f(path("broken.mid"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("4D546864000000060000000101F4" "4D54726B00000003" "003C64")); // no status
    }
    dialogs.fileNames.push_back(path("broken.mid"));
    form->runMenuCommand(QStringLiteral("open-list"));
    // A broken file is reported and the lines from the last good open stay.
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("okunabilir bir MIDI dosyası değil")));
    EXPECT_EQ(notes(), QStringList({"08=0", "08=250"}));
    EXPECT_TRUE(form->isEnabled());

    // From the command line (and the file manager) as well: a window started
    // with the file's name.
    MainWindow::Options o;
    o.sound = &sink;
    o.clock = &clock;
    o.loop = &loop;
    o.arguments = QStringList{path("song.mid")};
    MainWindow started(o);
    started.startUp();
    EXPECT_EQ(started.notes().noteLines(), QStringList({"08=0", "08=250"}));
}

TEST_F(Export, OpenFitsAMidiTuneWhenTheUserTakesTheFittedTuningAndUndoGivesItBack)
{
    // Written two octaves and a minor third above the pad, with koma bends.
    {
        QFile f(path("high.mid"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bentTuneMidi(huseyniPhrase(), 27));
    }
    // todays is what the declined open gives: fifteen lines on 10, the first with pause 0.
    const QStringList todays(15, QStringLiteral("10=0"));
    const QString fitted = QString::fromUtf8("15 nota: hepsi yerinde · ahenk +3 · Sİ −2 koma");
    Tuning fittedTuning = ussakTuning();
    fittedTuning.ahenk = 300;

    // Declined: today's mapping, the tuning as it was.
    dialogs.fileNames.push_back(path("high.mid"));
    // No keeps today's mapping and the equal tuning, and the status still counts all fifteen notes
    // as moved.
    dialogs.answers.push_back(MsgResult::No);
    form->runMenuCommand(QStringLiteral("open-list"));
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("UYARI"));
    EXPECT_EQ(dialogs.messages.last().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(dialogs.messages.last().text.contains(fitted)) << dialogs.messages.last().text.toStdString();
    EXPECT_EQ(notes().first(), QStringLiteral("10=0"));
    EXPECT_EQ(notes().size(), 15);
    EXPECT_TRUE(form->tuning().isEqual());
    EXPECT_EQ(form->statusText(), QString::fromUtf8("MIDI Açıldı... Taşınan Nota: 15"));

    // Taken: the notes on their pad notes, the fitted tuning, one undo step.
    dialogs.fileNames.push_back(path("high.mid"));
    dialogs.answers.push_back(MsgResult::Yes);
    // Yes puts the notes on their pad notes and sets the fitted tuning, which is the Uşşak tuning
    // with ahenk 300. A single undo gives back both the old tuning and the old lines, and redo
    // brings both back.
    form->runMenuCommand(QStringLiteral("open-list"));
    const QStringList onThePad = {"05=0",   "06=250", "08=250", "09=250", "11=500", "09=125", "08=125", "06=250",
                                  "05=250", "04=500", "03=250", "02=250", "01=500", "02=250", "05=750"};
    EXPECT_EQ(notes(), onThePad);
    EXPECT_EQ(form->notes().displayLine(1), QString::fromUtf8("Sİ (06)"));
    EXPECT_EQ(form->tuning(), fittedTuning);
    EXPECT_EQ(form->statusText(), fitted);
    ASSERT_TRUE(form->history().canUndo());
    form->runMenuCommand(QStringLiteral("undo"));
    EXPECT_TRUE(form->tuning().isEqual());
    EXPECT_EQ(notes().mid(0, 2), QStringList({"10=0", "10=250"}));
    form->runMenuCommand(QStringLiteral("redo"));
    EXPECT_EQ(form->tuning(), fittedTuning);
    EXPECT_EQ(notes(), onThePad);

    // Opened again under the fitted tuning: nothing to ask (but whether the
    // retuned list, never saved, may go: not saved).
    const qsizetype asked = dialogs.messages.size();
    // The queued choice answers the question about losing the unsaved retuned list. That question
    // is a choice and not a message, so the message count stays the same and shows that no fit was
    // offered again.
    dialogs.choiceAnswers.push_back(1);
    dialogs.fileNames.push_back(path("high.mid"));
    form->runMenuCommand(QStringLiteral("open-list"));
    EXPECT_EQ(dialogs.messages.size(), asked);
    EXPECT_EQ(form->statusText(), fitted);
}

TEST_F(Export, AMidiTuneNamedAtStartIsFittedAfterTheStoredTuningIsLoaded)
{
    {
        QFile f(path("high.mid"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bentTuneMidi(huseyniPhrase(), 27));
    }
    Tuning fittedTuning = ussakTuning();
    fittedTuning.ahenk = 300;
    MainWindow::Options o;
    o.sound = &sink;
    o.clock = &clock;
    o.loop = &loop;
    o.arguments = QStringList{path("high.mid")};
    MainWindow started(o);
    // The settings store gives back the tuning it holds (the equal one).
    QObject::connect(&started, &MainWindow::settingsLoadRequested,
                     [&started] { started.ownState().NoteTuning = equalTuning(); });
    const qsizetype asked = dialogs.messages.size();
    dialogs.answers.push_back(MsgResult::Yes);
    started.startUp();
    ASSERT_EQ(dialogs.messages.size(), asked + 1) << "the fit is offered at start too";
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("UYARI"));
    EXPECT_EQ(started.tuning(), fittedTuning) << "the fitted tuning taken stays after the settings";
    EXPECT_EQ(started.notes().noteLines().first(), QStringLiteral("05=0"));
    EXPECT_EQ(started.outerSize().height(), 400);
}

TEST_F(Export, OpenAsksWhichPartOfAScoreWithSeveral)
{
    // Each part holds two notes on the given step, in octaves 3 and 4, one division apart.
    const auto part = [](const char *id, const char *step) {
        return QByteArray("<part id=\"") + id + "\"><measure><attributes><divisions>1</divisions></attributes>"
            + "<note><pitch><step>" + step + "</step><octave>3</octave></pitch><duration>1</duration></note>"
            + "<note><pitch><step>" + step + "</step><octave>4</octave></pitch><duration>1</duration></note>"
            + "</measure></part>";
    };
    {
        QFile f(path("two.musicxml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<score-partwise><part-list><score-part id=\"P1\"><part-name>Ses</part-name></score-part>"
                "<score-part id=\"P2\"/></part-list>" + part("P1", "C") + part("P2", "D") + "</score-partwise>");
    }
    fill({"05=1"});
    // Cancelled: nothing opens.
    dialogs.fileNames.push_back(path("two.musicxml"));
    // An empty item answer cancels. The choice was still offered, listing P1 by its part-name and
    // P2, which has none, by its id, and the list keeps its one line.
    dialogs.itemAnswers.push_back(std::nullopt);
    form->runMenuCommand(QStringLiteral("open-list"));
    ASSERT_EQ(dialogs.choices.size(), 1);
    EXPECT_EQ(dialogs.choices[0].mid(2), QStringList({"1. Ses", "2. P2"}));
    EXPECT_EQ(notes(), QStringList({"05=1"}));
    EXPECT_TRUE(dialogs.requests.last().filter.contains(QStringLiteral("*.musicxml *.xml *.mxl")));

    // The second part: its Re notes, half a second apart (the default tempo).
    dialogs.fileNames.push_back(path("two.musicxml"));
    // Item 1 is the second part. Its two Re notes become "01=0" and "09=500", and no note had to
    // be moved.
    dialogs.itemAnswers.push_back(1);
    form->runMenuCommand(QStringLiteral("open-list"));
    EXPECT_EQ(notes(), QStringList({"01=0", "09=500"}));
    EXPECT_EQ(form->statusText(), QString::fromUtf8("MusicXML Açıldı... Taşınan Nota: 0"));
}

TEST_F(Export, TheWindowsTuningGoesIntoTheFilesAndTheMidiOpen)
{
    Tuning t = ussakTuning();
    // With a non-equal tuning set on the window, the sound file must equal one made with that
    // tuning and differ from one made without it. The MIDI export gets the tuning in the same way.
    t.ahenk = ahenkToCents(1, 1);
    form->setTuning(t);
    fill({"05=0", "06=100"});
    dialogs.fileNames.push_back(path("tuned.wav"));
    trigger("menu-save-sound");
    EXPECT_EQ(readWholeFile(path("tuned.wav")), soundFileOf(notes(), SoundFormat::Wav, t));
    EXPECT_NE(readWholeFile(path("tuned.wav")), soundFileOf(notes(), SoundFormat::Wav));
    dialogs.fileNames.push_back(path("tuned.mid"));
    trigger("menu-save-midi");
    EXPECT_EQ(readWholeFile(path("tuned.mid")), midiFileOf(notes(), QStringLiteral("tuned"), t));

    // Opened under the same tuning, the bent Sİ is Sİ and nothing moved.
    dialogs.fileNames.push_back(path("tuned.mid"));
    // Read back under the same tuning, the two lines come back unchanged and the status reports
    // none moved.
    form->runMenuCommand(QStringLiteral("open-list"));
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("05=0"), QStringLiteral("06=100")}));
    EXPECT_EQ(form->statusText(), QString::fromUtf8("MIDI Açıldı... Taşınan Nota: 0"));
}
