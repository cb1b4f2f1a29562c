// The main window driven as a user would: QTest key and mouse events on the
// real widgets, a fake clock and event loop so recording and playback run
// in simulated time, scripted answers for message boxes and file dialogs.
#include "music/NoteTable.h"
#include "document/NoteList.h"
#include "tests/support/FakeTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"
#include "ui/NoteListView.h"
#include "ui/ToolStrip.h"
#include "ui/ChangePanel.h"
#include "ui/ErrorHandler.h"
#include "ui/MainWindow.h"
#include "ui/StatusLine.h"
#include "ui/ViewCommands.h"
#include "ui/PlaybackCommands.h"
#include "ui/DocumentCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

namespace {

struct Window {
    FakeClock clock;
    FakeLoop loop{clock};
    RecordingSink sink;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> form;
    int saves = 0;

    explicit Window(QStringList args = {})
    {
        MainWindow::Options o;
        o.sound = &sink;
        o.clock = &clock;
        o.loop = &loop;
        o.arguments = std::move(args);
        form = std::make_unique<MainWindow>(o);
        loop.runTimerAction = [this](const std::function<void()> &a) { runCommand(form.get(), a); };
        QObject::connect(form.get(), &MainWindow::settingsSaveRequested, [this] { ++saves; });
        QObject::connect(form.get(), &MainWindow::settingsLoadRequested, [this] {
            form->ownState().TimeStep = 500;
            form->document().setTimeCaptions(500);
        });
        form->startUp();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != form.get())
            target = form.get();
        QTest::keyClick(target, k, mods);
    }
    // Schedules a key press `ms` after now on the fake clock.
    void keyAfter(int ms, Qt::Key k) { loop.after(milliseconds(ms), [this, k] { key(k); }); }
    void stopAfter(int ms) { loop.after(milliseconds(ms), [this] { form->ui().statusButton->click(); }); }
    QStringList noteLines() const { return form->notes().noteLines(); }
    QStringList displayLines() const { return form->notes().displayLines(); }
};

} // namespace

TEST(MainWindow, LayoutCaptionAndStartSize)
{
    Window w;
    MainWindow &f = *w.form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Sevrinto v3.3 - www.sevrinto.example"));
    EXPECT_EQ(f.outerSize(), QSize(489, 170));
    EXPECT_EQ(f.ui().noteButtons[0]->geometry(), QRect(7, 8, 46, 38));
    EXPECT_EQ(f.ui().noteButtons[9]->geometry(), QRect(422, 8, 46, 38));
    EXPECT_EQ(f.ui().noteButtons[10]->geometry(), QRect(284, 49, 46, 38));
    EXPECT_EQ(f.ui().noteButtons[13]->text(), QString::fromUtf8("BİTİŞ"));
    EXPECT_EQ(f.ui().autoRecord->text(), QStringLiteral("&Otomatik Kayıt Yap"));
    EXPECT_EQ(f.ui().noteListView->geometry(), QRect(7, 124, 461, 181));
    EXPECT_EQ(f.ui().noteCountLabel->text(), QString::fromUtf8("Toplam nota Sayısı :"));
    EXPECT_FALSE(f.ui().changePanel->isVisible());
    EXPECT_EQ(f.ui().changePanel->y(), 1); // moved up at the first show
    EXPECT_EQ(f.ui().stopButton->text(), QStringLiteral("DUR"));
    EXPECT_FALSE(f.ui().stopButton->isVisible());
    EXPECT_TRUE(f.ui().playButton->isVisible());
    EXPECT_TRUE(f.state().FreeMode);
    EXPECT_EQ(f.action("scale-125")->shortcut(), 16485);
}

TEST(MainWindow, ListPaneToggleByOuterHeight)
{
    Window w;
    MainWindow &f = *w.form;
    f.toggleListPane();
    EXPECT_EQ(f.outerSize().height(), 400);
    f.toggleListPane();
    EXPECT_EQ(f.outerSize().height(), 167);
    f.setOuterSize(489, 190);
    f.toggleListPane();
    EXPECT_EQ(f.outerSize().height(), 400);
    f.setOuterSize(489, 191);
    f.toggleListPane();
    EXPECT_EQ(f.outerSize().height(), 167);
    // A double click on the bare pad toggles too.
    QTest::mouseDClick(f.ui().pad, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(f.outerSize().height(), 400);
}

TEST(MainWindow, EveryDefaultKeySoundsItsNote)
{
    Window w;
    const Qt::Key keys[14] = {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G, Qt::Key_H, Qt::Key_J,
                              Qt::Key_K, Qt::Key_L, Qt::Key_Semicolon, Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R};
    for (int code = 0; code < 14; ++code) {
        w.key(keys[code]);
        ASSERT_EQ(w.sink.calls.size(), std::size_t(code + 1));
        EXPECT_EQ(w.sink.calls.back().code, code);
        EXPECT_EQ(w.form->ui().noteButtons[code]->textStyle(), PadButton::TextStyle::Raised);
    }
    EXPECT_EQ(w.form->statusText(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    EXPECT_TRUE(w.noteLines().isEmpty());
}

TEST(MainWindow, HeldKeyPlaysOnceAndNoteKeysNeverReachTheList)
{
    Window w;
    MainWindow &f = *w.form;
    f.notes().append(QStringLiteral("00=0"));
    f.notes().append(QStringLiteral("01=0"));
    f.ui().noteListView->setFocus();
    f.ui().noteListView->setSelectedIndex(0);
    QTest::keyPress(f.ui().noteListView, Qt::Key_A);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    QApplication::sendEvent(f.ui().noteListView, &repeat);
    QApplication::sendEvent(f.ui().noteListView, &repeat);
    EXPECT_EQ(w.sink.calls.size(), 1u);
    // A key that is bound to nothing goes to the focused list.
    f.ui().noteListView->setFocus();
    QTest::keyClick(f.ui().noteListView, Qt::Key_Down);
    EXPECT_EQ(f.ui().noteListView->selectedIndex(), 1);
}

TEST(MainWindow, AHeldNoteKeyIsForgottenWhenTheWindowLosesTheActivation)
{
    Window w;
    MainWindow &f = *w.form;
    auto send = [&f](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, Qt::Key_A, Qt::NoModifier, 38, 0x61, 0, QStringLiteral("a"), repeat);
        QApplication::sendEvent(&f, &e);
    };
    // Repeats that the platform does not flag are repeats all the same.
    send(QEvent::KeyPress, false);
    send(QEvent::KeyPress, false);
    EXPECT_EQ(w.sink.calls.size(), 1u);
    send(QEvent::KeyRelease, false);
    send(QEvent::KeyPress, false);
    EXPECT_EQ(w.sink.calls.size(), 2u);
    // Held while the window lost the activation, the key was let go
    // elsewhere; the next press plays even when the platform still calls it
    // a repeat (Qt's X11 platform does, after repeats it lost the end of).
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&f, &deactivate);
    send(QEvent::KeyPress, true);
    EXPECT_EQ(w.sink.calls.size(), 3u);
    send(QEvent::KeyPress, true);
    EXPECT_EQ(w.sink.calls.size(), 3u);
}

TEST(MainWindow, AnXRepeatThatQtDidNotFlagDoesNotReplayTheNote)
{
    Window w;
    MainWindow &f = *w.form;
    auto send = [&f](QEvent::Type type, quint64 time) {
        QKeyEvent e(type, Qt::Key_S, Qt::NoModifier, 39, 0x73, 0, QStringLiteral("s"));
        e.setTimestamp(time);
        QApplication::sendEvent(&f, &e);
    };
    send(QEvent::KeyPress, 1000);
    // The server's repeat: a release and a press of one instant, unflagged.
    send(QEvent::KeyRelease, 1660);
    send(QEvent::KeyPress, 1660);
    EXPECT_EQ(w.sink.calls.size(), 1u);
    // Let go, and pressed again a moment later: a new press.
    send(QEvent::KeyRelease, 1700);
    send(QEvent::KeyPress, 1790);
    EXPECT_EQ(w.sink.calls.size(), 2u);
}

TEST(MainWindow, NoteKeysWinOverMnemonics)
{
    Window w;
    MainWindow &f = *w.form;
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.noteAction(0)->setShortcut(0x8000 | 'O'); // Alt+O, the check box's mnemonic
    w.key(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(w.sink.calls.size(), 1u);
    EXPECT_EQ(w.sink.calls[0].code, 0);
    QTest::qWait(250); // a mnemonic clicks its button with a short delay
    EXPECT_FALSE(f.ui().autoRecord->isChecked());
    // Bound to nothing, the key is the mnemonic again.
    f.noteAction(0)->setShortcut(65);
    w.key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(w.sink.calls.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.ui().autoRecord->isChecked(); }, 1000));
}

TEST(MainWindow, NoteKeysArePlacesAndCommandKeysLabels)
{
    Window w;
    MainWindow &f = *w.form;
    // Key events as a board reports them: the key, its X key code, its text.
    auto press = [&f](Qt::Key key, Qt::KeyboardModifiers mods, quint32 code, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, mods, code, 0, 0, text);
        QApplication::sendEvent(&f, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods, code, 0, 0, text);
        QApplication::sendEvent(&f, &up);
    };
    // AZERTY: "q" at A's place is DO-K, "a" at Q's place SOL-, "m" right
    // of L RE-İ.
    press(Qt::Key_Q, Qt::NoModifier, 38, QStringLiteral("q"));
    press(Qt::Key_A, Qt::NoModifier, 24, QStringLiteral("a"));
    press(Qt::Key_M, Qt::NoModifier, 47, QStringLiteral("m"));
    ASSERT_EQ(w.sink.calls.size(), 3u);
    EXPECT_EQ(w.sink.calls[0].code, 0);
    EXPECT_EQ(w.sink.calls[1].code, 10);
    EXPECT_EQ(w.sink.calls[2].code, 9);
    // Dvorak has L at the US P's place: Ctrl+L is still the list toggle.
    press(Qt::Key_L, Qt::ControlModifier, 33, QString());
    EXPECT_EQ(f.outerSize().height(), 400);
    EXPECT_EQ(w.sink.calls.size(), 3u);
}

TEST(MainWindow, HeldCommandKeysRepeat)
{
    Window w;
    MainWindow &f = *w.form;
    // Held, the list toggle (Ctrl+L) repeats as any command key does.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier, QString(), false);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(&f, &press);
    EXPECT_EQ(f.outerSize().height(), 400);
    QApplication::sendEvent(&f, &repeat);
    EXPECT_EQ(f.outerSize().height(), 167);
}

TEST(MainWindow, RecordingAppendsLinesWithPausesInMilliseconds)
{
    Window w;
    MainWindow &f = *w.form;
    f.ui().autoRecord->click();
    w.keyAfter(250, Qt::Key_S);
    w.loop.after(milliseconds(250 + 1500), [&] { w.key(Qt::Key_Semicolon); });
    w.stopAfter(2000);
    w.key(Qt::Key_A);
    w.loop.run();
    EXPECT_EQ(w.noteLines(), QStringList({"00=0", "01=250", "09=1500"}));
    EXPECT_EQ(w.displayLines(), QStringList({"DO-K (00)", "RE (01)", QString::fromUtf8("RE-İ (09)")}));
    EXPECT_EQ(f.ui().noteCountLabel->text(), QString::fromUtf8("Toplam Nota Sayısı : 3"));
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Kayıt İşlemi Tamamlandı"));
    EXPECT_TRUE(f.state().FreeMode);
    EXPECT_EQ(f.ui().noteButtons[9]->textStyle(), PadButton::TextStyle::Normal);
    EXPECT_EQ(f.state().RecordCounter, 0);
}

TEST(MainWindow, UncheckingDuringARecordingEndsItWithTheNextPress)
{
    Window w;
    MainWindow &f = *w.form;
    f.ui().autoRecord->click();
    w.loop.after(milliseconds(100), [&] { f.ui().autoRecord->click(); });
    w.keyAfter(200, Qt::Key_D); // sounds, not recorded, ends the recording
    w.key(Qt::Key_A);
    w.loop.run();
    EXPECT_EQ(w.noteLines(), QStringList({"00=0"}));
    EXPECT_EQ(w.sink.calls.size(), 2u);
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    // The next recording starts at 0 again.
    f.ui().autoRecord->click();
    w.stopAfter(10);
    w.key(Qt::Key_F);
    w.loop.run();
    EXPECT_EQ(w.noteLines().last(), QStringLiteral("03=0"));
}

TEST(MainWindow, DeactivationStopsTheRecording)
{
    Window w;
    MainWindow &f = *w.form;
    f.ui().autoRecord->click();
    w.loop.after(milliseconds(40), [&] { f.playback().deactivated(); });
    w.key(Qt::Key_A);
    w.loop.run();
    EXPECT_EQ(f.statusText(), QString::fromUtf8("İşlem Durduruldu..."));
    EXPECT_FALSE(f.recorder().counting());
    w.stopAfter(5);
    w.key(Qt::Key_S);
    w.loop.run();
    EXPECT_EQ(w.noteLines(), QStringList({"00=0", "01=0"}));
}

TEST(MainWindow, StatusButtonWithoutARecording)
{
    Window w;
    MainWindow &f = *w.form;
    f.ui().autoRecord->click();
    f.state().FreeMode = true;
    f.ui().noteButtons[4]->setTextStyle(PadButton::TextStyle::Raised);
    f.setStatusText(QStringLiteral("x"));
    f.ui().statusButton->click(); // checked and free: nothing at all
    EXPECT_EQ(f.statusText(), QStringLiteral("x"));
    EXPECT_EQ(f.ui().noteButtons[4]->textStyle(), PadButton::TextStyle::Raised);
    f.ui().autoRecord->click(); // unchecked now
    f.ui().statusButton->click();
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    EXPECT_EQ(f.ui().noteButtons[4]->textStyle(), PadButton::TextStyle::Normal);
}

TEST(MainWindow, HoverHintNamesThePitchAndShowsTheShortcutValue)
{
    Window w;
    MainWindow &f = *w.form;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(f.ui().noteButtons[4], &enter);
    EXPECT_EQ(f.ui().noteButtons[4]->toolTip(), QString::fromUtf8("SOL-K, 196.0 Hz\nKısayol -> 71 (G)"));
    EXPECT_TRUE(f.ui().noteButtons[4]->font().bold());
    EXPECT_TRUE(f.ui().noteButtons[4]->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.ui().noteButtons[4], &leave);
    EXPECT_FALSE(f.ui().noteButtons[4]->font().bold());
    QApplication::sendEvent(f.ui().noteButtons[9], &enter);
    EXPECT_EQ(f.ui().noteButtons[9]->toolTip(), QString::fromUtf8("RE-İ, 293.7 Hz\nKısayol -> 186 (Ş)"));
    // A tuning changed while the pointer rests on a note renames its pitch at once.
    Tuning t = ussakTuning();
    t.ahenk = -200.0;
    QApplication::sendEvent(f.ui().noteButtons[6], &enter);
    f.ui().noteButtons[6]->setAttribute(Qt::WA_UnderMouse, true);
    f.setTuning(t);
    EXPECT_EQ(f.ui().noteButtons[6]->toolTip(), QString::fromUtf8("Sİ, 2 koma bemol, 214.3 Hz\nKısayol -> 74 (J)"));
}

TEST(MainWindow, PlaybackFlashesButtonsAndReturnsToIdle)
{
    Window w;
    MainWindow &f = *w.form;
    for (const char *l : {"05=0", "02=120", "14=5", "03=-7"})
        f.notes().append(QString::fromLatin1(l));
    bool sawPlaying = false;
    w.loop.after(milliseconds(50), [&] {
        sawPlaying = f.ui().stopButton->isVisible() && !f.ui().playButton->isVisible() && !f.ui().noteListView->isEnabled() &&
                     !f.ui().newButton->isEnabled() && !f.ui().noteButtons[0]->isEnabled() &&
                     f.statusText() == QString::fromUtf8("Notalar Çalınıyor...") &&
                     f.ui().noteButtons[5]->faceColor() == clWhite && f.ui().noteListView->selectedIndex() == 0;
        w.key(Qt::Key_A);           // note keys are off while playing
        w.key(Qt::Key_F9, Qt::ControlModifier); // a second start does nothing
    });
    f.ui().playButton->click();
    w.loop.run();
    EXPECT_TRUE(sawPlaying);
    ASSERT_EQ(w.sink.calls.size(), 3u);
    EXPECT_EQ(w.sink.calls[1].code, 2);
    EXPECT_EQ(duration_cast<milliseconds>(w.sink.calls[1].cause - w.sink.calls[0].cause).count(), 120);
    EXPECT_EQ(w.sink.calls[2].cause, w.sink.calls[1].cause);
    EXPECT_TRUE(f.ui().playButton->isVisible());
    EXPECT_FALSE(f.ui().stopButton->isVisible());
    EXPECT_TRUE(f.ui().noteButtons[0]->isEnabled());
    EXPECT_EQ(f.statusText(), QString::fromUtf8("İşlem Tamamlandı..."));
    EXPECT_EQ(f.ui().noteListView->selectedIndex(), 3);
    for (PadButton *b : f.ui().noteButtons)
        EXPECT_EQ(b->faceColor(), f.ownState().ButtonBaseColor);
}

TEST(MainWindow, StopDuringALongPauseAndPlayRefusedWhileChangePanelOpen)
{
    Window w;
    MainWindow &f = *w.form;
    f.notes().append(QStringLiteral("00=0"));
    f.notes().append(QStringLiteral("01=60000"));
    w.loop.after(seconds(2), [&] { w.key(Qt::Key_F10, Qt::ControlModifier); });
    f.ui().playButton->click();
    w.loop.run();
    EXPECT_EQ(w.sink.calls.size(), 1u);
    EXPECT_EQ(f.statusText(), QString::fromUtf8("İşlem Tamamlandı..."));

    f.ui().noteListView->setSelectedIndex(0);
    f.action("change-note")->execute();
    ASSERT_TRUE(f.ui().changePanel->isVisible());
    f.ui().playButton->click();
    w.loop.run();
    EXPECT_EQ(w.sink.calls.size(), 1u);
    EXPECT_TRUE(f.ui().playButton->isVisible());
    // A note key while the panel is open plays without taking the focus.
    QWidget *focus = QApplication::focusWidget();
    w.key(Qt::Key_H);
    EXPECT_EQ(w.sink.calls.back().code, 5);
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

TEST(MainWindow, MalformedLineEndsPlaybackThenReports)
{
    Window w;
    MainWindow &f = *w.form;
    for (const char *l : {"00=1", "01=1", "7=12"})
        f.notes().append(QString::fromLatin1(l));
    f.ui().playButton->click();
    w.loop.run();
    EXPECT_EQ(w.sink.calls.size(), 2u);
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].text, QStringLiteral("'7=' geçerli bir tamsayı değeri değil."));
    EXPECT_EQ(w.dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(w.dialogs.messages[0].title, QStringLiteral("Sevrinto"));
    EXPECT_TRUE(f.ui().playButton->isVisible());
    EXPECT_TRUE(f.ui().noteListView->isEnabled());
}

TEST(MainWindow, MenuShortcutWinsOverANoteKeyAndLowerCodeWinsSharedKeys)
{
    Window w;
    MainWindow &f = *w.form;
    f.noteAction(3)->setShortcut(16506); // Ctrl+F11, the stop-recording entry
    f.noteAction(5)->setShortcut(65);    // A, shared with note 0
    f.setStatusText(QStringLiteral("x"));
    w.key(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(w.sink.calls.empty());
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    w.key(Qt::Key_A);
    w.loop.run();
    ASSERT_EQ(w.sink.calls.size(), 1u);
    EXPECT_EQ(w.sink.calls[0].code, 0);
    // Disabled entries of the menu do not fire and are shown disabled.
    auto *insert = f.commands().menu()->findChild<QAction *>(QStringLiteral("menu-insert-note"));
    ASSERT_TRUE(insert);
    EXPECT_FALSE(insert->isEnabled());
    auto *colours = f.commands().menu()->findChild<QMenu *>(QStringLiteral("menu-colours"));
    ASSERT_TRUE(colours);
    EXPECT_FALSE(colours->menuAction()->isVisible());
}

TEST(MainWindow, ClosingWhileRecordingAsksAndAlwaysSaves)
{
    Window w;
    MainWindow &f = *w.form;
    f.ui().autoRecord->click();
    w.loop.after(milliseconds(30), [&] {
        w.dialogs.answers.push_back(MsgResult::No);
        f.close();
    });
    w.key(Qt::Key_A);
    w.loop.run();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(w.saves, 1);
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].text,
              QString::fromUtf8("Şu An Kayıt Modundasınız.\r\rÇıkmak istediğinizden emin misiniz?"));
    EXPECT_EQ(w.dialogs.messages[0].title, QStringLiteral("UYARI"));
    EXPECT_TRUE(f.state().FreeMode);
    // Not recording: no question about it, only whether to save the note
    // (answered: not).
    w.dialogs.choiceAnswers.push_back(1);
    f.close();
    EXPECT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.choiceQuestions.size(), 1);
    EXPECT_EQ(w.saves, 2);
    EXPECT_FALSE(f.isVisible());
}

TEST(MainWindow, ClosingDuringPlaybackStopsIt)
{
    Window w;
    MainWindow &f = *w.form;
    f.notes().append(QStringLiteral("00=0"));
    f.notes().append(QStringLiteral("01=100000"));
    w.loop.after(seconds(1), [&] { f.close(); });
    f.ui().playButton->click();
    w.loop.run();
    EXPECT_EQ(w.sink.calls.size(), 1u);
    EXPECT_FALSE(f.player().playing());
    EXPECT_FALSE(f.isVisible());
}

TEST(MainWindow, CommandLineOpensAnExistingFileAndReportsAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/my tune.znl");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("00=0\r\n05=120\r\n13=7");
    }
    // A name with a blank passed without quotes arrives as two parameters.
    Window w(path.split(QLatin1Char(' ')));
    EXPECT_EQ(w.noteLines(), QStringList({"00=0", "05=120", "13=7"}));
    EXPECT_EQ(w.form->outerSize().height(), 400);
    EXPECT_EQ(w.form->ui().noteCountLabel->text(), QString::fromUtf8("Toplam Nota Sayısı : 3"));
    EXPECT_FALSE(w.form->ownState().CommandLineOpen);

    Window missing({dir.path() + QStringLiteral("/nope.znl")});
    ASSERT_EQ(missing.dialogs.messages.size(), 1);
    EXPECT_EQ(missing.dialogs.messages[0].text,
              QStringLiteral("(") + dir.path() + QString::fromUtf8("/nope.znl)Dosyası bulunamıyor..!"));
    EXPECT_EQ(missing.form->outerSize().height(), 170);

    // A folder exists but is no note list: reported, nothing opened, settings loaded.
    Window folder({dir.path()});
    ASSERT_EQ(folder.dialogs.messages.size(), 1);
    EXPECT_EQ(folder.dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(folder.noteLines().isEmpty());
    EXPECT_EQ(folder.form->ownState().TimeStep, 500);
    EXPECT_FALSE(folder.form->ownState().CommandLineOpen);
}
