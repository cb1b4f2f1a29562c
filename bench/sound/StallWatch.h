#pragma once
// How still the machine keeps: one real-time thread per core, pinned to it,
// wakes every millisecond and notes each time it woke late. On a virtual
// machine a core can stop for tens of milliseconds while its host runs
// something else; no buffer shorter than such a stop plays through it, so
// the benchmark prints the stops beside the dropouts it measured.
//
// The watch runs at the lowest real-time priority, below the audio threads
// (ours and the servers'), so it never delays them; it is still above every
// normal thread, so a late wake-up is the core stopping, not a busy core.
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace bench {

struct Stall {
    int cpu = 0;
    std::int64_t startNs = 0;  // steady clock, when the thread should have woken
    std::int64_t lengthNs = 0; // how late it woke
};

class StallWatch {
public:
    static constexpr std::int64_t PeriodNs = 1'000'000;
    // Lateness worth noting: a few times the scheduler's usual jitter.
    static constexpr std::int64_t NoteFromNs = 2'000'000;

    StallWatch()
    {
        const int cpus = int(std::max(1u, std::thread::hardware_concurrency()));
        m_found.resize(std::size_t(cpus));
        for (int cpu = 0; cpu < cpus; ++cpu)
            m_threads.emplace_back([this, cpu] { watch(cpu); });
    }
    ~StallWatch() { stop(); }
    StallWatch(const StallWatch &) = delete;
    StallWatch &operator=(const StallWatch &) = delete;

    void stop()
    {
        m_stop.store(true);
        for (std::thread &t : m_threads) {
            if (t.joinable())
                t.join();
        }
    }

    // Every stall seen (after stop()), oldest first.
    std::vector<Stall> stalls() const
    {
        std::vector<Stall> all;
        for (const std::vector<Stall> &v : m_found)
            all.insert(all.end(), v.begin(), v.end());
        std::sort(all.begin(), all.end(), [](const Stall &a, const Stall &b) { return a.startNs < b.startNs; });
        return all;
    }
    bool realtime() const { return m_realtime.load(); }
    // CPU time the watch's threads used (after stop()).
    double cpuSeconds() const { return double(m_cpuNs.load()) * 1e-9; }

private:
    static std::int64_t nowNs()
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    void watch(int cpu)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
            m_realtime.store(false);
        std::vector<Stall> &found = m_found[std::size_t(cpu)];
        found.reserve(4096);
        std::int64_t next = nowNs() + PeriodNs;
        while (!m_stop.load(std::memory_order_relaxed)) {
            const timespec at{time_t(next / 1'000'000'000), long(next % 1'000'000'000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            const std::int64_t late = nowNs() - next;
            if (late >= NoteFromNs && found.size() < found.capacity())
                found.push_back({cpu, next, late});
            // One stop is one stall: the ticks it swallowed are not counted again.
            next += PeriodNs * (1 + std::max<std::int64_t>(0, late) / PeriodNs);
        }
        timespec used{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        m_cpuNs.fetch_add(std::int64_t(used.tv_sec) * 1'000'000'000 + used.tv_nsec);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_realtime{true};
    std::atomic<std::int64_t> m_cpuNs{0};
    std::vector<std::vector<Stall>> m_found;
    std::vector<std::thread> m_threads;
};

} // namespace bench
