// Learning and keeping time through the main window: note by note (a wrong
// key does not move on, the right one does), in time against the fake
// clock, recording after a count-in, playback on the metronome's cycle, and
// what is set shown while nothing plays.
#include "document/NoteFile.h"
#include "document/NoteList.h"
#include "document/SoundFile.h"
#include "tests/support/FakeTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowFixture.h"
#include "ui/Language.h"
#include "ui/LearningCommands.h"
#include "ui/MetronomeCommands.h"
#include "ui/MainWindow.h"
#include "ui/NoteListView.h"
#include "ui/PlaybackCommands.h"
#include "ui/PracticeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

namespace {

class Learning : public WindowFixture {
protected:
    // Each test starts with the window open; tests that need other stored state reset form and
    // call open again.
    void SetUp() override { open(); }
    void open(std::function<void(WindowState &)> stored = {})
    {
        openWindow([this, stored] {
            // TimeStep is set first, so a test's stored callback can override it.
            form->ownState().TimeStep = 500;
            if (stored)
                stored(form->ownState());
        });
    }
    void fillList(std::initializer_list<const char *> lines)
    {
        QList<QString> l;
        for (const char *s : lines)
            l << QString::fromUtf8(s);
        form->notes().assign(l);
        // The notes are replaced directly, so the label is recounted to match the new list.
        form->recountLabel();
    }
    void run(const char *entryName)
    {
        QAction *a = entry(entryName);
        ASSERT_NE(a, nullptr) << entryName;
        a->trigger();
    }
    // A note key, as the keyboard brings it.
    void press(Qt::Key k)
    {
        // Keys go to the focused widget only when it belongs to the main window, otherwise to the
        // window itself, so focus in another window cannot take the key.
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != form.get())
            target = form.get();
        QTest::keyClick(target, k);
    }
    LearningCommands &learning() { return form->learning(); }
    PadButton *button(int code) { return form->ui().noteButtons[std::size_t(code)]; }
    // The note code of each sound call, in the order the calls were made.
    std::vector<int> playedCodes() const
    {
        std::vector<int> codes;
        for (const SoundCall &c : sink.calls)
            codes.push_back(c.code);
        return codes;
    }
};

} // namespace

TEST_F(Learning, NoteByNoteAWrongKeyDoesNotMoveOnTheRightOneDoes)
{
    // LA (H), Sİ (J), DO-İ (L); recording on, to show a lesson's notes are not recorded.
    fillList({"05=0", "06=300", "08=200"});
    // Recording is on, so the later checks show that a lesson's presses are not recorded.
    form->ui().autoRecord->click();
    form->ui().noteListView->setSelectedIndex(0);
    // Saved so the button's face and caption can be checked once its note is passed.
    const TColor face = button(5)->faceColor();
    const QString caption = button(5)->text();
    run("menu-learn-step");
    ASSERT_NE(learning().stepLesson(), nullptr);
    // The next note's button is lit in its own colour, its key shown on it.
    EXPECT_EQ(learning().litNote(), 5);
    EXPECT_EQ(button(5)->faceColor(), LearningCommands::LitColour);
    EXPECT_EQ(button(5)->text(), caption + QStringLiteral("\nH"));

    press(Qt::Key_J); // Sİ: wrong
    EXPECT_EQ(learning().stepLesson()->position(), 0);
    EXPECT_EQ(learning().litNote(), 5);
    EXPECT_EQ(playedCodes(), std::vector<int>({6})); // a wrong key sounds
    EXPECT_TRUE(form->statusText().startsWith(QString::fromUtf8("Yanlış")));

    press(Qt::Key_H); // LA: right
    EXPECT_EQ(learning().stepLesson()->position(), 1);
    EXPECT_EQ(learning().litNote(), 6);
    EXPECT_EQ(button(5)->faceColor(), face); // back as it was
    EXPECT_EQ(button(5)->text(), caption);
    EXPECT_EQ(button(6)->faceColor(), LearningCommands::LitColour);
    EXPECT_EQ(form->ui().noteListView->selectedIndex(), 1); // the list follows

    // 1500 ms here and 500 ms below make the lesson's time 2.0 s in the summary.
    clock.advance(milliseconds(1500));
    press(Qt::Key_J);
    // This wrong press and the first J make 2 wrong presses.
    press(Qt::Key_S); // RE: wrong
    EXPECT_EQ(learning().litNote(), 8);
    clock.advance(milliseconds(500));
    press(Qt::Key_L);

    // The end: no button lit, the summary said once, nothing recorded.
    EXPECT_EQ(learning().stepLesson(), nullptr);
    EXPECT_EQ(learning().litNote(), -1);
    EXPECT_EQ(button(8)->faceColor(), face);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QString::fromUtf8("Adım Adım Öğren"));
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8("Adım Adım Öğren bitti: 3 nota, yanlış basış 2, süre 2,0 sn"));
    EXPECT_EQ(notes(), QStringList({"05=0", "06=300", "08=200"}));
    // J (wrong), H, J, S (wrong), L: every press sounds, right or wrong.
    EXPECT_EQ(playedCodes(), std::vector<int>({6, 5, 6, 1, 8}));
    // Keys play freely again.
    press(Qt::Key_H);
    // Once the lesson has ended, the key is recorded again: a fourth line.
    EXPECT_EQ(notes().size(), 4);
}

TEST_F(Learning, NoteByNoteStartsAtTheLoopMarksAndStopsOnRequest)
{
    fillList({"00=0", "01=100", "02=100", "03=100"});
    form->notes().setStartMark(1);
    form->notes().setEndMark(2);
    run("menu-learn-step");
    // The lesson starts at the start mark, not at note 0, and ends after the end mark.
    EXPECT_EQ(learning().litNote(), 1);
    press(Qt::Key_S);
    EXPECT_EQ(learning().litNote(), 2);
    run("menu-stop-playback"); // Çalma İşlemini Bitir ends a lesson too
    EXPECT_EQ(learning().stepLesson(), nullptr);
    EXPECT_EQ(learning().litNote(), -1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Stopping gives a summary counting only the notes already played right: 1.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QString::fromUtf8("Adım Adım Öğren durduruldu: 1 nota")));
}

TEST_F(Learning, InTimeOffsetsAreTakenFromTheKeysArrivalAgainstTheDueTimes)
{
    fillList({"05=0", "06=500", "08=250"});
    // Silent play-along, so only the user's presses reach the sound sink.
    run("menu-learn-play-along-silent"); // the tune's own notes not played along
    run("menu-learn-timed");
    ASSERT_NE(learning().timedLesson(), nullptr);
    const TimePoint t0 = learning().timedLesson()->dueTime(0);
    // The first note is due ReadyTime after the start; the later due times follow the list's
    // pauses: 0, 500 and 750 ms after it.
    EXPECT_EQ(t0, clock.t + LearningCommands::ReadyTime);
    // Keys at their times on the fake clock: LA 20 ms late, Sİ 30 ms early,
    // DO-İ never.
    loop.at(t0 + milliseconds(20), [&] { press(Qt::Key_H); });
    loop.at(t0 + milliseconds(470), [&] {
        press(Qt::Key_J);
        EXPECT_EQ(form->statusText(), QString::fromUtf8("-30 ms erken"));
    });
    loop.run();
    EXPECT_FALSE(learning().lessonRunning());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QString::fromUtf8("Birlikte Çal: 3 nota · tutan 2, kaçan 1, yanlış basış 0 · ortalama -5 ms, sapma 25 ms"));
    EXPECT_EQ(playedCodes(), std::vector<int>({5, 6})); // only the user's
}

TEST_F(Learning, InTimeTheTunesOwnNotesSoundAtTheChosenLevelBesideTheUsersOwn)
{
    fillList({"05=0", "06=500"});
    struct Case {
        const char *entry;
        std::vector<float> tuneGains; // one a note of the tune handed to the sound
    };
    const Case cases[] = {
        {"menu-learn-play-along-normal", {1.0f, 1.0f}},
        {"menu-learn-play-along-quiet", {LearningCommands::QuietGain, LearningCommands::QuietGain}},
        {"menu-learn-play-along-silent", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        sink.calls.clear();
        // The lesson leaves the selection on its last line, so each case starts again from note 0.
        form->ui().noteListView->setSelectedIndex(0); // the last lesson left it on its last line
        run(c.entry);
        for (const Case &other : cases)
            EXPECT_EQ(entry(other.entry)->isChecked(), &other == &c) << other.entry;
        run("menu-learn-timed");
        ASSERT_NE(learning().timedLesson(), nullptr);
        const TimePoint due0 = learning().timedLesson()->dueTime(0);
        const TimePoint due1 = learning().timedLesson()->dueTime(1);
        loop.at(due0 + milliseconds(15), [&] { press(Qt::Key_H); });
        loop.run();
        std::vector<float> tune, user;
        for (const SoundCall &call : sink.calls)
            (call.cause == due0 || call.cause == due1 ? tune : user).push_back(call.gain);
        EXPECT_EQ(tune, c.tuneGains);
        EXPECT_EQ(user, std::vector<float>({1.0f})); // the user's key at its own level
    }
}

namespace {
struct PlanLog : MetronomeSink {
    // Keeps every plan in order, so tests can see both the latest one and the changes made during
    // a run.
    void setMetronome(const MetronomePlan &p) override { plans.push_back(p); }
    std::vector<MetronomePlan> plans;
};
} // namespace

class LearningWithMetronome : public Learning {
protected:
    void SetUp() override
    {
        metronome = std::make_unique<PlanLog>();
        // The sink is set before open() so the window built there hands its first plan to it.
        metronomeSink = metronome.get();
        open([](WindowState &s) {
            s.Usul = QString::fromUtf8("Türk Aksağı 5/8");
            s.Tempo = 150; // 0.4 s a unit, 2 s a cycle
            s.Metronome = true;
            s.CountIn = 2;
        });
    }
    std::unique_ptr<PlanLog> metronome;
};

TEST_F(LearningWithMetronome, TheStoredMetronomeRunsFromStartAndShowsWhileIdle)
{
    EXPECT_TRUE(learning().metronome().on());
    EXPECT_EQ(learning().metronome().usul(), usulIndex("turk_aksagi"));
    EXPECT_EQ(learning().metronome().tempo(), 150);
    EXPECT_EQ(learning().metronome().countIn(), 2);
    ASSERT_FALSE(metronome->plans.empty());
    EXPECT_TRUE(metronome->plans.back().on);
    EXPECT_EQ(metronome->plans.back().tempo, 150);
    EXPECT_EQ(learning().indicator()->text(), QString::fromUtf8("Usul: Türk Aksağı 5/8 · 150"));
    // The same entry turns the metronome off and clears the stored flag, and the indicator then
    // shows nothing.
    run("menu-metronome-on"); // Ctrl+M's entry: off
    EXPECT_FALSE(metronome->plans.back().on);
    EXPECT_FALSE(form->ownState().Metronome);
    EXPECT_EQ(learning().indicator()->text(), QString());
}

TEST_F(LearningWithMetronome, TheCountInDelaysTheFirstRecordedPausesReference)
{
    fillList({});
    run("menu-count-in-record");
    EXPECT_TRUE(form->ui().autoRecord->isChecked());
    const MetronomePlan plan = metronome->plans.back();
    EXPECT_EQ(plan.start, clock.t + MetronomeCommands::StartLead);
    // Count-in 2 at 2 s a cycle: recording starts 4 s after the plan's start.
    const TimePoint reference = plan.start + seconds(4); // two cycles of 2 s
    clock.t = reference - milliseconds(300);
    // 300 ms before the reference the key sounds but is not recorded.
    press(Qt::Key_H); // in the count-in: sounds, not recorded
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_EQ(playedCodes(), std::vector<int>({5}));
    clock.t = reference + milliseconds(250);
    press(Qt::Key_J);
    clock.t += milliseconds(400);
    press(Qt::Key_H);
    // Pauses are counted from the reference: 250 ms, then 400 ms since the last key.
    EXPECT_EQ(notes(), QStringList({"06=250", "05=400"}));
}

TEST_F(LearningWithMetronome, PlaybackStartsOnANewCycle)
{
    fillList({"05=40", "06=100"});
    const std::size_t before = metronome->plans.size();
    run("menu-play");
    ASSERT_GT(metronome->plans.size(), before);
    const MetronomePlan plan = metronome->plans.back();
    loop.run();
    ASSERT_EQ(sink.calls.size(), 2u);
    // Playback starts on the plan's start, so each note's pause is counted from it: 40 ms, then
    // 100 more.
    EXPECT_EQ(sink.calls[0].cause, plan.start + milliseconds(40));
    EXPECT_EQ(sink.calls[1].cause, plan.start + milliseconds(140));
}

TEST_F(LearningWithMetronome, AMenuHeldOpenHoldsTheMetronomeWithTheTuneSoItsNotesStayOnTheirStrokes)
{
    // One note a cycle (2 s), each on a düm; a menu open for 3 s between
    // the second and the third.
    fillList({"05=0", "06=2000", "08=2000", "05=2000"});
    const Duration cycle = seconds(2), held = seconds(3);
    for (const char *command : {"menu-play", "menu-learn-timed"}) {
        SCOPED_TRACE(command);
        sink.calls.clear();
        form->ui().noteListView->setSelectedIndex(0);
        run(command);
        const MetronomePlan started = metronome->plans.back();
        const std::size_t plansBefore = metronome->plans.size();
        // Timed learning starts from its first due time; playback starts from the plan's start.
        const TimePoint first = learning().timedLesson() && learning().timedLesson()->running()
                                    ? learning().timedLesson()->dueTime(0)
                                    : started.start;
        // 2.5 s in falls between the second note (2 s) and the third (4 s).
        const TimePoint opened = first + milliseconds(2500);
        loop.at(opened, [&] { loop.openModal(); });
        loop.at(opened + held, [&] { loop.closeModal(); });
        loop.run();

        // No stroke while the menu is open, then the cycles on by as much.
        ASSERT_EQ(metronome->plans.size(), plansBefore + 2);
        const MetronomePlan holding = metronome->plans[plansBefore];
        const MetronomePlan resumed = metronome->plans[plansBefore + 1];
        EXPECT_TRUE(holding.on && resumed.on);
        EXPECT_EQ(holding.start, started.start);
        EXPECT_EQ(holding.end, opened);
        EXPECT_EQ(resumed.start, started.start + held);
        EXPECT_EQ(resumed.end, TimePoint::max());
        // Each note of the tune on a cycle's start of the metronome heard with it.
        ASSERT_EQ(sink.calls.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const TimePoint cause = sink.calls[i].cause;
            // Notes at 0 and 2 s, then 4 + 3 and 6 + 3 s: the last two are shifted by the time
            // held.
            EXPECT_EQ(cause, first + int(i) * cycle + (i >= 2 ? held : Duration::zero())) << i;
            const Duration fromStart = cause - (cause < opened ? started.start : resumed.start);
            // Each note falls on a whole number of cycles from the plan in force when it sounds.
            EXPECT_EQ(fromStart % cycle, Duration::zero()) << i;
        }
    }
    // With nothing running, a menu does not stop the metronome.
    const std::size_t plans = metronome->plans.size();
    loop.modalFor(seconds(1));
    EXPECT_EQ(metronome->plans.size(), plans);
}

TEST_F(Learning, ABadStoredUsulMeansTheDefaultAndTheMetronomeOff)
{
    form.reset();
    open([](WindowState &s) {
        s.Usul = QStringLiteral("Vals 3/4");
        s.Metronome = true;
    });
    EXPECT_FALSE(learning().metronome().on());
    // An unknown usul falls back to the default with the metronome off, and the stored name is
    // corrected to the default's.
    EXPECT_EQ(learning().metronome().usul(), DefaultUsul);
    EXPECT_EQ(form->ownState().Usul, QStringLiteral("Aksak 9/8"));
}

TEST_F(Learning, ASpeedKeptFromTheLastRunShowsBeforePlaybackStarts)
{
    form.reset();
    open([](WindowState &s) { s.PlaySpeed = 50; });
    EXPECT_EQ(learning().indicator()->text(), QStringLiteral("Hız %50"));
    EXPECT_TRUE(learning().indicator()->isVisible());
    fillList({"00=0", "01=100", "02=100"});
    form->notes().setStartMark(1);
    run("menu-loop");
    // The start mark at index 1 is shown counted from 1 as "2", with "son" for no end mark.
    EXPECT_EQ(learning().indicator()->text(), QString::fromUtf8("Hız %50 · Döngü 2–son"));
    run("menu-loop-speed-up-5");
    EXPECT_EQ(learning().indicator()->text(), QString::fromUtf8("Hız %50 · Döngü 2–son (+%5/tur)"));
    run("menu-speed-100");
    // At 100% the speed part is left out; the loop part stays.
    EXPECT_EQ(learning().indicator()->text(), QString::fromUtf8("Döngü 2–son (+%5/tur)"));
}

TEST_F(Learning, TheUsulMenuTicksTheChoiceAndTheTempoStaysInRange)
{
    run("menu-usul-curcuna");
    EXPECT_EQ(learning().metronome().usul(), usulIndex("curcuna"));
    EXPECT_TRUE(entry("menu-usul-curcuna")->isChecked());
    EXPECT_FALSE(entry("menu-usul-aksak")->isChecked());
    EXPECT_EQ(form->ownState().Usul, QStringLiteral("Curcuna 10/8"));
    dialogs.inputAnswers = {QStringLiteral("301"), QStringLiteral("296")};
    run("menu-tempo");
    // 301 is out of range: refused with one message, and the tempo stays as it was.
    EXPECT_EQ(learning().metronome().tempo(), DefaultTempo); // refused
    ASSERT_EQ(dialogs.messages.size(), 1u);
    run("menu-tempo");
    EXPECT_EQ(learning().metronome().tempo(), 296);
    run("menu-tempo-up");
    EXPECT_EQ(learning().metronome().tempo(), 300);
    run("menu-tempo-up");
    // The step up stops at 300 and is stored in the window's state.
    EXPECT_EQ(learning().metronome().tempo(), 300);
    EXPECT_EQ(form->ownState().Tempo, 300);
}

TEST_F(Learning, ASoundExportCarriesTheMetronomeWhenItIsOn)
{
    fillList({"05=0", "06=700"});
    dialogs.fileNames.push_back(path("plain.wav"));
    run("menu-save-sound");
    EXPECT_EQ(readWholeFile(path("plain.wav")), soundFileOf(notes(), SoundFormat::Wav));

    run("menu-usul-semai");
    run("menu-metronome-volume-50");
    run("menu-metronome-on");
    dialogs.fileNames.push_back(path("metronome.wav"));
    run("menu-save-sound");
    MetronomePlan plan;
    plan.on = true;
    plan.usul = usulIndex("semai");
    plan.tempo = DefaultTempo;
    plan.volume = 0.5f;
    const QByteArray withStrokes = readWholeFile(path("metronome.wav"));
    // With the metronome on, the export equals the plain notes rendered with a plan of the chosen
    // usul, the default tempo and volume 0.5.
    EXPECT_EQ(withStrokes, soundFileOf(notes(), SoundFormat::Wav, Tuning{}, plan));
    EXPECT_NE(withStrokes, readWholeFile(path("plain.wav")));
}

TEST_F(Learning, TheViewScaleMenuTicksTheScaleInUse)
{
    QMenu *view = form->commands().menu()->findChild<QMenu *>(QStringLiteral("menu-view"));
    ASSERT_NE(view, nullptr);
    const auto ticked = [view] {
        QStringList t;
        for (QAction *a : view->actions())
            if (a->isChecked())
                t << a->text().section(QLatin1Char('\t'), 0, 0);
        return t;
    };
    // The ticks are set when the menu is about to show, so the signal is sent by hand before each
    // check.
    emit view->aboutToShow();
    EXPECT_EQ(ticked(), QStringList({"%100"}));
    form->runMenuCommand(QStringLiteral("scale-125"));
    emit view->aboutToShow();
    EXPECT_EQ(ticked(), QStringList({"%125"}));
    form->runMenuCommand(QStringLiteral("scale-100"));
    emit view->aboutToShow();
    EXPECT_EQ(ticked(), QStringList({"%100"}));
}

TEST_F(Learning, TheLessonsTextsAndTheIndicatorFollowTheLanguageWhileShown)
{
    struct BackToTurkish {
        // The destructor sets Turkish again even when an ASSERT ends the test early.
        ~BackToTurkish() { setInterfaceLanguage(Language::Turkish); }
    } back;
    form.reset();
    open([](WindowState &s) { s.PlaySpeed = 50; });
    fillList({"05=0", "06=300"});
    form->ui().noteListView->setSelectedIndex(0);
    run("menu-learn-step");
    ASSERT_TRUE(setInterfaceLanguage(Language::English));
    // A lesson's status text already shown is translated again when the language changes.
    EXPECT_EQ(form->statusText(), QStringLiteral("Learn Step by Step: LA (H)"));
    EXPECT_EQ(learning().indicator()->text(), QStringLiteral("Speed 50%"));
    press(Qt::Key_J); // Sİ: wrong
    EXPECT_EQ(form->statusText(), QString::fromUtf8("Wrong: Sİ · next LA (H)"));
    setInterfaceLanguage(Language::Turkish);
    EXPECT_EQ(form->statusText(), QString::fromUtf8("Yanlış: Sİ · sıradaki LA (H)"));
    EXPECT_EQ(learning().indicator()->text(), QStringLiteral("Hız %50"));

    ASSERT_TRUE(setInterfaceLanguage(Language::English));
    press(Qt::Key_H);
    clock.advance(milliseconds(1500));
    press(Qt::Key_J);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Learn Step by Step"));
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Learn Step by Step finished: 2 notes, wrong presses: 1, time 1.5 s"));
    // The summary stays in the status, and changes with the language.
    setInterfaceLanguage(Language::Turkish);
    EXPECT_EQ(form->statusText(), QString::fromUtf8("Adım Adım Öğren bitti: 2 nota, yanlış basış 1, süre 1,5 sn"));
}
