#include "base/Error.h"
#include "music/Player.h"
#include "music/Recorder.h"
#include "tests/support/FakeTime.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

namespace {

// A press as the window does it: take the pause, append, then count on.
struct RecorderRig {
    AppState state;
    FakeClock clock;
    FakeLoop loop{clock};
    Recorder rec{state, loop, clock};
    std::vector<std::int64_t> recorded;

    RecorderRig() { state.FreeMode = true; }

    void press(TimePoint cause)
    {
        state.FreeMode = false;
        recorded.push_back(rec.takePause(cause));
        rec.pressRecorded(cause);
    }
    // Schedules a press caused `offset` after the previous cause at `at`.
    void pressAt(TimePoint cause)
    {
        loop.at(cause, [this, cause] { press(cause); });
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
        t += duration_cast<nanoseconds>(duration<double, std::milli>(g));
        r.pressAt(t);
    }
    r.loop.at(t + milliseconds(40), [&] { r.state.FreeMode = true; });
    r.press(t0);
    r.loop.run();
    ASSERT_EQ(r.recorded.size(), gaps.size() + 1);
    EXPECT_EQ(r.recorded[0], 0); // first note of a recording
    const std::vector<std::int64_t> want = {60, 1500, 251, 1 /* at least 1 */, 999};
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(r.recorded[i + 1], want[i]) << i;
    EXPECT_EQ(r.state.RecordCounter, 0); // ended through FreeMode
    EXPECT_FALSE(r.rec.counting());
}

TEST(Recorder, NothingRunsBetweenPresses)
{
    RecorderRig r;
    r.press(r.clock.t);
    // The recording goes on without a timer or anything else on the loop:
    // the next press's time is all the pause needs.
    EXPECT_FALSE(r.loop.pending());
    r.clock.advance(milliseconds(700));
    EXPECT_TRUE(r.rec.counting());
    r.press(r.clock.t);
    EXPECT_EQ(r.recorded.back(), 700);
    EXPECT_FALSE(r.loop.pending());
}

TEST(Recorder, ModalInteractionAddsNothingToThePause)
{
    RecorderRig r;
    const TimePoint t0 = r.clock.t;
    // A menu held open for five seconds, 100 ms after the first press; the
    // next key comes 300 ms of unblocked time later.
    r.loop.at(t0 + milliseconds(100), [&] { r.loop.modalFor(seconds(5)); });
    r.pressAt(t0 + seconds(5) + milliseconds(300));
    r.loop.at(t0 + seconds(6), [&] { r.state.FreeMode = true; });
    r.press(t0);
    r.loop.run();
    ASSERT_EQ(r.recorded.size(), 2u);
    EXPECT_EQ(r.recorded[1], 300);
}

TEST(Recorder, PressInTheSameEventBatchAsAModalCloseIsStillCorrected)
{
    RecorderRig r;
    const TimePoint t0 = r.clock.t;
    r.loop.at(t0 + milliseconds(50), [&] {
        r.loop.modalFor(seconds(2));
        r.press(r.clock.t); // handled before the loop saw the modal time
    });
    r.loop.at(t0 + seconds(3), [&] { r.state.FreeMode = true; });
    r.press(t0);
    r.loop.run();
    ASSERT_EQ(r.recorded.size(), 2u);
    EXPECT_EQ(r.recorded[1], 50);
}

TEST(Recorder, PassLimitLeavesTheLimitForTheNextPress)
{
    RecorderRig r;
    r.rec.setPassLimit(25);
    r.press(r.clock.t);
    EXPECT_TRUE(r.rec.counting());
    r.clock.advance(milliseconds(25));
    EXPECT_FALSE(r.rec.counting());
    EXPECT_FALSE(r.state.FreeMode); // still "recording", nothing counts
    // The next press records the limit and counts anew.
    r.clock.advance(milliseconds(40));
    r.press(r.clock.t);
    EXPECT_EQ(r.recorded.back(), 25);
    EXPECT_EQ(r.state.RecordCounter, 0);
    EXPECT_TRUE(r.rec.counting());
}

namespace {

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

class Host : public PlayerHost {
public:
    explicit Host(ListLines &l) : lines(l) {}
    void enterPlaying() override { log << "enter"; }
    void clearSelections() override { lines.pos = -1; visible = -1; log << "clear"; }
    void resetButtonStyles() override {}
    void selectVisible(qsizetype i) override { visible = i; }
    void flashButton(int code) override { log << QStringLiteral("flash%1@sel%2").arg(code).arg(visible); }
    void leavePlaying() override { log << "leave"; }
    ListLines &lines;
    qsizetype visible = -1;
    QStringList log;
};

struct PlayerRig {
    AppState state;
    FakeClock clock;
    FakeLoop loop{clock};
    RecordingSink sink;
    Player player{state, loop, clock, sink};
};

} // namespace

TEST(Player, OnsetsFollowThePausesExactly)
{
    PlayerRig r;
    ListLines lines({"00=3", "01=3", "02=3", "05=1500", "06=60"});
    Host host(lines);
    const TimePoint t0 = r.clock.t;
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 5u);
    const int want[] = {3, 6, 9, 1509, 1569};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[i].cause - t0).count(), want[i]) << i;
    // The visible selection trails by one line; the last note is marked too.
    EXPECT_EQ(host.log.mid(0, 5), QStringList({"enter", "clear", "flash0@sel-1", "flash1@sel0", "flash2@sel1"}));
    EXPECT_EQ(host.visible, 4);
    EXPECT_EQ(host.log.last(), "leave");
    EXPECT_TRUE(r.state.FreeMode);
}

TEST(Player, NegativePausesAndSkippedCodes)
{
    PlayerRig r;
    ListLines lines({"00=10", "14=100", "-1=5", "03=-7", "04=2"});
    Host host(lines);
    const TimePoint t0 = r.clock.t;
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 3u);
    EXPECT_EQ(r.sink.calls[1].code, 3);
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[1].cause - t0).count(), 10); // no wait
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[2].cause - t0).count(), 12);
}

TEST(Player, StopDuringALongPauseDoesNotPlayTheNote)
{
    PlayerRig r;
    ListLines lines({"00=0", "01=100000", "02=0"});
    Host host(lines);
    r.loop.after(milliseconds(500), [&] { r.player.requestStop(); });
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 1u);
    EXPECT_EQ(host.log.last(), "leave");
    EXPECT_FALSE(r.player.playing());
}

TEST(Player, StartDuringPlaybackIsIgnoredAndStaleStopIsCleared)
{
    PlayerRig r;
    ListLines lines({"00=5", "01=5"});
    Host host(lines);
    r.state.StopPlayback = true; // left over from a stop while idle
    int nested = 0;
    r.loop.after(milliseconds(2), [&] { ++nested; r.player.play(lines, host); });
    r.player.play(lines, host);
    r.loop.run();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(r.sink.calls.size(), 2u);
    EXPECT_EQ(host.log.count("enter"), 1);
}

TEST(Player, MalformedLineEndsPlaybackThenReports)
{
    PlayerRig r;
    ListLines lines({"00=1", "01=1", "7=12", "02=1"});
    Host host(lines);
    r.player.play(lines, host);
    EXPECT_THROW(r.loop.run(), Error);
    EXPECT_EQ(r.sink.calls.size(), 2u);
    EXPECT_EQ(host.log.last(), "leave");
    EXPECT_FALSE(r.player.playing());
}

TEST(Player, ListShrinkingUnderThePlayerIsAnIndexErrorAfterTheEnd)
{
    PlayerRig r;
    ListLines lines({"00=1", "01=1", "02=1"});
    Host host(lines);
    r.loop.after(microseconds(500), [&] { lines.lines.removeLast(); lines.lines.removeLast(); });
    r.player.play(lines, host);
    EXPECT_THROW(r.loop.run(), Error);
    EXPECT_EQ(host.log.last(), "leave");
}

TEST(Player, ModalTimeDuringAPauseShiftsTheRestOfTheTune)
{
    PlayerRig r;
    ListLines lines({"00=0", "01=200", "02=100"});
    Host host(lines);
    const TimePoint t0 = r.clock.t;
    r.loop.after(milliseconds(50), [&] { r.loop.modalFor(seconds(3)); });
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 3u);
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[1].cause - t0).count(), 3200);
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[2].cause - r.sink.calls[1].cause).count(), 100);
}

TEST(Player, EmptyListDoesNothing)
{
    PlayerRig r;
    ListLines lines({});
    Host host(lines);
    r.player.play(lines, host);
    r.loop.run();
    EXPECT_TRUE(host.log.isEmpty());
}

TEST(Player, ASlowFirstPassDoesNotShortenTheFirstGap)
{
    PlayerRig r;
    ListLines lines({"00=0", "01=40", "02=40"});
    Host host(lines);
    // The switch to Playing is painted in the first event pass and takes 5 ms.
    const TimePoint t0 = r.clock.t;
    r.loop.at(t0, [&] { r.clock.advance(milliseconds(5)); });
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 3u);
    EXPECT_GE(r.sink.calls[0].cause, t0 + milliseconds(5)); // not asked for in the past
    EXPECT_EQ(r.sink.calls[1].cause - r.sink.calls[0].cause, milliseconds(40));
    EXPECT_EQ(r.sink.calls[2].cause - r.sink.calls[1].cause, milliseconds(40));
}

namespace {

std::vector<std::int64_t> onsetGapsUs(const std::vector<SoundCall> &calls)
{
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < calls.size(); ++i)
        gaps.push_back(duration_cast<microseconds>(calls[i].cause - calls[i - 1].cause).count());
    return gaps;
}

} // namespace

TEST(Player, EachSpeedScalesThePausesExactly)
{
    // Pauses 0, 3, 1000, 1 and 7 ms: the scaled gap of each, to the microsecond.
    struct Case { int speed; std::vector<std::int64_t> gapsUs; };
    const Case cases[] = {
        {25, {12000, 4000000, 4000, 28000}},
        {50, {6000, 2000000, 2000, 14000}},
        {75, {4000, 1333333, 1333, 9333}},
        {100, {3000, 1000000, 1000, 7000}},
        {125, {2400, 800000, 800, 5600}},
        {150, {2000, 666666, 666, 4666}},
        {200, {1500, 500000, 500, 3500}},
    };
    for (const Case &c : cases) {
        PlayerRig r;
        ListLines lines({"00=0", "01=3", "02=1000", "03=1", "04=7"});
        Host host(lines);
        r.player.setSpeed(c.speed);
        r.player.play(lines, host);
        r.loop.run();
        ASSERT_EQ(r.sink.calls.size(), 5u) << c.speed;
        EXPECT_EQ(onsetGapsUs(r.sink.calls), c.gapsUs) << c.speed;
        // The deadlines do not drift: the last onset is the sum of the scaled
        // pauses after the first note (1011 ms * 100 / speed), within a
        // nanosecond per note.
        EXPECT_NEAR(double(duration_cast<nanoseconds>(r.sink.calls[4].cause - r.sink.calls[0].cause).count()),
                    1011.0 * 1e8 / c.speed, 4.0) << c.speed;
    }
}

TEST(Player, SpeedsOutsideTheStepsPlayAtNormalSpeed)
{
    PlayerRig r;
    for (int bad : {0, -50, 30, 1000}) {
        r.player.setSpeed(bad);
        EXPECT_EQ(r.player.speed(), 100) << bad;
    }
    EXPECT_EQ(speedFromText(u"50"), 50);
    for (const char16_t *bad : {u"", u"abc", u"60", u"50 ", u"0"})
        EXPECT_EQ(speedFromText(bad), 100);
    EXPECT_EQ(slowerSpeed(25), 25);
    EXPECT_EQ(slowerSpeed(100), 75);
    EXPECT_EQ(fasterSpeed(150), 200);
    EXPECT_EQ(fasterSpeed(200), 200);
    EXPECT_EQ(fasterSpeed(33), 125); // no step: counted from normal speed
}

TEST(Player, LoopPlaysThePassageRoundAndRoundWithTheEndPauseAtTheSeam)
{
    PlayerRig r;
    // Passage lines 1..3; the end line's own pause (70) joins end and start.
    ListLines lines({"00=5", "01=10", "02=20", "03=70", "04=40"});
    Host host(lines);
    r.player.setSpeed(50);
    r.player.setLoop(true, 1, 3);
    r.loop.after(milliseconds(900), [&] { r.player.requestStop(); });
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_GE(r.sink.calls.size(), 7u);
    std::vector<int> codes;
    for (const SoundCall &c : r.sink.calls)
        codes.push_back(c.code);
    // Pauses 10, 20, 70, then at the seam 70 (not line 1's own 10), 20, 70, ...
    // at half speed: onsets at 20, 60, 200, 340, 380, 520, 660, 700, 840 ms.
    const std::vector<int> wantCodes = {1, 2, 3, 1, 2, 3, 1, 2, 3};
    EXPECT_EQ(codes, wantCodes);
    const std::vector<std::int64_t> wantGaps = {40000, 140000, 140000, 40000, 140000, 140000, 40000, 140000};
    EXPECT_EQ(onsetGapsUs(r.sink.calls), wantGaps);
    // The visible selection trails the notes across the seam too.
    EXPECT_EQ(host.log.mid(2, 4), QStringList({"flash1@sel-1", "flash2@sel1", "flash3@sel2", "flash1@sel3"}));
    EXPECT_EQ(host.log.last(), "leave");
    EXPECT_FALSE(r.player.playing());
}

TEST(Player, LoopWithoutMarksIsTheWholeListAndMarksInAnyOrderWork)
{
    struct Case { qsizetype first, last; std::vector<int> codes; };
    const Case cases[] = {
        {-1, -1, {0, 1, 2, 0, 1, 2}},
        {2, 0, {0, 1, 2, 0, 1, 2}},   // marks the wrong way round
        {1, -1, {1, 2, 1, 2, 1, 2}},  // only a start mark: to the end
        {-1, 0, {0, 0, 0, 0, 0, 0}},  // only an end mark: up to it
    };
    for (const Case &c : cases) {
        PlayerRig r;
        ListLines lines({"00=100", "01=100", "02=100"});
        Host host(lines);
        r.player.setLoop(true, c.first, c.last);
        r.loop.after(milliseconds(650), [&] { r.player.requestStop(); });
        r.player.play(lines, host);
        r.loop.run();
        std::vector<int> codes;
        for (const SoundCall &s : r.sink.calls)
            codes.push_back(s.code);
        EXPECT_EQ(codes, c.codes) << c.first << " " << c.last;
    }
}

TEST(Player, LoopSwitchedOffWhilePlayingEndsAtTheEndOfThePassage)
{
    PlayerRig r;
    ListLines lines({"00=100", "01=100", "02=100"});
    Host host(lines);
    r.player.setLoop(true);
    r.loop.after(milliseconds(450), [&] { r.player.setLoop(false); }); // in the second round
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 6u);
    EXPECT_EQ(r.sink.calls.back().code, 2);
    EXPECT_EQ(host.log.last(), "leave");
}

TEST(Player, LoopThatTakesNoTimeEndsAfterOneRound)
{
    PlayerRig r;
    ListLines lines({"00=0", "14=50", "01=-3"});
    Host host(lines);
    r.player.setLoop(true);
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 2u);
    EXPECT_EQ(host.log.last(), "leave");
}

namespace {

// A sound sink that also notes when each note was asked for.
struct AskedSink : SoundSink {
    explicit AskedSink(const FakeClock &c) : clock(c) {}
    void playNoteSound(int code, TimePoint cause, float gain) override { calls.push_back({{code, cause, gain}, clock.t}); }
    void withdrawNote(int code, TimePoint cause) override { withdrawn.push_back({code, cause}); }
    std::vector<SoundCall> withdrawn;
    struct Call { SoundCall sound; TimePoint asked; };
    const FakeClock &clock;
    std::vector<Call> calls;
};

} // namespace

TEST(Player, NotesGoToTheSinkAheadOfTimeAndAStopWithdrawsTheOneNotYetDue)
{
    PlayerRig r;
    AskedSink sink{r.clock};
    Player player{r.state, r.loop, r.clock, sink};
    ListLines lines({"00=0", "01=100", "02=100"});
    Host host(lines);
    const TimePoint t0 = r.clock.t;
    // Stopped 10 ms before the third note is due: it was handed over already.
    r.loop.at(t0 + milliseconds(190), [&] { player.requestStop(); });
    player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(sink.calls.size(), 3u);
    // The first note is due as playback starts; the others go Lead ahead.
    EXPECT_EQ(sink.calls[0].sound.cause, t0);
    for (std::size_t i = 1; i < sink.calls.size(); ++i)
        EXPECT_EQ(sink.calls[i].sound.cause - sink.calls[i].asked, Player::Lead) << i;
    // Only the note not yet sounding is withdrawn, by its code and due time.
    EXPECT_EQ(sink.withdrawn.size(), 1u);
    EXPECT_EQ(sink.withdrawn.front().code, 2);
    EXPECT_EQ(sink.withdrawn.front().cause, t0 + milliseconds(200));
    EXPECT_EQ(host.log.last(), "leave");
    EXPECT_EQ(host.log.count("flash2@sel1"), 0) << "a withdrawn note does not flash";
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(r.loop.pending());
}

TEST(Player, AMenuHeldOpenHoldsPlaybackAndMovesTheRestByItsLength)
{
    PlayerRig r;
    ListLines lines({"00=0", "01=200", "02=100"});
    Host host(lines);
    const TimePoint t0 = r.clock.t;
    r.loop.at(t0 + milliseconds(50), [&] { r.loop.openModal(); });
    r.loop.at(t0 + seconds(3) + milliseconds(50), [&] { r.loop.closeModal(); });
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 3u);
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[1].cause - t0).count(), 3200);
    EXPECT_EQ(duration_cast<milliseconds>(r.sink.calls[2].cause - r.sink.calls[1].cause).count(), 100);
}

TEST(Player, AStallDelaysTheNotesItOwesAndTheRhythmAfterItIsKept)
{
    // Six notes 150 ms apart; the whole program stops for a while between
    // the third note (300 ms) and the fourth (450 ms).
    struct Case { int stallAtMs; int stallMs; std::vector<int> gaps; };
    const Case cases[] = {
        // Ordinary lateness (the fourth note asked 30 ms after its time) is
        // caught up: the onsets stay where they belong.
        {440, 40, {150, 150, 150, 150, 150}},
        // A real stall: the fourth note sounds when the program runs again
        // and the notes after it keep their gaps.
        {310, 450, {150, 150, 450 + 310 - 300, 150, 150}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("stall of " + std::to_string(c.stallMs) + " ms at " + std::to_string(c.stallAtMs) + " ms");
        AppState state;
        FakeClock clock;
        FakeLoop loop{clock};
        AskedSink sink{clock};
        Player player{state, loop, clock, sink};
        ListLines lines({"00=0", "01=150", "02=150", "03=150", "04=150", "05=150"});
        Host host(lines);
        const TimePoint t0 = clock.t;
        loop.at(t0 + milliseconds(c.stallAtMs), [&] { clock.advance(milliseconds(c.stallMs)); });
        player.play(lines, host);
        loop.run();
        ASSERT_EQ(sink.calls.size(), 6u);
        for (std::size_t i = 0; i < sink.calls.size(); ++i) {
            // No note is asked for in the past, where it could not be placed.
            EXPECT_LE(sink.calls[i].asked - sink.calls[i].sound.cause, milliseconds(50)) << "note " << i;
            if (i > 0) {
                const double gapMs = duration<double, std::milli>(sink.calls[i].sound.cause - sink.calls[i - 1].sound.cause).count();
                // (The fake loop's wake-ups cost a few microseconds each.)
                EXPECT_NEAR(gapMs, c.gaps[i - 1], 5.0) << "gap " << i;
            }
        }
    }
}

TEST(Recorder, ACountInMovesTheFirstPausesReferenceToItsEnd)
{
    // Two cycles of count-in end 3 s after the recording was started; a
    // note played during them sounds but is not recorded.
    struct Case { double pressMs; bool counted; std::int64_t pause; };
    const Case cases[] = {{2999.6, false, 0}, {3000.0, true, 0}, {3000.4, true, 0}, {3250.0, true, 250},
                          {4999.5, true, 2000}};
    for (const Case &c : cases) {
        RecorderRig r;
        const TimePoint reference = r.clock.t + seconds(3);
        r.rec.armCountIn(reference);
        EXPECT_TRUE(r.rec.armed());
        const TimePoint cause = r.clock.t + duration_cast<Duration>(duration<double, std::milli>(c.pressMs));
        r.clock.t = cause;
        EXPECT_EQ(r.rec.inCountIn(cause), !c.counted) << c.pressMs;
        if (!c.counted)
            continue;
        r.press(cause);
        EXPECT_EQ(r.recorded.back(), c.pause) << c.pressMs;
        EXPECT_FALSE(r.rec.armed());
        // From there on the pauses are the gaps between presses again.
        r.clock.advance(milliseconds(120));
        r.press(r.clock.t);
        EXPECT_EQ(r.recorded.back(), 120);
    }
}

TEST(Recorder, TheCountInKeepsTheMetronomesTimeThroughAMenuAndStoppingDropsIt)
{
    RecorderRig r;
    r.rec.armCountIn(r.clock.t + seconds(2));
    r.loop.modalFor(seconds(1)); // a menu open for a second of the count-in
    r.clock.advance(milliseconds(1500));
    r.press(r.clock.t);          // 2.5 s on: half a second after the count-in's end
    EXPECT_EQ(r.recorded.back(), 500);
    r.loop.modalFor(milliseconds(300)); // after it, menu time is left out again
    r.clock.advance(milliseconds(200));
    r.press(r.clock.t);
    EXPECT_EQ(r.recorded.back(), 200);

    RecorderRig s;
    s.rec.armCountIn(s.clock.t + seconds(2));
    s.state.FreeMode = false;
    s.state.FreeMode = true;     // the recording was stopped during the count-in
    EXPECT_FALSE(s.rec.armed());
    s.clock.advance(seconds(3));
    s.press(s.clock.t);
    EXPECT_EQ(s.recorded.back(), 0); // a new recording's first note
}

TEST(Player, PlaybackStartsOnTheGivenCycleStart)
{
    PlayerRig r;
    ListLines lines({"00=40", "01=10"});
    Host host(lines);
    const TimePoint cycle = r.clock.t + milliseconds(300);
    r.player.setStartAt(cycle);
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 2u);
    // The first note's own pause counts from the cycle's start.
    EXPECT_EQ(r.sink.calls[0].cause, cycle + milliseconds(40));
    EXPECT_EQ(r.sink.calls[1].cause, cycle + milliseconds(50));
    // The next playback starts at once again.
    r.sink.calls.clear();
    const TimePoint now = r.clock.t;
    r.player.play(lines, host);
    r.loop.run();
    ASSERT_EQ(r.sink.calls.size(), 2u);
    EXPECT_LT(r.sink.calls[0].cause - now, milliseconds(41));
}

TEST(Player, ALoopedPassageGetsFasterEachRoundUpTo100)
{
    struct Case { int speed, step; std::vector<std::int64_t> roundUs; };
    // A passage of two 100 ms pauses; the second pause of each round, in µs.
    const Case cases[] = {
        {50, 10, {200000, 166666, 142857, 125000, 111111, 100000, 100000}},
        {75, 10, {133333, 117647, 105263, 100000, 100000, 100000, 100000}},
        {50, 0, {200000, 200000, 200000, 200000, 200000, 200000, 200000}},
        {150, 10, {66666, 66666, 66666, 66666, 66666, 66666, 66666}},
    };
    for (const Case &c : cases) {
        PlayerRig r;
        ListLines lines({"00=100", "01=100"});
        Host host(lines);
        r.player.setSpeed(c.speed);
        r.player.setLoopSpeedUp(c.step);
        r.player.setLoop(true);
        r.player.play(lines, host);
        while (r.sink.calls.size() < 2 * c.roundUs.size() + 1)
            r.loop.runFor(milliseconds(50));
        r.player.requestStop();
        r.loop.run();
        for (std::size_t k = 0; k < c.roundUs.size(); ++k) {
            const auto us = duration_cast<microseconds>(r.sink.calls[2 * k + 1].cause - r.sink.calls[2 * k].cause);
            EXPECT_NEAR(double(us.count()), double(c.roundUs[k]), 1.0) << c.speed << " round " << k;
        }
        EXPECT_EQ(r.player.speed(), c.speed); // the chosen speed is kept for the next time
    }
}
