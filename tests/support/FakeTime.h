#pragma once
#include "music/Tuning.h"
// A clock and an event loop that tests drive by hand: the clock moves only
// as the loop runs to the next thing due (or when a test moves it), and
// timers and scripted events run in the order of their times.
#include "base/TimeBase.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <stdexcept>
#include <vector>

namespace sevtest {

class FakeClock : public sev::Clock {
public:
    sev::TimePoint now() const override { return t; }
    void advance(sev::Duration d) { t += d; }
    sev::TimePoint t{std::chrono::seconds(1000)};
};

class FakeLoop : public sev::EventLoop {
public:
    explicit FakeLoop(FakeClock &clock) : m_clock(clock) {}
    ~FakeLoop() override
    {
        for (FakeTimer *t : m_timers)
            t->m_loop = nullptr;
        for (FakeWatch *w : m_watches)
            w->m_loop = nullptr;
    }

    // Runs `action` from the loop at `at` (in time order with the timers).
    void at(sev::TimePoint at, std::function<void()> action)
    {
        m_events.push_back({at, m_seq++, std::move(action)});
    }
    void after(sev::Duration d, std::function<void()> action) { at(m_clock.t + d, std::move(action)); }

    // Runs everything due up to `until` (everything, when not given), moving
    // the clock to each one's time; returns how many ran. Each one costs
    // `costPerWake` of the clock.
    int run(sev::TimePoint until = sev::TimePoint::max())
    {
        int ran = 0;
        for (;;) {
            if (ran > 10'000'000)
                throw std::runtime_error("the fake loop ran away");
            // The earliest of the events and the active timers.
            sev::TimePoint best = sev::TimePoint::max();
            std::uint64_t bestSeq = std::numeric_limits<std::uint64_t>::max();
            int which = -1; // 0: event, 1: timer
            std::size_t index = 0;
            for (std::size_t i = 0; i < m_events.size(); ++i)
                if (std::tie(m_events[i].at, m_events[i].seq) < std::tie(best, bestSeq)) {
                    best = m_events[i].at;
                    bestSeq = m_events[i].seq;
                    which = 0;
                    index = i;
                }
            for (std::size_t i = 0; i < m_timers.size(); ++i)
                if (m_timers[i]->m_active && std::tie(m_timers[i]->m_at, m_timers[i]->m_seq) < std::tie(best, bestSeq)) {
                    best = m_timers[i]->m_at;
                    bestSeq = m_timers[i]->m_seq;
                    which = 1;
                    index = i;
                }
            if (which < 0 || best > until)
                break;
            if (best > m_clock.t)
                m_clock.t = best;
            ++ran;
            ++wakes;
            if (which == 0) {
                auto action = std::move(m_events[index].action);
                m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(index));
                action();
            } else {
                FakeTimer *t = m_timers[index];
                t->m_active = false;
                if (runTimerAction)
                    runTimerAction(t->m_action);
                else
                    t->m_action();
            }
            m_clock.advance(costPerWake);
        }
        if (until != sev::TimePoint::max() && until > m_clock.t)
            m_clock.t = until;
        return ran;
    }
    void runFor(sev::Duration d) { run(m_clock.t + d); }

    std::unique_ptr<sev::Timer> makeTimer(std::function<void()> action) override
    {
        auto t = std::make_unique<FakeTimer>(this, std::move(action));
        m_timers.push_back(t.get());
        return t;
    }

    sev::Duration modalTime() const override
    {
        return m_openSince ? modal + (m_clock.t - *m_openSince) : modal;
    }
    bool modalOpen() const override { return m_openSince.has_value(); }
    std::unique_ptr<sev::ModalWatch> watchModal(std::function<void(bool open)> changed) override
    {
        auto w = std::make_unique<FakeWatch>(this, std::move(changed));
        m_watches.push_back(w.get());
        return w;
    }

    // A modal interaction of length d happening now (clock and modal total move).
    void modalFor(sev::Duration d)
    {
        tellModal(true);
        m_clock.advance(d);
        modal += d;
        tellModal(false);
    }
    // A modal interaction that stays open while the loop runs on.
    void openModal()
    {
        m_openSince = m_clock.t;
        tellModal(true);
    }
    void closeModal()
    {
        if (!m_openSince)
            return;
        modal += m_clock.t - *m_openSince;
        m_openSince.reset();
        tellModal(false);
    }

    bool pending() const
    {
        return !m_events.empty()
               || std::any_of(m_timers.begin(), m_timers.end(), [](const FakeTimer *t) { return t->m_active; });
    }

    // How a timer's action runs (the window's loop shows a command error
    // the action throws); at once when not set, and errors reach run()'s caller.
    std::function<void(const std::function<void()> &)> runTimerAction;
    sev::Duration costPerWake{std::chrono::microseconds(20)};
    sev::Duration modal{};
    int wakes = 0;

private:
    class FakeTimer final : public sev::Timer {
    public:
        FakeTimer(FakeLoop *loop, std::function<void()> action) : m_loop(loop), m_action(std::move(action)) {}
        ~FakeTimer() override
        {
            if (m_loop)
                std::erase(m_loop->m_timers, this);
        }
        void start(sev::TimePoint at) override
        {
            m_at = at;
            m_active = true;
            if (m_loop)
                m_seq = m_loop->m_seq++;
        }
        void stop() override { m_active = false; }
        bool active() const override { return m_active; }

        FakeLoop *m_loop;
        std::function<void()> m_action;
        sev::TimePoint m_at{};
        std::uint64_t m_seq = 0;
        bool m_active = false;
    };
    class FakeWatch final : public sev::ModalWatch {
    public:
        FakeWatch(FakeLoop *loop, std::function<void(bool)> changed) : m_loop(loop), m_changed(std::move(changed)) {}
        ~FakeWatch() override
        {
            if (m_loop)
                std::erase(m_loop->m_watches, this);
        }
        FakeLoop *m_loop;
        std::function<void(bool)> m_changed;
    };
    void tellModal(bool open)
    {
        const std::vector<FakeWatch *> watches = m_watches;
        for (FakeWatch *w : watches)
            if (std::find(m_watches.begin(), m_watches.end(), w) != m_watches.end())
                w->m_changed(open);
    }
    struct Ev {
        sev::TimePoint at;
        std::uint64_t seq;
        std::function<void()> action;
    };
    FakeClock &m_clock;
    std::vector<Ev> m_events;
    std::vector<FakeTimer *> m_timers;
    std::vector<FakeWatch *> m_watches;
    std::uint64_t m_seq = 0;
    std::optional<sev::TimePoint> m_openSince;
};

struct SoundCall { int code; sev::TimePoint cause; float gain = 1.0f; };

class RecordingSink : public sev::SoundSink {
public:
    using sev::SoundSink::playNoteSound;
    void playNoteSound(int code, sev::TimePoint cause, float gain) override { calls.push_back({code, cause, gain}); }
    void withdrawNote(int code, sev::TimePoint cause) override { withdrawn.push_back({code, cause}); }
    void setTuning(const sev::Tuning &tuning) override { tunings.push_back(tuning); }
    std::vector<SoundCall> calls;
    std::vector<SoundCall> withdrawn;
    std::vector<sev::Tuning> tunings;
};

} // namespace sevtest
