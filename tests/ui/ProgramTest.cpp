// The assembled program: settings at start and close, colours, view scale,
// the key dialog and the small commands, through the real windows.
#include "settings/SettingsStore.h"
#include "tests/support/FakeTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"
#include "ui/Action.h"
#include "ui/HotKeyField.h"
#include "ui/NoteListView.h"
#include "app/Program.h"
#include "ui/PadButton.h"
#include "ui/KeyDialog.h"
#include "ui/ChangePanel.h"
#include "ui/MainWindow.h"
#include "ui/HelpWindow.h"
#include "ui/AboutBox.h"
#include "ui/TuningDialog.h"
#include "document/NoteList.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;

namespace {

QString iniPath() { return SettingsStore::userFolder() + QStringLiteral("/Sevrinto.ini"); }

void writeIni(const QByteArray &text)
{
    QDir().mkpath(SettingsStore::userFolder());
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QString stored(const char *name)
{
    QSettings s(iniPath(), QSettings::IniFormat);
    return s.value(QString::fromLatin1(name)).toString();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(iniPath());
        QFile::remove(keyFile());
    }
    std::unique_ptr<Program> start(QStringList args = {})
    {
        Program::Options o;
        o.sound = &sink;
        o.arguments = std::move(args);
        o.keyFilePath = keyFile();
        auto p = std::make_unique<Program>(o);
        p->form().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&p->form()));
        return p;
    }
    static QString keyFile() { return scratchDir() + QStringLiteral("/Tuslar.ini"); }

    RecordingSink sink;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ProgramTest, SettingsThatCannotBeSavedAreReportedOnceAndTheCloseGoesOn)
{
    auto p = start();
    MainWindow &f = p->form();
    ASSERT_TRUE(QDir().mkpath(iniPath())); // a folder where the file belongs
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    f.close();
    QDir().rmdir(iniPath());
    QStringList errors;
    for (const AskedMessage &m : dialogs.messages)
        if (m.icon == MsgIcon::Error)
            errors << m.text;
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(errors[0], QStringLiteral("Ayarlar kaydedilemedi. \"%1\" dosyası oluşturulamıyor. Bu bir klasör.")
                             .arg(iniPath()));
}

TEST_F(ProgramTest, FirstRunStoresTheDesignedValuesAtClose)
{
    auto p = start();
    MainWindow &f = p->form();
    EXPECT_EQ(f.ownState().TimeStep, 500);
    EXPECT_EQ(f.action("all-pauses-plus")->caption(), QString::fromUtf8("Tüm Nota  + 500"));
    f.close();
    EXPECT_EQ(stored("kc"), QStringLiteral("clBtnFace"));
    EXPECT_EQ(stored("ir"), QStringLiteral("clBtnFace"));
    EXPECT_EQ(stored("zr"), QStringLiteral("clSilver"));
    EXPECT_EQ(stored("by"), QStringLiteral("$00A56E3A"));
    EXPECT_EQ(stored("bz"), QStringLiteral("$00F0F4F4"));
    EXPECT_EQ(stored("lz"), QStringLiteral("$00C8B99D"));
    EXPECT_EQ(stored("ly"), QStringLiteral("clWindowText"));
    EXPECT_EQ(stored("artirma"), QStringLiteral("500"));
    EXPECT_EQ(stored("Gorunum"), QStringLiteral("0"));
}

TEST_F(ProgramTest, DefaultColoursReachEveryButtonAndAreStored)
{
    auto p = start();
    MainWindow &f = p->form();
    f.runMenuCommand(QStringLiteral("colour-defaults"));
    for (PadButton *b : f.allPadButtons()) {
        EXPECT_EQ(b->faceColor(), 0x00C2D1D1);
        EXPECT_EQ(b->textColor(), 0x00A56E3A);
    }
    f.close();
    EXPECT_EQ(stored("kc"), QStringLiteral("$00FF8000"));
    EXPECT_EQ(stored("ir"), QStringLiteral("$00BDC5C6"));
    EXPECT_EQ(stored("zr"), QStringLiteral("$00C2D1D1"));
    EXPECT_EQ(stored("bz"), QStringLiteral("$00C2D1D1"));
    EXPECT_EQ(stored("lz"), QStringLiteral("$00BDC5C6"));
    EXPECT_EQ(stored("ly"), QStringLiteral("clBlack"));
}

TEST_F(ProgramTest, ColourCommandsCancelledAndPicked)
{
    auto p = start();
    MainWindow &f = p->form();
    // Cancelled button text colour: the change panel's buttons follow the first note button.
    f.runMenuCommand(QStringLiteral("colour-button-text"));
    EXPECT_EQ(f.ui().changePanel->listenNewButton()->textColor(), 0x00A56E3A);
    EXPECT_EQ(f.ui().noteButtons[0]->textColor(), 0x00A56E3A);
    // A picked frame colour is a fixed colour, no longer the system one.
    dialogs.colors.push_back(QColor(0x12, 0x34, 0x56));
    f.runMenuCommand(QStringLiteral("colour-frame"));
    EXPECT_EQ(f.colours().windowColor(), 0x00563412);
    dialogs.colors.push_back(QColor(1, 2, 3));
    f.runMenuCommand(QStringLiteral("colour-messages"));
    EXPECT_EQ(f.colours().changePanelColor(), f.colours().messagePanelColor());
    EXPECT_EQ(f.colours().changePanelColor(), 0x00030201);
    EXPECT_EQ(dialogs.colorStarts.size(), 3);
    EXPECT_EQ(f.colours().customColors().size(), 16);
    EXPECT_EQ(f.colours().customColors()[0], QColor(0xD1, 0xD1, 0xC2));
}

TEST_F(ProgramTest, StoredScaleIsAppliedOnceAndRoundTripsWithoutDrift)
{
    writeIni("[General]\nGorunum=125\n");
    auto p = start();
    MainWindow &f = p->form();
    EXPECT_EQ(f.ownState().ViewScale, 125);
    EXPECT_TRUE(f.ownState().ScaleApplied);
    EXPECT_EQ(f.ui().noteButtons[1]->geometry(), QRect(66, 10, 58, 48)); // 53,8,46,38 scaled by 125 %
    EXPECT_EQ(f.ui().noteListView->lineHeight(), 16); // 13 px lines scaled with their font
    // Hiding and showing again does not apply it a second time.
    f.hide();
    f.show();
    EXPECT_EQ(f.ui().noteButtons[1]->geometry(), QRect(66, 10, 58, 48));
    QTest::keyClick(&f, Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(f.ownState().ViewScale, 0);
    EXPECT_EQ(f.ui().noteButtons[1]->geometry(), QRect(53, 8, 46, 38));
    EXPECT_EQ(f.ui().noteListView->lineHeight(), 13);
    f.runMenuCommand(QStringLiteral("scale-200"));
    f.runMenuCommand(QStringLiteral("scale-100"));
    for (int i = 0; i < 14; ++i) {
        const QRect g = f.ui().noteButtons[i]->geometry();
        EXPECT_LE(std::abs(g.width() - 46), 1);
        EXPECT_LE(std::abs(g.height() - 38), 1);
    }
    EXPECT_EQ(f.ui().noteButtons[0]->font().pixelSize(), 11);
    f.runMenuCommand(QStringLiteral("scale-80"));
    f.runMenuCommand(QStringLiteral("scale-125"));
    EXPECT_EQ(f.ownState().ViewScale, 125);
    f.close();
    EXPECT_EQ(stored("Gorunum"), QStringLiteral("125"));
}

TEST_F(ProgramTest, GarbageSettingsStillLetTheProgramStart)
{
    writeIni("[General]\nkc=not a colour\nir=@Variant(garbage\nartirma=abc\nGorunum=75\nlz=1,2\n");
    auto p = start();
    MainWindow &f = p->form();
    EXPECT_TRUE(f.isVisible());
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    // A close after the error does not store a step of 0.
    f.close();
    EXPECT_NE(stored("artirma"), QStringLiteral("0"));
}

TEST_F(ProgramTest, SoundSettingsAskedFromTheMenuAreKeptAcrossARestart)
{
    {
        auto p = start();
        MainWindow &f = p->form();
        // Beside the key settings in the pop-up menu.
        const QList<QAction *> entries = f.commands().menu()->actions();
        const auto at = [&](const char *name) {
            for (int i = 0; i < entries.size(); ++i)
                if (entries[i]->objectName() == QLatin1String(name))
                    return i;
            return -1;
        };
        ASSERT_GE(at("menu-key-settings"), 0);
        EXPECT_EQ(at("menu-sound-settings"), at("menu-key-settings") + 1);
        EXPECT_EQ(entries[at("menu-sound-settings")]->text().remove(QLatin1Char('&')), QString::fromUtf8("Ses Ayarları..."));

        // Cancelled: nothing changes.
        f.runMenuCommand(QStringLiteral("sound-settings"));
        ASSERT_EQ(dialogs.soundRequests.size(), 1);
        EXPECT_EQ(dialogs.soundRequests[0].current, (SoundChoice{QString(), 0}));
        // Without a device output there is nothing to list.
        EXPECT_FALSE(dialogs.soundRequests[0].listDevices);
        EXPECT_EQ(f.ownState().SoundDevice, QString());

        dialogs.soundAnswers.push_back(SoundChoice{QStringLiteral("alsa_output.usb-headset"), 25});
        f.runMenuCommand(QStringLiteral("sound-settings"));
        EXPECT_EQ(f.ownState().SoundDevice, QStringLiteral("alsa_output.usb-headset"));
        EXPECT_EQ(f.ownState().SoundLatencyMs, 25);
        f.close();
    }
    EXPECT_EQ(stored("SesAygiti"), QStringLiteral("alsa_output.usb-headset"));
    EXPECT_EQ(stored("Gecikme"), QStringLiteral("25"));
    auto p = start();
    p->form().runMenuCommand(QStringLiteral("sound-settings"));
    ASSERT_EQ(dialogs.soundRequests.size(), 3);
    EXPECT_EQ(dialogs.soundRequests[2].current, (SoundChoice{QStringLiteral("alsa_output.usb-headset"), 25}));
}

TEST_F(ProgramTest, KeyDialogChangesANoteKeyAndItSurvivesARestart)
{
    {
        auto p = start();
        MainWindow &f = p->form();
        QTimer::singleShot(0, &p->keys(), [&] {
            KeyDialog &k = p->keys();
            k.keyFields[0]->setFocus();
            QTest::keyClick(k.keyFields[0], Qt::Key_Z);
            k.saveClicked();
            k.exitClicked();
        });
        QTest::keyClick(&f, Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(p->keys().isVisible());
        QTest::keyClick(&f, Qt::Key_Z);
        ASSERT_FALSE(sink.calls.empty());
        EXPECT_EQ(sink.calls.back().code, 0);
        f.close();
    }
    sink.calls.clear();
    auto p = start();
    QTest::keyClick(&p->form(), Qt::Key_Z);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].code, 0);
    QTest::keyClick(&p->form(), Qt::Key_A);
    EXPECT_EQ(sink.calls.size(), 1u); // A is no longer a note key
}

TEST_F(ProgramTest, HelpAboutAndMinimise)
{
    auto p = start();
    MainWindow &f = p->form();
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_TRUE(p->help().isVisible());
    f.runMenuCommand(QStringLiteral("about"));
    EXPECT_TRUE(p->about().isVisible());
    QTest::keyClick(&p->about(), Qt::Key_Shift);
    EXPECT_FALSE(p->about().isVisible());
    f.ui().autoRecord->click();
    f.state().FreeMode = false; // a recording in progress
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_TRUE(f.state().FreeMode);
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Kayıt İşlemi Tamamlandı"));
    EXPECT_TRUE(f.isMinimized() || f.windowState().testFlag(Qt::WindowMinimized));
}

namespace {
// The desktop's URL handler, standing in for a browser. With `canOpen` false
// it is registered under a method it does not have, which is how Qt sees a
// handler that cannot take the address: openUrl reports false.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    explicit BrowserStandIn(bool canOpen)
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, canOpen ? "open" : "missing");
    }
    ~BrowserStandIn() override
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
} // namespace

TEST_F(ProgramTest, NewVersionCommandSaysWhenThePageCannotBeOpened)
{
    auto p = start();
    for (const bool canOpen : {true, false}) {
        SCOPED_TRACE(canOpen ? "a browser takes the page" : "nothing can open it");
        dialogs.messages.clear();
        BrowserStandIn browser(canOpen);
        p->form().runMenuCommand(QStringLiteral("check-new-version"));
        if (canOpen) {
            ASSERT_EQ(browser.opened.size(), 1);
            EXPECT_EQ(browser.opened.first().host(), QStringLiteral("www.sevrinto.example"));
            EXPECT_TRUE(dialogs.messages.isEmpty());
            continue;
        }
        EXPECT_TRUE(browser.opened.isEmpty());
        ASSERT_EQ(dialogs.messages.size(), 1);
        const AskedMessage &m = dialogs.messages.first();
        EXPECT_TRUE(m.text.startsWith(QString::fromUtf8("Web sayfası açılamadı: www.sevrinto.example\n")))
            << m.text.toStdString();
        EXPECT_EQ(m.title, QStringLiteral("Sevrinto")); // as the program's other error boxes
        EXPECT_EQ(m.icon, MsgIcon::Error);
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
    }
}

TEST_F(ProgramTest, OnlyTheUnboundCommandsAreDisabled)
{
    auto p = start();
    QStringList disabled;
    for (Action *a : p->form().actions())
        if (!a->isEnabled())
            disabled << a->name();
    disabled.sort();
    // Besides them only undo and redo, with nothing to undo or redo yet.
    EXPECT_EQ(disabled, QStringList({"insert-note", "pause-minus", "pause-plus", "redo", "redo-shift", "stop", "undo"}));
    QStringList unbound;
    for (Action *a : p->form().actions())
        if (!a->hasHandler())
            unbound << a->name();
    unbound.sort();
    EXPECT_EQ(unbound, QStringList({"insert-note", "pause-minus", "pause-plus", "stop"}));
}

TEST_F(ProgramTest, TheStoredTuningPlaysOpensTheCommandLineMidiAndIsStoredAgain)
{
    // A MIDI file whose only note is A3 bent 45.28 cents down (two-semitone
    // range: 8192 - 1855 = 6337): Uşşak's Sİ two semitones down.
    const QString midi = scratchDir() + QStringLiteral("/bent.mid");
    {
        QFile f(midi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromHex("4D546864000000060000000101F4" "4D54726B00000011"
                                    "00E04131" "00903964" "8360803900" "00FF2F00"));
    }
    writeIni("[General]\nAkort=\"0;0;0;0;0;0;-45.28;0;0;0;0;0;0;0\"\nAhenk=-200\n");
    Tuning expected = ussakTuning();
    expected.ahenk = -200.0;
    {
        auto p = start({midi});
        MainWindow &f = p->form();
        EXPECT_EQ(f.tuning(), expected);
        ASSERT_FALSE(sink.tunings.empty());
        EXPECT_EQ(sink.tunings.back(), expected);
        // Opened from the command line under the stored tuning: Sİ, not moved.
        EXPECT_EQ(f.notes().noteLines(), QStringList{QStringLiteral("06=0")});
        EXPECT_EQ(f.statusText(), QString::fromUtf8("MIDI Açıldı... Taşınan Nota: 0"));
        // The menu entry opens the dialog (answered here by closing it at once).
        QTimer::singleShot(0, &p->tuning(), [&p] { p->tuning().reject(); });
        f.runMenuCommand(QStringLiteral("tuning-settings"));
        EXPECT_EQ(f.tuning(), expected);
        f.close();
    }
    EXPECT_EQ(stored("Akort"), QStringLiteral("0;0;0;0;0;0;-45.28;0;0;0;0;0;0;0"));
    EXPECT_EQ(stored("Ahenk"), QStringLiteral("-200"));
}

#include "ProgramTest.moc"
