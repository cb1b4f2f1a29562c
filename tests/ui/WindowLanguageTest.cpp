// The main window's own words in English and back: what it says after a
// command, the captions a setting rewrites, its hints and its questions
// follow a change of language while they show, and Turkish comes back as it
// was.
#include "audio/AudioOutput.h"
#include "document/NoteList.h"
#include "music/Tuning.h"
#include "tests/support/VisibleTexts.h"
#include "tests/support/WindowFixture.h"
#include "ui/ChangePanel.h"
#include "ui/Language.h"
#include "ui/NoteListView.h"
#include "ui/SoundStatus.h"
#include "ui/StatusLine.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace sev;

namespace {

class WindowLanguage : public sevtest::WindowFixture {
protected:
    void TearDown() override { setInterfaceLanguage(Language::Turkish); }

    QString hint(int code)
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(form->ui().noteButtons[code], &enter);
        return form->ui().noteButtons[code]->toolTip();
    }
    void press(int code) { QTest::mouseClick(form->ui().noteButtons[code], Qt::LeftButton); }
};

} // namespace

// Each text is read in Turkish, in English after the switch (without being
// set again), and in Turkish again after the switch back. Compared as UTF-8
// so that a failure shows the words.
TEST_F(WindowLanguage, ShownTextsChangeWhereTheyAreAndComeBack)
{
    openWindow();
    fill({"05=0", "06=250"});
    form->document().setTimeCaptions(250);
    struct Case {
        const char *what;
        std::function<void()> setUp;
        std::function<QString()> read;
        const char *turkish;
        const char *english;
    };
    const MainWindowWidgets &ui = form->ui();
    const auto status = [this] { return form->statusText(); };
    // C4, then C#4, which the pad does not have: one note moved.
    const QByteArray midi = QByteArray::fromHex("4D546864000000060000000101F4"
                                                "4D54726B0000000D" "00903C64" "817A903D64" "00FF2F00");
    const Case cases[] = {
        {"tune opened",
         [&] {
             QFile f(path("song.mid"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(midi);
             f.close();
             dialogs.fileNames.push_back(path("song.mid"));
             form->action(QStringLiteral("open-list"))->execute();
         },
         status, "MIDI Açıldı... Taşınan Nota: 1", "MIDI opened... Notes moved: 1"},
        {"note count", [] {}, [&] { return ui.noteCountLabel->text(); }, "Toplam Nota Sayısı : 2", "Total notes: 2"},
        {"time caption", [] {}, [this] { return form->action(QStringLiteral("pause-plus"))->caption(); },
         "Zaman + 250", "Time + 250"},
        {"time caption in the menu", [] {}, [this] { return entry("menu-all-pauses-minus")->text(); },
         "Tüm Nota  - 250", "All notes - 250"},
        {"sound corner", [] {}, [&] { return ui.soundIndicator->text(); }, "Ses yok", "No sound"},
        {"free play", [this] { press(5); }, status, "Serbest...(Kayıt Yok)", "Free play (not recording)"},
        {"recording",
         [&] {
             ui.autoRecord->setChecked(true);
             press(5);
         },
         status, "Kayıt yapılıyor... DUR", "Recording... STOP"},
        {"recording ended", [&] { ui.statusButton->click(); }, status, "Kayıt İşlemi Tamamlandı",
         "Recording finished"},
        {"change panel", [&] { ui.changePanel->show(); },
         [&] { return ui.changePanel->findChild<QPushButton *>(QStringLiteral("cancelButton"))->text(); },
         "&VAZGEÇ", "&Cancel"},
    };
    for (const Case &c : cases) {
        c.setUp();
        EXPECT_EQ(c.read().toStdString(), c.turkish) << c.what;
        ASSERT_TRUE(setInterfaceLanguage(Language::English));
        EXPECT_EQ(c.read().toStdString(), c.english) << c.what;
        setInterfaceLanguage(Language::Turkish);
        EXPECT_EQ(c.read().toStdString(), c.turkish) << c.what;
    }
}

TEST_F(WindowLanguage, PlayingStatusKeepsItsSpeedAndLoopInEitherLanguage)
{
    openWindow();
    fill({"05=0", "06=5000"});
    form->playback().setPlaySpeed(150);
    form->playback().toggleLoop();
    form->playback().play();
    const QString turkish = form->statusText();
    EXPECT_EQ(turkish, QString::fromUtf8("Notalar Çalınıyor... (%150, Döngü)"));
    ASSERT_TRUE(setInterfaceLanguage(Language::English));
    EXPECT_EQ(form->statusText(), QStringLiteral("Playing the notes... (150%, loop)"));
    setInterfaceLanguage(Language::Turkish);
    EXPECT_EQ(form->statusText(), turkish);
    form->playback().stopPlayback();
}

// In English the hint names the sounding pitch by its letter and octave
// too; the Turkish hint is the same as before the switch.
TEST_F(WindowLanguage, NoteHintAddsTheLetterNameInEnglish)
{
    openWindow();
    const QString turkishLa = hint(5);
    EXPECT_TRUE(turkishLa.startsWith(QStringLiteral("LA, 220.0 Hz\n"))) << turkishLa.toStdString();
    ASSERT_TRUE(setInterfaceLanguage(Language::English));
    // The hint that already shows follows the switch.
    const QString englishLa = form->ui().noteButtons[5]->toolTip();
    EXPECT_TRUE(englishLa.startsWith(QStringLiteral("LA (A3), 220.0 Hz\nShortcut -> "))) << englishLa.toStdString();
    EXPECT_FALSE(sevtest::hasTurkishLetters(englishLa)) << englishLa.toStdString();

    form->setTuning(ussakTuning());
    const QString si = hint(6);
    EXPECT_TRUE(si.startsWith(QString::fromUtf8("Sİ (B3 -45\u00A2), 2 koma flat, 240.6 Hz\n"))) << si.toStdString();
    setInterfaceLanguage(Language::Turkish);
    EXPECT_EQ(form->ui().noteButtons[5]->toolTip(), turkishLa);
    EXPECT_TRUE(form->ui().noteButtons[6]->toolTip().startsWith(QString::fromUtf8("Sİ, 2 koma bemol, 240.6 Hz\n")));
}

// Questions, errors and file dialogs are worded when they open.
TEST_F(WindowLanguage, DialogsOpenedInEnglishSpeakEnglish)
{
    openWindow();
    fill({"05=0", "06=250"});
    ASSERT_TRUE(setInterfaceLanguage(Language::English));

    form->ui().noteListView->setSelectedIndex(-1);
    form->action(QStringLiteral("delete-selected"))->execute();
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Error"));
    const QString said = dialogs.messages.last().text;
    EXPECT_FALSE(sevtest::hasTurkishLetters(said)) << said.toStdString();

    dialogs.fileNames.push_back(QString());
    form->action(QStringLiteral("open-list"))->execute();
    ASSERT_FALSE(dialogs.requests.isEmpty());
    const FileDialogRequest open = dialogs.requests.last();
    EXPECT_EQ(open.caption, QStringLiteral("Open"));
    // The patterns stay as they are: the dialog and the suffix follow them.
    for (const char *pattern : {"(*.Znl *.znl)", "(*.mid *.midi)", "(*.musicxml *.xml *.mxl)"})
        EXPECT_TRUE(open.filter.contains(QLatin1String(pattern))) << pattern;
    EXPECT_EQ(open.filter.count(QStringLiteral(";;")), 2);
    EXPECT_FALSE(sevtest::hasTurkishLetters(open.filter)) << open.filter.toStdString();

    dialogs.inputAnswers.push_back(QStringLiteral("100"));
    form->action(QStringLiteral("time-step"))->execute();
    ASSERT_FALSE(dialogs.inputs.isEmpty());
    for (const QString &text : dialogs.inputs.last())
        EXPECT_FALSE(sevtest::hasTurkishLetters(text)) << text.toStdString();
    EXPECT_EQ(form->action(QStringLiteral("pause-minus"))->caption(), QStringLiteral("Time - 100"));

    // A recording that is left asks first, in the language of the moment.
    form->ui().autoRecord->setChecked(true);
    press(5);
    dialogs.answers.push_back(MsgResult::No);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("WARNING"));
    const QString asked = dialogs.messages.last().text;
    EXPECT_FALSE(sevtest::hasTurkishLetters(asked)) << asked.toStdString();
}

// The sound's words carry the delay with the language's decimal sign, and a
// text made before a switch is worded in the new language when shown again.
TEST(SoundWords, DelayWithTheDecimalSignOfTheLanguage)
{
    AudioOutput::Options o;
    o.backend = "sdl"; // SDL's dummy driver in the tests: a fixed delay of 3 ms
    AudioOutput out(std::move(o));
    ASSERT_TRUE(out.isOpen());
    struct Case {
        std::function<QString()> words;
        const char *turkish;
        const char *english;
    };
    const Case cases[] = {
        {soundIndicatorWords(&out), "SDL · 3,0 ms", "SDL · 3.0 ms"},
        {soundIndicatorWords(nullptr), "Ses yok", "No sound"},
        {soundStatusWords(AudioOutput::Event::Playing, out), "Ses: SDL, gecikme 3,0 ms", "Sound: SDL, delay 3.0 ms"},
        {soundStatusWords(AudioOutput::Event::Lost, out),
         "Ses aygıtı kayboldu: program sessiz çalışıyor, aygıt dönünce ses kendiliğinden gelir.",
         "The sound device was lost: the program runs silent, and the sound comes back by itself with the device."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.words().toStdString(), c.turkish);
        ASSERT_TRUE(setInterfaceLanguage(Language::English));
        EXPECT_EQ(c.words().toStdString(), c.english);
        setInterfaceLanguage(Language::Turkish);
    }
    EXPECT_EQ(soundStatusText(AudioOutput::Event::NoDevice, out),
              QString::fromUtf8("Ses aygıtı bulunamadı: program sessiz çalışıyor."));
}
