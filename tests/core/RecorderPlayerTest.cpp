/*
 * Tests the Recorder and the Player against a fake clock and a fake event pump built on it, so
 * time moves only through the pump's scheduled actions, waits and modal spans. Recorder tests
 * press the way the window does: the first press runs the counting loop, and later presses are
 * scheduled actions that run inside that loop until an action sets FreeMode again. Player tests
 * feed "code=pause" lines through a list stub and a logging host, and check the cause times the
 * sink records. Modal spans from modalFor are kept out of recorded pauses, and in playback they
 * shift every later note.
 */
#include "core/Errors.h"
#include "core/Player.h"
#include "core/Recorder.h"
#include "tests/support/FakeTime.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

namespace {

// A press as the window does it: take the pause, append, then count on.
struct RecorderRig {
    // Shared with the Recorder; FreeMode false means recording, and setting it true is what ends
    // the counting loop.
    AppState state;
    FakeClock clock;
    // Built on the same clock, so its waits and scheduled actions move the time the Recorder
    // reads.
    FakePump pump{clock};
    Recorder rec{state, pump, clock};
    // One entry per press, from takePause, in the order the presses happened.
    std::vector<std::int64_t> recorded;

    // Starts idle, so the first press() is the first note of a recording.
    RecorderRig() { state.FreeMode = true; }

    // Called directly for the first press, and from scheduled pump actions for later ones, which
    // then run inside the outer press's counting loop.
    void press(TimePoint cause)
    {
        state.FreeMode = false;
        // The pause must be taken before pressRecorded, which counts on from this cause; the first
        // press of a recording gives 0.
        recorded.push_back(rec.takePause(cause));
        rec.pressRecorded(cause);
    }
    // Schedules a press caused `offset` after the previous cause at `at`.
    void pressAt(TimePoint cause)
    {
        // The cause is captured by value, so each scheduled press keeps its own time; `this` is
        // captured too, so the rig must outlive the pump's run.
        pump.at(cause, [this, cause] { press(cause); });
    }
};

} // namespace

TEST(Recorder, PausesAreTheGapsBetweenKeyEventsInMilliseconds)
{
    RecorderRig r;
    const TimePoint t0 = r.clock.t;
    // Odd offsets: the causes fall between cycle deadlines.
    const std::vector<double> gaps = {60.3, 1500.0, 250.7, 0.2, 999.49};
    TimePoint t = t0;
    for (double g : gaps) {
        // Fractional milliseconds become nanoseconds and add up, so every cause falls between
        // whole-millisecond deadlines.
        t += duration_cast<nanoseconds>(duration<double, std::milli>(g));
        r.pressAt(t);
    }
    // Ends the recording 40 ms after the last scheduled press.
    r.pump.at(t + milliseconds(40), [&] { r.state.FreeMode = true; });
    // Runs the loop; every scheduled press happens inside this call.
    r.press(t0);
    ASSERT_EQ(r.recorded.size(), gaps.size() + 1);
    EXPECT_EQ(r.recorded[0], 0); // first note of a recording
    // Gaps round to the nearest millisecond with a floor of 1: 60.3 gives 60, 250.7 gives 251,
    // 999.49 gives 999, and 0.2 would round to 0 but gives 1.
    const std::vector<std::int64_t> want = {60, 1500, 251, 1 /* at least 1 */, 999};
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(r.recorded[i + 1], want[i]) << i;
    EXPECT_EQ(r.state.RecordCounter, 0); // ended through FreeMode
    EXPECT_FALSE(r.rec.counting());
}

TEST(Recorder, LoopIsPacedToOneMillisecondWithoutSpinning)
{
    RecorderRig r;
    const TimePoint t0 = r.clock.t;
    r.pump.at(t0 + milliseconds(200), [&] { r.state.FreeMode = true; });
    r.press(t0);
    // About one wait per millisecond, each to a later deadline.
    EXPECT_GE(r.pump.waitCalls, 195);
    EXPECT_LE(r.pump.waitCalls, 205);
    // Few event passes as well, so the loop does not run the pump between deadlines.
    EXPECT_LE(r.pump.processCalls, 205);
}

TEST(Recorder, ModalInteractionAddsNothingToThePause)
{
    RecorderRig r;
    const TimePoint t0 = r.clock.t;
    // A menu held open for five seconds, 100 ms after the first press; the
    // next key comes 300 ms of unblocked time later.
    r.pump.at(t0 + milliseconds(100), [&] { r.pump.modalFor(seconds(5)); });
    // Cause at 5.3 s, with 5 s of it in the modal span, leaves 300 ms.
    r.pressAt(t0 + seconds(5) + milliseconds(300));
    r.pump.at(t0 + seconds(6), [&] { r.state.FreeMode = true; });
    r.press(t0);
    ASSERT_EQ(r.recorded.size(), 2u);
    EXPECT_EQ(r.recorded[1], 300);
}

TEST(Recorder, PressInTheSameEventBatchAsAModalCloseIsStillCorrected)
{
    RecorderRig r;
    const TimePoint t0 = r.clock.t;
    r.pump.at(t0 + milliseconds(50), [&] {
        r.pump.modalFor(seconds(2));
        // The press happens in the same pump action as the modal span, before the loop has run
        // again; the pause is still 50 ms, the 2 s span left out.
        r.press(r.clock.t); // handled before the loop saw the modal time
    });
    r.pump.at(t0 + seconds(3), [&] { r.state.FreeMode = true; });
    r.press(t0);
    ASSERT_EQ(r.recorded.size(), 2u);
    EXPECT_EQ(r.recorded[1], 50);
}

TEST(Recorder, PassLimitLeavesTheLimitForTheNextPress)
{
    RecorderRig r;
    // Counting stops once the counter reaches 25.
    r.rec.setPassLimit(25);
    r.press(r.clock.t);
    EXPECT_FALSE(r.rec.counting());
    EXPECT_FALSE(r.state.FreeMode); // still "recording", nothing counts
    // The counter stays at the limit until the next press.
    EXPECT_EQ(r.state.RecordCounter, 25);
    // The next press records the limit and counts anew.
    r.pump.after(milliseconds(5), [&] { r.state.FreeMode = true; });
    r.press(r.clock.t + milliseconds(1));
    // The next press records 25, the limit, and the counter restarts at 0.
    EXPECT_EQ(r.recorded.back(), 25);
    EXPECT_EQ(r.state.RecordCounter, 0);
}

TEST(Recorder, CountDisplayFollowsTheCount)
{
    RecorderRig r;
    std::vector<std::int64_t> shown;
    r.rec.setCountDisplay([&](std::int64_t v) { shown.push_back(v); });
    r.pump.at(r.clock.t + milliseconds(10), [&] { r.state.FreeMode = true; });
    r.press(r.clock.t);
    // 10 ms of counting gives at least five updates, each larger than the one before.
    ASSERT_GE(shown.size(), 5u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
}

namespace {

// A PlayerLines view over a plain list, with a position the test can read after playback.
class ListLines : public PlayerLines {
public:
    explicit ListLines(QStringList l) : lines(std::move(l)) {}
    qsizetype count() const override { return lines.size(); }
    QString line(qsizetype i) const override { return lines.at(i); }
    qsizetype position() const override { return pos; }
    void setPosition(qsizetype i) override { pos = i; }
    QStringList lines;
    qsizetype pos = 3; // playback clears it first
};

// Logs each host call; flashButton records the visible selection at that moment, which is how the
// tests see the selection trail the note.
class Host : public PlayerHost {
public:
    explicit Host(ListLines &l) : lines(l) {}
    void enterPlaying() override { log << "enter"; }
    // Clears both the list position and the visible selection.
    void clearSelections() override { lines.pos = -1; visible = -1; log << "clear"; }
    void resetButtonStyles() override {}
    void selectVisible(qsizetype i) override { visible = i; }
    void flashButton(int code) override { log << QStringLiteral("flash%1@sel%2").arg(code).arg(visible); }
    void showPlayCounter(std::int64_t v) override { counters.push_back(v); }
    void leavePlaying() override { log << "leave"; }
    ListLines &lines;
    qsizetype visible = -1;
    QStringList log;
    std::vector<std::int64_t> counters;
};

struct PlayerRig {
    AppState state;
    FakeClock clock;
    FakePump pump{clock};
    RecordingSink sink;
    // The sink records the code and cause time of every note played.
    Player player{state, pump, clock, sink};
};

} // namespace

TEST(Player, OnsetsFollowThePausesExactly)
{
    PlayerRig r;
    ListLines lines({"00=3", "01=3", "02=3", "05=1500", "06=60"});
    Host host(lines);
    const TimePoint t0 = r.clock.t;
    r.player.play(lines, host);
    ASSERT_EQ(r.sink.calls.size(), 5u);
    // Onsets are the running sum of pauses, the first included: 3, 3+3, 3+3+3, 9+1500, 1509+60.
    const int want[] = {3, 6, 9, 1509, 1569};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[i].cause - t0).count(), want[i]) << i;
    // The hidden label counts 1 to 4 before each of the first notes.
    ASSERT_GE(host.counters.size(), 12u);
    EXPECT_EQ(std::vector<std::int64_t>(host.counters.begin(), host.counters.begin() + 4),
              (std::vector<std::int64_t>{1, 2, 3, 4}));
    // The visible selection trails by one line; the last note is marked too.
    EXPECT_EQ(host.log.mid(0, 5), QStringList({"enter", "clear", "flash0@sel-1", "flash1@sel0", "flash2@sel1"}));
    EXPECT_EQ(host.visible, 4);
    EXPECT_EQ(host.log.last(), "leave");
    EXPECT_TRUE(r.state.FreeMode);
}

TEST(Player, NegativePausesAndSkippedCodes)
{
    PlayerRig r;
    // Code 14 and code -1 are not played, and their pauses add no wait.
    ListLines lines({"00=10", "14=100", "-1=5", "03=-7", "04=2"});
    Host host(lines);
    const TimePoint t0 = r.clock.t;
    r.player.play(lines, host);
    ASSERT_EQ(r.sink.calls.size(), 3u);
    EXPECT_EQ(r.sink.calls[1].code, 3);
    // Pause -7 is treated as no wait, so code 03 plays at the 10 ms of the first note.
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[1].cause - t0).count(), 10); // no wait
    // 10 ms plus code 04's 2 ms pause.
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[2].cause - t0).count(), 12);
}

TEST(Player, StopDuringALongPauseDoesNotPlayTheNote)
{
    PlayerRig r;
    // The 100 s pause before the second note would outlast the stop at 0.5 s.
    ListLines lines({"00=0", "01=100000", "02=0"});
    Host host(lines);
    r.pump.after(milliseconds(500), [&] { r.player.requestStop(); });
    r.player.play(lines, host);
    ASSERT_EQ(r.sink.calls.size(), 1u);
    EXPECT_EQ(host.log.last(), "leave");
    EXPECT_FALSE(r.player.playing());
}

TEST(Player, StartDuringPlaybackIsIgnoredAndStaleStopIsCleared)
{
    PlayerRig r;
    ListLines lines({"00=5", "01=5"});
    Host host(lines);
    // Play must clear this, or the first play would stop at once.
    r.state.StopPlayback = true; // left over from a stop while idle
    int nested = 0;
    // A play from inside the running playback returns without entering again.
    r.pump.after(milliseconds(2), [&] { ++nested; r.player.play(lines, host); });
    r.player.play(lines, host);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(r.sink.calls.size(), 2u);
    EXPECT_EQ(host.log.count("enter"), 1);
}

TEST(Player, MalformedLineEndsPlaybackThenReports)
{
    PlayerRig r;
    // The single-digit code "7" is malformed; the two notes before it still play.
    ListLines lines({"00=1", "01=1", "7=12", "02=1"});
    Host host(lines);
    // The error comes out of play only after the host has left playing.
    EXPECT_THROW(r.player.play(lines, host), CommandError);
    EXPECT_EQ(r.sink.calls.size(), 2u);
    EXPECT_EQ(host.log.last(), "leave");
    EXPECT_FALSE(r.player.playing());
}

TEST(Player, ListShrinkingUnderThePlayerIsAnIndexErrorAfterTheEnd)
{
    PlayerRig r;
    ListLines lines({"00=1", "01=1", "02=1"});
    Host host(lines);
    // Drops two of the three lines while the first pause runs.
    r.pump.after(microseconds(500), [&] { lines.lines.removeLast(); lines.lines.removeLast(); });
    EXPECT_THROW(r.player.play(lines, host), CommandError);
    EXPECT_EQ(host.log.last(), "leave");
}

TEST(Player, ModalTimeDuringAPauseShiftsTheRestOfTheTune)
{
    PlayerRig r;
    ListLines lines({"00=0", "01=200", "02=100"});
    Host host(lines);
    const TimePoint t0 = r.clock.t;
    r.pump.after(milliseconds(50), [&] { r.pump.modalFor(seconds(3)); });
    r.player.play(lines, host);
    ASSERT_EQ(r.sink.calls.size(), 3u);
    // 200 ms pause plus the 3 s modal span that began inside it.
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[1].cause - t0).count(), 3200);
    // The next gap is unaffected: 100 ms.
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[2].cause - r.sink.calls[1].cause).count(), 100);
}

TEST(Player, EmptyListDoesNothing)
{
    PlayerRig r;
    ListLines lines({});
    Host host(lines);
    r.player.play(lines, host);
    // Not even enterPlaying is called.
    EXPECT_TRUE(host.log.isEmpty());
}

TEST(Player, ASlowFirstPassDoesNotShortenTheFirstGap)
{
    PlayerRig r;
    ListLines lines({"00=0", "01=40", "02=40"});
    Host host(lines);
    // The switch to Playing is painted in the first event pass and takes 5 ms.
    const TimePoint t0 = r.clock.t;
    // The first event pass takes 5 ms.
    r.pump.at(t0, [&] { r.clock.advance(milliseconds(5)); });
    r.player.play(lines, host);
    ASSERT_EQ(r.sink.calls.size(), 3u);
    // The first note is scheduled from the real start, not from t0.
    EXPECT_GE(r.sink.calls[0].cause, t0 + milliseconds(5)); // not asked for in the past
    EXPECT_EQ(r.sink.calls[1].cause - r.sink.calls[0].cause, milliseconds(40));
    EXPECT_EQ(r.sink.calls[2].cause - r.sink.calls[1].cause, milliseconds(40));
}
