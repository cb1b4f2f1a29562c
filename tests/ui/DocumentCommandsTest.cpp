// New, Open, Save, the export and the editing commands, driven through the
// main window with scripted answers.
#include "document/NoteList.h"
#include "tests/support/FakeTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowFixture.h"
#include "ui/Action.h"
#include "ui/NoteListView.h"
#include "ui/ChangePanel.h"
#include "ui/MainWindow.h"
#include "ui/ViewCommands.h"
#include "ui/PlaybackCommands.h"
#include "ui/DocumentCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

namespace {

// An unreadable file gives "<missing>" instead of an empty array, so a failed byte comparison
// shows plainly that the file was never written.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE here leaves only this helper when the open fails, so the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// SetUp opens the window with a time step of 500 and captions to match. The time commands below
// therefore add or take away 500 unless a test sets another step.
class Doc : public WindowFixture {
protected:
    void SetUp() override
    {
        openWindow([this] {
            form->ownState().TimeStep = 500;
            form->document().setTimeCaptions(500);
        });
    }
    // These are the lines as the list view shows them, such as "LA (05)", while notes() gives the
    // stored "code=pause" lines.
    QStringList shown() const { return form->notes().displayLines(); }
    // This reads messages.last(), so at least one message must have been asked first; the
    // missing-file case checks that with an ASSERT before calling it.
    const AskedMessage &lastMessage() const { return dialogs.messages.last(); }
    void run(const char *name) { form->runMenuCommand(QString::fromLatin1(name)); }
    // A recording that counts on until the scripted action runs.
    void whileRecording(std::function<void()> action)
    {
        form->ui().autoRecord->click();
        loop.after(milliseconds(20), [this, action] {
            action();
            form->state().FreeMode = true;
        });
        QTest::keyClick(form.get(), Qt::Key_A);
        loop.run();
    }
};

} // namespace

// On an empty list New asks nothing. With two lines a No answer keeps both; a Yes clears the
// stored and shown lists and gives focus to the list view.
TEST_F(Doc, NewAsksOnlyWhenThereIsSomethingToClear)
{
    form->document().newList();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(form->ui().noteCountLabel->text(), QString::fromUtf8("Toplam Nota Sayısı : 0"));
    fill({"00=0", "01=5"});
    // Each queued answer is used by the next question the window asks.
    dialogs.answers.push_back(MsgResult::No);
    form->document().newList();
    EXPECT_EQ(notes().size(), 2);
    EXPECT_EQ(lastMessage().text, QString::fromUtf8("Listedeki Notalar Temizlenecek. Devam mı?"));
    EXPECT_EQ(lastMessage().title, QStringLiteral("Yeni"));
    EXPECT_EQ(lastMessage().icon, MsgIcon::Information);
    dialogs.answers.push_back(MsgResult::Yes);
    form->document().newList();
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(form->ui().noteListView, QApplication::focusWidget());
}

TEST_F(Doc, OpenReadsTheFileAndKeepsEverythingWhenItCannot)
{
    // The last line has no line end and is still read. After opening, nothing is selected and the
    // file dialog asked for the znl suffix.
    writeBytes(path("a.znl"), "00=0\r\n05=120\r\n13=7");
    dialogs.fileNames.push_back(path("a.znl"));
    run("open-list");
    EXPECT_EQ(notes(), QStringList({"00=0", "05=120", "13=7"}));
    EXPECT_EQ(shown(), QStringList({"DO-K (00)", "LA (05)", QString::fromUtf8("BİTİŞ (13)")}));
    EXPECT_EQ(form->ui().noteCountLabel->text(), QString::fromUtf8("Toplam Nota Sayısı : 3"));
    EXPECT_EQ(form->ui().noteListView->selectedIndex(), -1);
    EXPECT_EQ(dialogs.requests.last().defaultSuffix, QStringLiteral("znl"));

    // A name that does not exist: reported, lists and label kept, window usable.
    dialogs.fileNames.push_back(path("missing.znl"));
    // A missing name gives an error message with the path in it. The lines and the count label
    // stay as they were, and the window stays enabled.
    form->runMenuCommand(QStringLiteral("open-list"));
    EXPECT_EQ(notes().size(), 3);
    EXPECT_EQ(form->ui().noteCountLabel->text(), QString::fromUtf8("Toplam Nota Sayısı : 3"));
    EXPECT_TRUE(form->isEnabled());
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(lastMessage().icon, MsgIcon::Error);
    EXPECT_TRUE(lastMessage().text.contains(path("missing.znl")));
}

TEST_F(Doc, OpenWhileRecordingAsksFirst)
{
    fill({"00=0"});
    writeBytes(path("b.znl"), "01=1\r\n");
    // While recording, the No answer refuses the open: the list keeps its two lines and FreeMode
    // stays false. The Yes answer stops the recording, and the empty file name then cancels, so
    // b.znl is never read, as the final count of two shows.
    whileRecording([&] {
        dialogs.answers.push_back(MsgResult::No);
        run("open-list");
        EXPECT_EQ(notes(), QStringList({"00=0", "00=0"}));
        EXPECT_FALSE(form->state().FreeMode);
        dialogs.answers.push_back(MsgResult::Yes);
        dialogs.fileNames.push_back(QString()); // cancelled
        run("open-list");
        EXPECT_TRUE(form->state().FreeMode);
        EXPECT_EQ(form->statusText(), QString::fromUtf8("Kayıt İşlemi Tamamlandı"));
    });
    // messages[0] is the recording warning from the first open, with its line breaks written as
    // "\r\r".
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("UYARI"));
    EXPECT_EQ(dialogs.messages[0].text,
              QString::fromUtf8("Şu An Kayıt Modundasınız.\r\rKayıt İşlemini Otomatik Durdurmak ve İşleme Devam "
                                "Etmek İstiyormusunuz."));
    EXPECT_EQ(notes().size(), 2);
}

TEST_F(Doc, SaveAndExportWriteTheBytesOfTheFormats)
{
    // With empty lists, neither save nor export asks for a file name.
    form->document().saveList();
    form->document().exportText();
    EXPECT_TRUE(dialogs.requests.isEmpty()); // empty lists: no dialog at all

    fill({"00=0", "05=120"});
    dialogs.fileNames.push_back(path("s.znl"));
    form->document().saveList();
    // Save writes each stored line followed by CRLF, the last line included.
    EXPECT_EQ(readAll(path("s.znl")), QByteArray("00=0\r\n05=120\r\n"));

    form->notes().clear();
    fill({"02=1", "13=2"});
    dialogs.fileNames.push_back(path("e.txt"));
    run("export-text");
    EXPECT_EQ(dialogs.requests.last().defaultSuffix, QStringLiteral("txt"));
    // The export writes the shown lines, not the stored ones, each ending in CRLF. The exact bytes
    // are compared.
    EXPECT_EQ(readAll(path("e.txt")), QByteArray("M\xDD (02)\r\nB\xDDT\xDD\xDE (13)\r\n"));

    // A list opened from a UTF-8 file with a mark is saved with the mark.
    writeBytes(path("u.znl"), "\xEF\xBB\xBF" "03=4\r\n");
    // The mark read at open stays with the document. The lines are cleared and refilled, and a
    // save under another name still writes the mark.
    dialogs.fileNames.push_back(path("u.znl"));
    run("open-list");
    form->notes().clear();
    fill({"04=9"});
    dialogs.fileNames.push_back(path("u2.znl"));
    form->document().saveList();
    EXPECT_EQ(readAll(path("u2.znl")), QByteArray("\xEF\xBB\xBF" "04=9\r\n"));
}

// The change panel takes the selected line (index 2) and disables the pad while it is open. Its
// box starts at index 0, and its label shows the old note as it is displayed.
TEST_F(Doc, ChangePanelAppliesTheChosenNote)
{
    fill({"00=1", "01=2", "02=350", "03=4", "04=5"});
    form->ui().noteListView->setSelectedIndex(2);
    run("change-note");
    ASSERT_TRUE(form->ui().changePanel->isVisible());
    EXPECT_FALSE(form->ui().pad->isEnabled());
    EXPECT_EQ(form->ui().changePanel->newNoteBox()->currentIndex(), 0);
    EXPECT_EQ(form->ui().changePanel->changedNoteLabel()->text(), QStringLiteral("Mİ (02)"));
    form->ui().changePanel->newNoteBox()->setCurrentIndex(10);
    // Both listen buttons play through the sink: first the chosen code, 10, then the old one, 2.
    form->ui().changePanel->listenNewButton()->click();
    EXPECT_EQ(sink.calls.back().code, 10);
    form->ui().changePanel->listenOldButton()->click();
    EXPECT_EQ(sink.calls.back().code, 2);
    const QString label = form->ui().noteCountLabel->text();
    // Apply swaps only the code and keeps the pause, so "02=350" becomes "10=350". The panel then
    // closes, the pad comes back, the selection stays on 2 and the count label does not change.
    form->ui().changePanel->applyButton()->click();
    EXPECT_EQ(notes()[2], QStringLiteral("10=350"));
    EXPECT_EQ(shown()[2], QStringLiteral("SOL- (10)"));
    EXPECT_FALSE(form->ui().changePanel->isVisible());
    EXPECT_TRUE(form->ui().pad->isEnabled());
    EXPECT_EQ(form->ui().noteListView->selectedIndex(), 2);
    EXPECT_EQ(form->ui().noteCountLabel->text(), label);
}

TEST_F(Doc, ChangeAndDeleteRefusals)
{
    run("change-note");
    EXPECT_EQ(lastMessage().text, QString::fromUtf8("Listede Değiştirilecek Nota Bulunamadı..."));
    EXPECT_EQ(lastMessage().title, QStringLiteral("Hata"));
    EXPECT_EQ(lastMessage().icon, MsgIcon::Error);
    run("delete-selected");
    EXPECT_EQ(lastMessage().text, QString::fromUtf8("Listede Hiçbir Nota Bulunamadı..."));
    EXPECT_EQ(lastMessage().icon, MsgIcon::Warning);
    fill({"00=1"});
    run("change-note");
    EXPECT_EQ(lastMessage().text, QString::fromUtf8("Seçili Nota Bulunamadı..."));
    run("delete-selected");
    EXPECT_EQ(lastMessage().text, QString::fromUtf8("Silinecek Notayı Seçmelisiniz..."));
    EXPECT_EQ(lastMessage().icon, MsgIcon::Error);
    form->ui().noteListView->setSelectedIndex(0);
    run("delete-selected");
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_EQ(form->ui().noteCountLabel->text(), QString::fromUtf8("Toplam Nota Sayısı : 0"));
}

// New empties the list while the panel is still open. Apply then reports an error and leaves the
// panel open, and only Cancel closes it and gives the pad back.
TEST_F(Doc, ApplyAfterTheListWasEmptiedUnderThePanel)
{
    fill({"00=1", "01=2"});
    form->ui().noteListView->setSelectedIndex(1);
    run("change-note");
    dialogs.answers.push_back(MsgResult::Yes);
    form->document().newList();
    form->ui().changePanel->applyButton()->click();
    EXPECT_EQ(lastMessage().icon, MsgIcon::Error);
    EXPECT_TRUE(form->ui().changePanel->isVisible());
    form->ui().changePanel->cancelButton()->click();
    EXPECT_FALSE(form->ui().changePanel->isVisible());
    EXPECT_TRUE(form->ui().pad->isEnabled());
}

// With step 500, plus gives 120→620, 300→800, −7→493 and 0→500. Two minuses bring each result to 0
// rather than below it; for example 620−1000 stops at 0.
TEST_F(Doc, TimeCommandsShiftResetAndStopAtABadPause)
{
    fill({"05=120", "05=300", "05=-7", "00=0"});
    run("all-pauses-plus");
    EXPECT_EQ(notes(), QStringList({"05=620", "05=800", "05=493", "00=500"}));
    run("all-pauses-minus");
    run("all-pauses-minus");
    EXPECT_EQ(notes(), QStringList({"05=0", "05=0", "05=0", "00=0"}));
    form->notes().setNoteLine(1, QStringLiteral("03=abc"));
    run("all-pauses-plus");
    EXPECT_EQ(notes(), QStringList({"05=500", "03=abc", "05=0", "00=0"}));
    EXPECT_EQ(lastMessage().text, QStringLiteral("'abc' geçerli bir tamsayı değeri değil."));
    // Reset sets every pause to 0, the unreadable one too, so "03=abc" becomes "03=0". On an empty
    // list it gives the same refusal as change.
    run("reset-all-pauses");
    EXPECT_EQ(notes(), QStringList({"05=0", "03=0", "05=0", "00=0"}));
    form->notes().clear();
    run("reset-all-pauses");
    EXPECT_EQ(lastMessage().text, QString::fromUtf8("Listede Değiştirilecek Nota Bulunamadı..."));
}

TEST_F(Doc, AStepSetWhileAllPlusRunsCountsFromTheNextLineAndUndoRedoKeepIt)
{
    fill({"00=10", "01=20", "02=30", "03=40", "04=50", "05=60"});
    const QStringList before = notes();
    // The user sets the step to 100 from the menu while the walk gives the
    // window a turn after a line; the lines after it take 100. (A walk this
    // short is one pass; here it gives a turn after every line.)
    form->document().setWalkPacing(Duration::zero(), 1);
    // setAfter records the list position at the moment the timer sets the new step. Lines up to
    // and including it took the old step.
    qsizetype setAfter = -1;
    loop.after(microseconds(50), [&] {
        setAfter = form->notes().position();
        dialogs.inputAnswers.push_back(QStringLiteral("100"));
        run("time-step");
    });
    run("all-pauses-plus");
    loop.run();
    ASSERT_GE(setAfter, 0) << "the step was not set during the walk";
    ASSERT_LT(setAfter, 5) << "the step was set too late to show";
    QStringList want;
    for (qsizetype k = 0; k < before.size(); ++k)
        want << QStringLiteral("0%1=%2").arg(k).arg((k + 1) * 10 + (k <= setAfter ? 500 : 100));
    EXPECT_EQ(notes(), want);
    EXPECT_EQ(form->ownState().TimeStep, 100);
    // The caption has two spaces before the sign and now shows the step set during the walk.
    EXPECT_EQ(form->action("all-pauses-plus")->caption(), QString::fromUtf8("Tüm Nota  + 100"));

    // Undo and redo give back exactly what the walk did, whatever the step is now.
    dialogs.inputAnswers.push_back(QStringLiteral("7"));
    // The step is changed to 7 before undo, so undo and redo must give back stored results and not
    // work them out again from the current step.
    run("time-step");
    run("undo");
    EXPECT_EQ(notes(), before);
    run("redo");
    EXPECT_EQ(notes(), want);

    // All - the same way, with the step set back to 500 from the second line on.
    loop.after(microseconds(50), [&] {
        setAfter = form->notes().position();
        dialogs.inputAnswers.push_back(QStringLiteral("500"));
        run("time-step");
    });
    // The reset comes before the command, so the ASSERT below proves that the timer fired during
    // this walk.
    setAfter = -1;
    run("all-pauses-minus");
    loop.run();
    ASSERT_GE(setAfter, 0);
    QStringList down;
    for (qsizetype k = 0; k < want.size(); ++k) {
        const int p = want[k].mid(3).toInt() - (k <= setAfter ? 7 : 500);
        down << QStringLiteral("0%1=%2").arg(k).arg(std::max(p, 0));
    }
    EXPECT_EQ(notes(), down);
    run("undo");
    EXPECT_EQ(notes(), want);
    run("redo");
    EXPECT_EQ(notes(), down);
}

TEST_F(Doc, StepSettingKeepsItsRangeAndRewritesTheCaptions)
{
    // Zero, values over 1000, negative values, non-numbers and an empty answer all leave the step
    // at 1, whatever it was before.
    for (const char *bad : {"0", "1001", "-5", "abc", ""}) {
        form->ownState().TimeStep = 77;
        dialogs.inputAnswers.push_back(QString::fromLatin1(bad));
        run("time-step");
        EXPECT_EQ(form->ownState().TimeStep, 1) << bad;
    }
    dialogs.inputAnswers.push_back(QStringLiteral("1000"));
    run("time-step");
    EXPECT_EQ(form->ownState().TimeStep, 1000);
    dialogs.inputAnswers.push_back(QStringLiteral("250"));
    run("time-step");
    // The step prompt gets a title, a line giving the 1 to 1000 range, and the current step (1000)
    // as its starting text.
    EXPECT_EQ(dialogs.inputs.last(),
              QStringList({QString::fromUtf8("SABİT DEĞİŞİMİ"),
                           QString::fromUtf8("Sabit Artırma-Azaltma Sayısını 1 - 1000 Arası Giriniz."),
                           QStringLiteral("1000")}));
    // After the step is set, all four time captions are written again with it.
    EXPECT_EQ(form->action("pause-plus")->caption(), QStringLiteral("Zaman + 250"));
    EXPECT_EQ(form->action("pause-minus")->caption(), QStringLiteral("Zaman - 250"));
    EXPECT_EQ(form->action("all-pauses-plus")->caption(), QString::fromUtf8("Tüm Nota  + 250"));
    EXPECT_EQ(form->action("all-pauses-minus")->caption(), QString::fromUtf8("Tüm Nota  - 250"));
}

// A double click plays the selected line's code through the sink.
TEST_F(Doc, DoubleClickPlaysTheLinesNote)
{
    fill({"13=0", "14=5"});
    form->ui().noteListView->setSelectedIndex(0);
    form->document().listDoubleClicked();
    EXPECT_EQ(sink.calls.back().code, 13);
    form->ui().noteListView->setSelectedIndex(1);
    form->document().listDoubleClicked();
    EXPECT_EQ(sink.calls.back().code, 14); // outside the table: the alert sound
    // With nothing selected, the empty menu command does nothing, runGuarded returns false and no
    // sound is added.
    form->ui().noteListView->setSelectedIndex(-1);
    form->runMenuCommand(QString()); // nothing
    const auto before = sink.calls.size();
    EXPECT_FALSE(form->runGuarded([this] { form->document().listDoubleClicked(); }));
    EXPECT_EQ(sink.calls.size(), before);
}

// After one second, delete runs while playback is going. Only one note ever sounds, the first line
// is removed, no message is asked, and the status shows the command finished.
TEST_F(Doc, DeleteDuringPlaybackStopsItFirst)
{
    fill({"00=0", "01=100000", "02=0"});
    loop.after(seconds(1), [this] {
        form->ui().noteListView->setEnabled(true); // the menu reaches the list's selection
        form->ui().noteListView->setSelectedIndex(0);
        run("delete-selected");
    });
    form->playback().play();
    loop.run();
    EXPECT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(notes(), QStringList({"01=100000", "02=0"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(form->statusText(), QString::fromUtf8("İşlem Tamamlandı..."));
}
