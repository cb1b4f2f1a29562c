#pragma once
#include "core/Tuning.h"
// A clock and an event pump that tests drive by hand: the clock moves only
// when the pump waits (or when a scripted event says so), and scripted events
// fire from processEventsOnce once their time has come.
#include "core/TimeBase.h"

#include <functional>
#include <vector>

namespace sevtest {

class FakeClock : public sev::Clock {
public:
    sev::TimePoint now() const override { return t; }
    void advance(sev::Duration d) { t += d; }
    sev::TimePoint t{std::chrono::seconds(1000)};
};

class FakePump : public sev::EventPump {
public:
    explicit FakePump(FakeClock &clock) : m_clock(clock) {}

    // Runs `action` from the first processEventsOnce at or after `at`.
    void at(sev::TimePoint at, std::function<void()> action) { m_events.push_back({at, std::move(action)}); }
    void after(sev::Duration d, std::function<void()> action) { at(m_clock.t + d, std::move(action)); }

    void processEventsOnce() override
    {
        ++processCalls;
        for (std::size_t i = 0; i < m_events.size();) {
            if (m_events[i].at <= m_clock.t) {
                auto action = std::move(m_events[i].action);
                m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(i));
                action();
            } else {
                ++i;
            }
        }
        m_clock.advance(costPerProcess);
    }
    void waitUntil(sev::TimePoint deadline) override
    {
        ++waitCalls;
        if (deadline > m_clock.t)
            m_clock.t = deadline;
    }
    sev::Duration modalTime() const override { return modal; }

    // A modal interaction of length d happening now (clock and modal total move).
    void modalFor(sev::Duration d) { m_clock.advance(d); modal += d; }

    sev::Duration costPerProcess{std::chrono::microseconds(20)};
    sev::Duration modal{};
    int processCalls = 0;
    int waitCalls = 0;
    bool pending() const { return !m_events.empty(); }

private:
    struct Ev { sev::TimePoint at; std::function<void()> action; };
    FakeClock &m_clock;
    std::vector<Ev> m_events;
};

struct SoundCall { int code; sev::TimePoint cause; };

class RecordingSink : public sev::SoundSink {
public:
    void playNoteSound(int code, sev::TimePoint cause) override { calls.push_back({code, cause}); }
    void setTuning(const sev::Tuning &tuning) override { tunings.push_back(tuning); }
    std::vector<SoundCall> calls;
    std::vector<sev::Tuning> tunings;
};

} // namespace sevtest
