// The main window driven as a user would: QTest key and mouse events on the
// real widgets, a fake clock and event pump so the wait loops run in
// simulated time, scripted answers for message boxes and file dialogs.
#include "core/NoteTable.h"
#include "document/NoteList.h"
#include "tests/support/FakeTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"
#include "ui/NoteListView.h"
#include "ui/ToolStrip.h"
#include "ui/Unit1.h"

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
    FakePump pump{clock};
    RecordingSink sink;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    int saves = 0;

    explicit Window(QStringList args = {})
    {
        TForm1::Options o;
        o.sound = &sink;
        o.clock = &clock;
        o.pump = &pump;
        o.arguments = std::move(args);
        form = std::make_unique<TForm1>(o);
        form->saveSettingsHook = [this] { ++saves; };
        form->loadSettingsHook = [this] { form->state().TimeStep = 500; form->setTimeCaptions(500); };
        form->FormCreate();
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
    void keyAfter(int ms, Qt::Key k) { pump.after(milliseconds(ms), [this, k] { key(k); }); }
    void stopAfter(int ms) { pump.after(milliseconds(ms), [this] { form->DURUMM->click(); }); }
    QStringList noteLines() const { return form->notes().noteLines(); }
    QStringList displayLines() const { return form->notes().displayLines(); }
};

} // namespace

TEST(MainWindow, LayoutCaptionAndStartSize)
{
    Window w;
    TForm1 &f = *w.form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Sevrinto v3.3 - www.sevrinto.example"));
    EXPECT_EQ(f.outerSize(), QSize(489, 170));
    EXPECT_EQ(f.N[0]->geometry(), QRect(7, 8, 46, 38));
    EXPECT_EQ(f.N[9]->geometry(), QRect(422, 8, 46, 38));
    EXPECT_EQ(f.N[10]->geometry(), QRect(284, 49, 46, 38));
    EXPECT_EQ(f.N[13]->text(), QString::fromUtf8("BİTİŞ"));
    EXPECT_EQ(f.oto_kayit->text(), QStringLiteral("&Otomatik Kayıt Yap"));
    EXPECT_EQ(f.ListBox1->geometry(), QRect(7, 124, 461, 181));
    EXPECT_EQ(f.Label5->text(), QString::fromUtf8("Toplam nota Sayısı :"));
    EXPECT_FALSE(f.lblTimer->isVisible());
    EXPECT_FALSE(f.Panel1->isVisible());
    EXPECT_EQ(f.Panel1->y(), 1); // moved up at the first show
    EXPECT_EQ(f.PAUSE_->text(), QStringLiteral("DUR"));
    EXPECT_FALSE(f.PAUSE_->isVisible());
    EXPECT_TRUE(f.PLAY_->isVisible());
    EXPECT_TRUE(f.state().FreeMode);
    EXPECT_EQ(f.action("mn125")->shortcut(), 16485);
}

TEST(MainWindow, ListPaneToggleByOuterHeight)
{
    Window w;
    TForm1 &f = *w.form;
    f.mnliste();
    EXPECT_EQ(f.outerSize().height(), 400);
    f.mnliste();
    EXPECT_EQ(f.outerSize().height(), 167);
    f.setOuterSize(489, 190);
    f.mnliste();
    EXPECT_EQ(f.outerSize().height(), 400);
    f.setOuterSize(489, 191);
    f.mnliste();
    EXPECT_EQ(f.outerSize().height(), 167);
    // A double click on the bare pad toggles too.
    QTest::mouseDClick(f.Kontroller, Qt::LeftButton, {}, QPoint(300, 100));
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
        EXPECT_EQ(w.form->N[code]->textStyle(), RzButton::TextStyle::Raised);
    }
    EXPECT_EQ(w.form->statusText(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    EXPECT_TRUE(w.noteLines().isEmpty());
}

TEST(MainWindow, HeldKeyPlaysOnceAndNoteKeysNeverReachTheList)
{
    Window w;
    TForm1 &f = *w.form;
    f.notes().append(QStringLiteral("00=0"));
    f.notes().append(QStringLiteral("01=0"));
    f.ListBox1->setFocus();
    f.ListBox1->setSelectedIndex(0);
    QTest::keyPress(f.ListBox1, Qt::Key_A);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    QApplication::sendEvent(f.ListBox1, &repeat);
    QApplication::sendEvent(f.ListBox1, &repeat);
    EXPECT_EQ(w.sink.calls.size(), 1u);
    // A key that is bound to nothing goes to the focused list.
    f.ListBox1->setFocus();
    QTest::keyClick(f.ListBox1, Qt::Key_Down);
    EXPECT_EQ(f.ListBox1->selectedIndex(), 1);
}

TEST(MainWindow, RecordingAppendsLinesWithPausesInMilliseconds)
{
    Window w;
    TForm1 &f = *w.form;
    f.oto_kayit->click();
    w.keyAfter(250, Qt::Key_S);
    w.pump.after(milliseconds(250 + 1500), [&] { w.key(Qt::Key_Semicolon); });
    w.stopAfter(2000);
    w.key(Qt::Key_A);
    EXPECT_EQ(w.noteLines(), QStringList({"00=0", "01=250", "09=1500"}));
    EXPECT_EQ(w.displayLines(), QStringList({"DO-K (00)", "RE (01)", QString::fromUtf8("RE-İ (09)")}));
    EXPECT_EQ(f.Label5->text(), QString::fromUtf8("Toplam Nota Sayısı : 3"));
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Kayıt İşlemi Tamamlandı"));
    EXPECT_TRUE(f.state().FreeMode);
    EXPECT_EQ(f.N[9]->textStyle(), RzButton::TextStyle::Normal);
    EXPECT_EQ(f.state().RecordCounter, 0);
}

TEST(MainWindow, UncheckingDuringARecordingEndsItWithTheNextPress)
{
    Window w;
    TForm1 &f = *w.form;
    f.oto_kayit->click();
    w.pump.after(milliseconds(100), [&] { f.oto_kayit->click(); });
    w.keyAfter(200, Qt::Key_D); // sounds, not recorded, ends the recording
    w.key(Qt::Key_A);
    EXPECT_EQ(w.noteLines(), QStringList({"00=0"}));
    EXPECT_EQ(w.sink.calls.size(), 2u);
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    // The next recording starts at 0 again.
    f.oto_kayit->click();
    w.stopAfter(10);
    w.key(Qt::Key_F);
    EXPECT_EQ(w.noteLines().last(), QStringLiteral("03=0"));
}

TEST(MainWindow, DeactivationStopsTheRecording)
{
    Window w;
    TForm1 &f = *w.form;
    f.oto_kayit->click();
    w.pump.after(milliseconds(40), [&] { f.HintlerDeactivate(); });
    w.key(Qt::Key_A);
    EXPECT_EQ(f.statusText(), QString::fromUtf8("İşlem Durduruldu..."));
    EXPECT_FALSE(f.recorder().counting());
    w.stopAfter(5);
    w.key(Qt::Key_S);
    EXPECT_EQ(w.noteLines(), QStringList({"00=0", "01=0"}));
}

TEST(MainWindow, StatusButtonWithoutARecording)
{
    Window w;
    TForm1 &f = *w.form;
    f.oto_kayit->click();
    f.state().FreeMode = true;
    f.N[4]->setTextStyle(RzButton::TextStyle::Raised);
    f.setStatusText(QStringLiteral("x"));
    f.DURUMM->click(); // checked and free: nothing at all
    EXPECT_EQ(f.statusText(), QStringLiteral("x"));
    EXPECT_EQ(f.N[4]->textStyle(), RzButton::TextStyle::Raised);
    f.oto_kayit->click(); // unchecked now
    f.DURUMM->click();
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    EXPECT_EQ(f.N[4]->textStyle(), RzButton::TextStyle::Normal);
}

TEST(MainWindow, HoverHintShowsTheShortcutValue)
{
    Window w;
    TForm1 &f = *w.form;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(f.N[4], &enter);
    EXPECT_EQ(f.N[4]->toolTip(), QString::fromUtf8("Kısayol -> 71"));
    EXPECT_TRUE(f.N[4]->font().bold());
    EXPECT_TRUE(f.N[4]->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.N[4], &leave);
    EXPECT_FALSE(f.N[4]->font().bold());
    QApplication::sendEvent(f.N[9], &enter);
    EXPECT_EQ(f.N[9]->toolTip(), QString::fromUtf8("Kısayol -> 186"));
}

TEST(MainWindow, PlaybackFlashesButtonsAndReturnsToIdle)
{
    Window w;
    TForm1 &f = *w.form;
    for (const char *l : {"05=0", "02=120", "14=5", "03=-7"})
        f.notes().append(QString::fromLatin1(l));
    bool sawPlaying = false;
    w.pump.after(milliseconds(50), [&] {
        sawPlaying = f.PAUSE_->isVisible() && !f.PLAY_->isVisible() && !f.ListBox1->isEnabled() &&
                     !f.newButton->isEnabled() && !f.N[0]->isEnabled() &&
                     f.statusText() == QString::fromUtf8("Notalar Çalınıyor...") &&
                     f.N[5]->faceColor() == clWhite && f.ListBox1->selectedIndex() == 0;
        w.key(Qt::Key_A);           // note keys are off while playing
        w.key(Qt::Key_F9, Qt::ControlModifier); // a second start does nothing
    });
    f.PLAY_->click();
    EXPECT_TRUE(sawPlaying);
    ASSERT_EQ(w.sink.calls.size(), 3u);
    EXPECT_EQ(w.sink.calls[1].code, 2);
    EXPECT_EQ(duration_cast<milliseconds>(w.sink.calls[1].cause - w.sink.calls[0].cause).count(), 120);
    EXPECT_EQ(w.sink.calls[2].cause, w.sink.calls[1].cause);
    EXPECT_TRUE(f.PLAY_->isVisible());
    EXPECT_FALSE(f.PAUSE_->isVisible());
    EXPECT_TRUE(f.N[0]->isEnabled());
    EXPECT_EQ(f.statusText(), QString::fromUtf8("İşlem Tamamlandı..."));
    EXPECT_EQ(f.ListBox1->selectedIndex(), 3);
    for (RzButton *b : f.N)
        EXPECT_EQ(b->faceColor(), f.state().ButtonBaseColor);
}

TEST(MainWindow, StopDuringALongPauseAndPlayRefusedWhileChangePanelOpen)
{
    Window w;
    TForm1 &f = *w.form;
    f.notes().append(QStringLiteral("00=0"));
    f.notes().append(QStringLiteral("01=60000"));
    w.pump.after(seconds(2), [&] { w.key(Qt::Key_F10, Qt::ControlModifier); });
    f.PLAY_->click();
    EXPECT_EQ(w.sink.calls.size(), 1u);
    EXPECT_EQ(f.statusText(), QString::fromUtf8("İşlem Tamamlandı..."));

    f.ListBox1->setSelectedIndex(0);
    f.action("mndegistir")->execute();
    ASSERT_TRUE(f.Panel1->isVisible());
    f.PLAY_->click();
    EXPECT_EQ(w.sink.calls.size(), 1u);
    EXPECT_TRUE(f.PLAY_->isVisible());
    // A note key while the panel is open plays without taking the focus.
    QWidget *focus = QApplication::focusWidget();
    w.key(Qt::Key_H);
    EXPECT_EQ(w.sink.calls.back().code, 5);
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

TEST(MainWindow, MalformedLineEndsPlaybackThenReports)
{
    Window w;
    TForm1 &f = *w.form;
    for (const char *l : {"00=1", "01=1", "7=12"})
        f.notes().append(QString::fromLatin1(l));
    f.PLAY_->click();
    EXPECT_EQ(w.sink.calls.size(), 2u);
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].text, QStringLiteral("'7=' is not a valid integer value."));
    EXPECT_EQ(w.dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(w.dialogs.messages[0].title, QStringLiteral("Sevrinto"));
    EXPECT_TRUE(f.PLAY_->isVisible());
    EXPECT_TRUE(f.ListBox1->isEnabled());
}

TEST(MainWindow, MenuShortcutWinsOverANoteKeyAndLowerCodeWinsSharedKeys)
{
    Window w;
    TForm1 &f = *w.form;
    f.noteAction(3)->setShortcut(16506); // Ctrl+F11, the stop-recording entry
    f.noteAction(5)->setShortcut(65);    // A, shared with note 0
    f.setStatusText(QStringLiteral("x"));
    w.key(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(w.sink.calls.empty());
    EXPECT_EQ(f.statusText(), QString::fromUtf8("Serbest...(Kayıt Yok)"));
    w.key(Qt::Key_A);
    ASSERT_EQ(w.sink.calls.size(), 1u);
    EXPECT_EQ(w.sink.calls[0].code, 0);
    // Disabled entries of the menu do not fire and are shown disabled.
    auto *insert = f.kisayol_menusu->findChild<QAction *>(QStringLiteral("ArayaEkle2"));
    ASSERT_TRUE(insert);
    EXPECT_FALSE(insert->isEnabled());
    auto *colours = f.kisayol_menusu->findChild<QMenu *>(QStringLiteral("RenkAyarlar2"));
    ASSERT_TRUE(colours);
    EXPECT_FALSE(colours->menuAction()->isVisible());
}

TEST(MainWindow, ClosingWhileRecordingAsksAndAlwaysSaves)
{
    Window w;
    TForm1 &f = *w.form;
    f.oto_kayit->click();
    w.pump.after(milliseconds(30), [&] {
        w.dialogs.answers.push_back(MsgResult::No);
        f.close();
    });
    w.key(Qt::Key_A);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(w.saves, 1);
    ASSERT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.dialogs.messages[0].text,
              QString::fromUtf8("Şu An Kayıt Modundasınız.\r\rÇıkmak istediğinizden emin misiniz?"));
    EXPECT_EQ(w.dialogs.messages[0].title, QStringLiteral("UYARI"));
    EXPECT_TRUE(f.state().FreeMode);
    f.close(); // not recording: no question
    EXPECT_EQ(w.dialogs.messages.size(), 1);
    EXPECT_EQ(w.saves, 2);
    EXPECT_FALSE(f.isVisible());
}

TEST(MainWindow, ClosingDuringPlaybackStopsIt)
{
    Window w;
    TForm1 &f = *w.form;
    f.notes().append(QStringLiteral("00=0"));
    f.notes().append(QStringLiteral("01=100000"));
    w.pump.after(seconds(1), [&] { f.close(); });
    f.PLAY_->click();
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
    EXPECT_EQ(w.form->Label5->text(), QString::fromUtf8("Toplam Nota Sayısı : 3"));
    EXPECT_FALSE(w.form->state().CommandLineOpen);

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
    EXPECT_EQ(folder.form->state().TimeStep, 500);
    EXPECT_FALSE(folder.form->state().CommandLineOpen);
}

TEST(MainWindow, TimerLabelTakesTheCountWhenShown)
{
    Window w;
    TForm1 &f = *w.form;
    f.oto_kayit->click();
    w.stopAfter(25);
    w.key(Qt::Key_A);
    EXPECT_GE(f.timerValue(), 20);
    f.lblTimer->show();
    EXPECT_EQ(f.lblTimer->text(), QString::number(f.timerValue()));
}
