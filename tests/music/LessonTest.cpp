// The learning sessions without a window: note by note waits for the right
// key; in time judges each key by its arrival time against the due time of
// the nearest open note, on the fake clock.
#include "base/Error.h"
#include "music/Lesson.h"
#include "tests/support/FakeTime.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

namespace {

Duration ms(double v) { return duration_cast<Duration>(duration<double, std::milli>(v)); }

struct ShownNote { qsizetype index; int code; TimePoint at; };

struct HostRig : TimedLessonHost {
    FakeClock clock;
    FakeLoop loop{clock};
    RecordingSink sink;
    std::vector<ShownNote> shown;
    int ended = 0;
    void showNext(qsizetype i, const LessonNote &n) override { shown.push_back({i, n.code, clock.t}); }
    void lessonEnded() override { ++ended; }
};

// Four notes: LA at 0, Sİ 500 ms on, DO-İ 250 ms on, LA 1000 ms on.
const QStringList kTune = {QStringLiteral("05=700"), QStringLiteral("06=500"), QStringLiteral("08=250"),
                           QStringLiteral("05=1000")};

} // namespace

TEST(LessonNotes, OnsetsFromTheFirstNoteOfThePassage)
{
    const QStringList lines = {QStringLiteral("00=0"),  QStringLiteral("05=300"), QStringLiteral("14=200"),
                               QStringLiteral("06=100"), QStringLiteral("-1=50"),  QStringLiteral("07=-5"),
                               QStringLiteral("08=40")};
    struct Case { qsizetype first, last; std::vector<std::tuple<qsizetype, int, std::int64_t>> want; };
    const Case cases[] = {
        // Codes that are no note add no time; a negative pause waits nothing.
        {-1, -1, {{0, 0, 0}, {1, 5, 300}, {3, 6, 400}, {5, 7, 400}, {6, 8, 440}}},
        // From a selected line: its own pause is not waited.
        {1, -1, {{1, 5, 0}, {3, 6, 100}, {5, 7, 100}, {6, 8, 140}}},
        // Loop marks in either order, clamped to the list.
        {5, 3, {{3, 6, 0}, {5, 7, 0}}},
        {6, 99, {{6, 8, 0}}},
    };
    for (const Case &c : cases) {
        const std::vector<LessonNote> got = lessonNotes(lines, c.first, c.last);
        ASSERT_EQ(got.size(), c.want.size()) << c.first << ".." << c.last;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, std::get<0>(c.want[i])) << i;
            EXPECT_EQ(got[i].code, std::get<1>(c.want[i])) << i;
            EXPECT_EQ(got[i].ms, std::get<2>(c.want[i])) << i;
        }
    }
    EXPECT_TRUE(lessonNotes({}).empty());
    EXPECT_THROW(lessonNotes({QStringLiteral("05=1"), QStringLiteral("ab=2")}), Error);
}

TEST(StepLesson, AWrongKeyDoesNotMoveOnTheRightOneDoes)
{
    const TimePoint t0 = TimePoint{} + seconds(100);
    StepLesson lesson(lessonNotes(kTune), t0);
    ASSERT_TRUE(lesson.next());
    EXPECT_EQ(lesson.next()->code, 5);
    EXPECT_EQ(lesson.press(6, t0 + ms(300)), StepLesson::Press::Wrong);
    EXPECT_EQ(lesson.press(8, t0 + ms(400)), StepLesson::Press::Wrong);
    EXPECT_EQ(lesson.position(), 0);
    EXPECT_EQ(lesson.next()->code, 5);
    EXPECT_EQ(lesson.press(5, t0 + ms(900)), StepLesson::Press::Right);
    EXPECT_EQ(lesson.next()->code, 6);
    EXPECT_EQ(lesson.next()->line, 1);
    EXPECT_EQ(lesson.press(6, t0 + ms(1500)), StepLesson::Press::Right);
    EXPECT_EQ(lesson.press(5, t0 + ms(1600)), StepLesson::Press::Wrong); // LA comes after DO-İ
    EXPECT_EQ(lesson.press(8, t0 + ms(2000)), StepLesson::Press::Right);
    EXPECT_FALSE(lesson.finished());
    EXPECT_EQ(lesson.press(5, t0 + ms(2750.5)), StepLesson::Press::Right);
    EXPECT_TRUE(lesson.finished());
    EXPECT_FALSE(lesson.next());
    // After the end nothing counts and the time stays.
    EXPECT_EQ(lesson.press(1, t0 + ms(9000)), StepLesson::Press::Finished);
    const StepLesson::Summary s = lesson.summary();
    EXPECT_EQ(s.notes, 4);
    EXPECT_EQ(s.wrong, 3);
    EXPECT_EQ(s.taken, ms(2750.5));
    EXPECT_TRUE(s.complete);
}

TEST(StepLesson, StoppedHalfWayCountsTheTimeToTheStop)
{
    const TimePoint t0 = TimePoint{} + seconds(1);
    StepLesson lesson(lessonNotes(kTune, 1, 2), t0);
    EXPECT_EQ(lesson.press(6, t0 + ms(200)), StepLesson::Press::Right);
    lesson.stop(t0 + ms(5000));
    EXPECT_TRUE(lesson.finished());
    EXPECT_EQ(lesson.press(8, t0 + ms(5100)), StepLesson::Press::Finished);
    const StepLesson::Summary s = lesson.summary();
    EXPECT_EQ(s.notes, 1);
    EXPECT_EQ(s.wrong, 0);
    EXPECT_EQ(s.taken, ms(5000));
    EXPECT_FALSE(s.complete);
}

TEST(TimedLesson, OffsetsAreKeyArrivalLessDueTimeAtThePracticeSpeed)
{
    HostRig r;
    TimedLesson lesson(r.loop, r.clock, r);
    const TimePoint t0 = r.clock.t + seconds(2);
    lesson.start(lessonNotes(kTune), 50, t0); // half speed: due at 0, 1000, 1500, 3500 ms
    EXPECT_EQ(lesson.dueTime(1), t0 + ms(1000));
    EXPECT_EQ(lesson.dueTime(3), t0 + ms(3500));

    std::vector<TimedLesson::Result> results;
    const auto key = [&](double atMs, int code) {
        r.loop.at(t0 + ms(atMs), [&, atMs, code] { results.push_back(lesson.press(code, t0 + ms(atMs))); });
    };
    key(-12.4, 5);   // LA 12.4 ms early
    key(1030.0, 6);  // Sİ 30 ms late
    key(1260.0, 5);  // nearest open note is DO-İ (1500): LA is wrong there
    key(1490.0, 8);  // DO-İ 10 ms early
    key(2000.0, 5);  // 1500 ms from every open note: wrong
    // The last LA is never played: missed.
    r.loop.run();

    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0].kind, TimedLesson::Result::Hit);
    EXPECT_EQ(results[0].note, 0);
    EXPECT_NEAR(results[0].offsetMs, -12.4, 1e-6);
    EXPECT_EQ(results[1].kind, TimedLesson::Result::Hit);
    EXPECT_NEAR(results[1].offsetMs, 30.0, 1e-6);
    EXPECT_EQ(results[2].kind, TimedLesson::Result::Wrong);
    EXPECT_EQ(results[2].note, 2);
    EXPECT_EQ(results[3].kind, TimedLesson::Result::Hit);
    EXPECT_EQ(results[3].note, 2);
    EXPECT_NEAR(results[3].offsetMs, -10.0, 1e-6);
    EXPECT_EQ(results[4].kind, TimedLesson::Result::Wrong);

    EXPECT_FALSE(lesson.running());
    EXPECT_EQ(r.ended, 1);
    // It ended once the last note's window had passed.
    EXPECT_EQ(r.clock.t - r.loop.costPerWake, t0 + ms(3500) + TimedLesson::MatchWindow);
    const TimedLesson::Summary s = lesson.summary();
    EXPECT_EQ(s.notes, 4);
    EXPECT_EQ(s.hit, 3);
    EXPECT_EQ(s.missed, 1);
    EXPECT_EQ(s.wrong, 2);
    const double mean = (-12.4 + 30.0 - 10.0) / 3.0;
    EXPECT_NEAR(s.meanMs, mean, 1e-6);
    const double var = ((-12.4 - mean) * (-12.4 - mean) + (30.0 - mean) * (30.0 - mean)
                        + (-10.0 - mean) * (-10.0 - mean)) / 3.0;
    EXPECT_NEAR(s.spreadMs, std::sqrt(var), 1e-6);
}

TEST(TimedLesson, ANotePlayedTwiceCountsOnceAndTheNextOneIsNearest)
{
    HostRig r;
    TimedLesson lesson(r.loop, r.clock, r);
    const TimePoint t0 = r.clock.t + seconds(1);
    lesson.start(lessonNotes({QStringLiteral("05=0"), QStringLiteral("05=300")}), 100, t0);
    EXPECT_EQ(lesson.press(5, t0 + ms(100)).note, 0);
    // The first LA is played: the second press goes to the open one, 200 ms ahead.
    const TimedLesson::Result second = lesson.press(5, t0 + ms(110));
    EXPECT_EQ(second.kind, TimedLesson::Result::Hit);
    EXPECT_EQ(second.note, 1);
    EXPECT_NEAR(second.offsetMs, -190.0, 1e-6);
    EXPECT_EQ(lesson.press(5, t0 + ms(120)).kind, TimedLesson::Result::Wrong); // nothing left
    lesson.stop();
    EXPECT_EQ(lesson.press(5, t0 + ms(130)).kind, TimedLesson::Result::Ignored);
    EXPECT_EQ(lesson.summary().hit, 2);
    EXPECT_EQ(lesson.summary().wrong, 1);
    EXPECT_EQ(r.ended, 1);
}

TEST(TimedLesson, EachNoteIsShownAheadOneAtATimeAndPlayedAlongOnItsDueTime)
{
    HostRig r;
    TimedLesson lesson(r.loop, r.clock, r, &r.sink);
    const TimePoint t0 = r.clock.t + seconds(2);
    lesson.start(lessonNotes(kTune), 100, t0); // due at 0, 500, 750, 1750 ms
    r.loop.run();
    ASSERT_EQ(r.shown.size(), 4u);
    // Shown ShowAhead before the due time, but not before the note before it is due.
    const double showAt[] = {-600, 0, 500, 1150};
    const int codes[] = {5, 6, 8, 5};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.shown[i].index, qsizetype(i));
        EXPECT_EQ(r.shown[i].code, codes[i]);
        const auto late = r.shown[i].at - (t0 + ms(showAt[i]));
        EXPECT_GE(late, Duration::zero()) << i;
        EXPECT_LT(late, milliseconds(1)) << i;
    }
    // The tune's own notes went to the sink with their due times as causes.
    ASSERT_EQ(r.sink.calls.size(), 4u);
    const double due[] = {0, 500, 750, 1750};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.sink.calls[i].code, codes[i]);
        EXPECT_EQ(r.sink.calls[i].cause, t0 + ms(due[i]));
    }
    EXPECT_TRUE(r.sink.withdrawn.empty());
}

TEST(TimedLesson, StoppedEarlyANoteHandedAheadIsWithdrawnAndTheRestMissed)
{
    HostRig r;
    TimedLesson lesson(r.loop, r.clock, r, &r.sink);
    const TimePoint t0 = r.clock.t + seconds(1);
    lesson.start(lessonNotes(kTune), 100, t0);
    r.loop.run(t0 + ms(490)); // Sİ (due at 500) is handed over, not yet due
    ASSERT_EQ(r.sink.calls.size(), 2u);
    lesson.stop();
    ASSERT_EQ(r.sink.withdrawn.size(), 1u);
    EXPECT_EQ(r.sink.withdrawn[0].code, 6);
    EXPECT_EQ(r.sink.withdrawn[0].cause, t0 + ms(500));
    r.loop.run();
    EXPECT_EQ(r.sink.calls.size(), 2u);
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(lesson.summary().missed, 4);
    EXPECT_EQ(lesson.summary().hit, 0);
}

TEST(TimedLesson, AMenuHeldOpenHoldsTheTuneAndMovesTheRestOnByItsLength)
{
    HostRig r;
    TimedLesson lesson(r.loop, r.clock, r, &r.sink);
    const TimePoint t0 = r.clock.t + seconds(1);
    lesson.start(lessonNotes(kTune), 100, t0); // due at 0, 500, 750, 1750 ms
    // A menu from 100 ms to 3.1 s: LA is past, Sİ waits with the rest.
    r.loop.at(t0 + ms(100), [&] { r.loop.openModal(); });
    r.loop.at(t0 + ms(3100), [&] { r.loop.closeModal(); });
    std::size_t handedWhileOpen = 0, shownWhileOpen = 0;
    r.loop.at(t0 + ms(3099), [&] {
        handedWhileOpen = r.sink.calls.size();
        shownWhileOpen = r.shown.size();
    });
    // Sİ played right on its new time.
    r.loop.at(t0 + ms(3500), [&] { EXPECT_EQ(lesson.press(6, t0 + ms(3500)).offsetMs, 0.0); });
    r.loop.run();
    EXPECT_EQ(handedWhileOpen, 1u);
    EXPECT_EQ(shownWhileOpen, 2u); // Sİ was lit before the menu, nothing after
    // LA was due before the menu opened and keeps its time.
    const double due[] = {0, 3500, 3750, 4750};
    ASSERT_EQ(r.sink.calls.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.sink.calls[i].cause, t0 + ms(due[i])) << i;
        EXPECT_EQ(lesson.dueTime(qsizetype(i)), t0 + ms(due[i])) << i;
    }
    EXPECT_EQ(lesson.summary().hit, 1);
    EXPECT_EQ(r.ended, 1);

    // A dialog before the first note, and one the lesson starts under (a
    // command chosen in a menu): the tune begins only once each has closed.
    HostRig k;
    TimedLesson second(k.loop, k.clock, k);
    const TimePoint s0 = k.clock.t + seconds(1);
    second.start(lessonNotes(kTune), 100, s0);
    k.loop.modalFor(seconds(2));
    const TimedLesson::Result hit = second.press(5, s0 + seconds(2) + ms(12));
    EXPECT_EQ(hit.kind, TimedLesson::Result::Hit);
    EXPECT_NEAR(hit.offsetMs, 12.0, 1e-6);

    HostRig m;
    TimedLesson underMenu(m.loop, m.clock, m, &m.sink);
    m.loop.openModal();
    const TimePoint u0 = m.clock.t + seconds(1);
    underMenu.start(lessonNotes(kTune), 100, u0);
    m.loop.at(m.clock.t + ms(30), [&] { m.loop.closeModal(); });
    m.loop.run();
    ASSERT_EQ(m.sink.calls.size(), 4u);
    EXPECT_EQ(m.sink.calls[0].cause, u0 + ms(30));
    EXPECT_EQ(m.sink.calls[3].cause, u0 + ms(1780));
}
