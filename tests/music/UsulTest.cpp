// The usul table and the metronome's time arithmetic: every unit's time is
// computed from the start, so a long run does not drift, and the cycle
// starts that playback and the lessons wait for are found exactly.
#include "music/Metronome.h"

#include <gtest/gtest.h>

#include <set>

using namespace sev;
using namespace std::chrono;

TEST(Usul, TheTableHoldsTheTenUsulsWithTheirMetres)
{
    struct Row { std::string_view id; int units, value; };
    const Row want[] = {{"nim_sofyan", 2, 4}, {"sofyan", 4, 4},     {"duyek", 8, 8},       {"semai", 3, 4},
                        {"yuruk_semai", 6, 8}, {"turk_aksagi", 5, 8}, {"devri_hindi", 7, 8}, {"aksak", 9, 8},
                        {"agir_aksak", 9, 4}, {"curcuna", 10, 8}};
    ASSERT_EQ(std::size(want), usulTable().size());
    std::set<std::string_view> ids;
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const Usul &u = usulTable()[i];
        EXPECT_EQ(u.id, want[i].id);
        EXPECT_EQ(u.units, want[i].units) << u.id;
        EXPECT_EQ(u.unitValue, want[i].value) << u.id;
        EXPECT_EQ(usulIndex(u.id), int(i));
        ids.insert(u.id);
        // A cycle opens with a düm; the strokes are in order, inside the cycle.
        ASSERT_FALSE(u.strokes.empty()) << u.id;
        EXPECT_EQ(u.strokes[0].unit, 0) << u.id;
        EXPECT_EQ(u.strokes[0].stroke, Stroke::Dum) << u.id;
        for (std::size_t s = 1; s < u.strokes.size(); ++s)
            EXPECT_LT(u.strokes[s - 1].unit, u.strokes[s].unit) << u.id;
        EXPECT_LT(u.strokes.back().unit, u.units) << u.id;
        EXPECT_TRUE(std::any_of(u.strokes.begin(), u.strokes.end(),
                                [](const UsulStroke &s) { return s.stroke != Stroke::Dum; }))
            << u.id << " has no tek";
    }
    EXPECT_EQ(ids.size(), std::size(want));
    EXPECT_EQ(usulIndex("nothing"), -1);
    EXPECT_EQ(usulTable()[DefaultUsul].id, "aksak");
}

TEST(Usul, StrokesRepeatEveryCycle)
{
    const Usul &aksak = usulTable()[std::size_t(usulIndex("aksak"))];
    // düm . tek ke düm . tek . tek
    const std::optional<Stroke> want[] = {Stroke::Dum, std::nullopt, Stroke::Tek, Stroke::Ke, Stroke::Dum,
                                          std::nullopt, Stroke::Tek, std::nullopt, Stroke::Tek};
    for (int cycle : {0, 1, 7})
        for (int u = 0; u < 9; ++u)
            EXPECT_EQ(strokeOnUnit(aksak, std::int64_t(cycle) * 9 + u), want[u]) << cycle << ":" << u;
    EXPECT_EQ(strokeOnUnit(aksak, -1), std::nullopt);
}

TEST(Metronome, UnitTimesComeFromTheStartAndDoNotDrift)
{
    // 97 a minute is 618556701.03 ns a unit: adding a rounded unit up would
    // be some 100 µs off after 100000 units; computing each from the start
    // stays within a nanosecond.
    MetronomePlan plan;
    plan.tempo = 97;
    plan.start = TimePoint{} + seconds(5);
    for (std::int64_t k : {0LL, 1LL, 2LL, 97LL, 100000LL}) {
        const double exactNs = double(k) * 60e9 / 97.0;
        const auto got = duration_cast<nanoseconds>(unitTime(plan, k) - plan.start).count();
        EXPECT_LE(std::abs(double(got) - exactNs), 1.0) << k;
    }
    // At 120 a unit is exactly half a second.
    plan.tempo = 120;
    EXPECT_EQ(unitTime(plan, 9) - plan.start, duration_cast<Duration>(milliseconds(4500)));
    EXPECT_EQ(cycleLength(plan), duration_cast<Duration>(milliseconds(4500))); // aksak: 9 units
}

TEST(Metronome, FirstUnitAtOrAfterIsTheInverseOfTheUnitTimes)
{
    for (int tempo : {30, 97, 120, 300, 233}) {
        for (std::int64_t k : {0LL, 1LL, 5LL, 1234LL}) {
            const std::int64_t t = unitOffsetNs(tempo, k);
            EXPECT_EQ(firstUnitAtOrAfter(tempo, t), k) << tempo << " " << k;
            EXPECT_EQ(firstUnitAtOrAfter(tempo, t + 1), k + 1) << tempo << " " << k;
            if (k > 0)
                EXPECT_EQ(firstUnitAtOrAfter(tempo, t - 1), k) << tempo << " " << k;
        }
        EXPECT_EQ(firstUnitAtOrAfter(tempo, -5'000'000'000), 0);
    }
}

TEST(Metronome, CycleStartsAreFoundFromAnyTime)
{
    MetronomePlan plan;
    plan.usul = usulIndex("turk_aksagi"); // 5 units
    plan.tempo = 150;                     // 0.4 s a unit, 2 s a cycle
    plan.start = TimePoint{} + seconds(10);
    const auto at = [&](int ms) { return plan.start + duration_cast<Duration>(milliseconds(ms)); };
    EXPECT_EQ(cycleStartAtOrAfter(plan, at(-3000)), plan.start);
    EXPECT_EQ(cycleStartAtOrAfter(plan, at(0)), plan.start);
    EXPECT_EQ(cycleStartAtOrAfter(plan, at(1)), at(2000));
    EXPECT_EQ(cycleStartAtOrAfter(plan, at(1999)), at(2000));
    EXPECT_EQ(cycleStartAtOrAfter(plan, at(2000)), at(2000));
    EXPECT_EQ(cycleStartAtOrAfter(plan, at(2001)), at(4000));
}

TEST(Metronome, APlanOutOfRangeTakesTheDefaults)
{
    MetronomePlan p;
    p.usul = 10;
    p.tempo = 301;
    p.volume = 2.0f;
    p = sanitized(p);
    EXPECT_EQ(p.usul, DefaultUsul);
    EXPECT_EQ(p.tempo, DefaultTempo);
    EXPECT_EQ(p.volume, 1.0f);
    p.usul = -1;
    p.tempo = 29;
    p.volume = -1.0f;
    p = sanitized(p);
    EXPECT_EQ(p.usul, DefaultUsul);
    EXPECT_EQ(p.tempo, DefaultTempo);
    EXPECT_EQ(p.volume, 0.0f);
    p.tempo = 30;
    EXPECT_EQ(sanitized(p).tempo, 30);
    p.tempo = 300;
    EXPECT_EQ(sanitized(p).tempo, 300);
}
