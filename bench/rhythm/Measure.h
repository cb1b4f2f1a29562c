#pragma once
// Measuring tools of the rhythm benchmark: absolute sleeps, CPU time of the
// process and of single threads, the output's frame clock as seen from
// outside, percentiles, and a competing busy process.
#include "base/TimeBase.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace sev { class AudioOutput; }

namespace sevbench {

using sev::Duration;
using sev::SteadyClock;
using sev::TimePoint;

double ms(Duration d);
Duration fromMs(double ms);
// Sleeps until t on the monotonic clock (the steady clock's own), to the
// scheduler's precision, without a relative-sleep round trip.
void sleepUntil(TimePoint t);
// Gives the calling thread a real-time priority when the system allows it.
bool makeRealtime();

// CPU seconds: the whole process (every thread, from getrusage) and single
// threads by their CPU clocks.
struct CpuSnap {
    TimePoint wall;
    double process = 0.0;
    double ui = 0.0;
    double watcher = 0.0;
};
class CpuClocks {
public:
    // Call on the UI thread.
    CpuClocks();
    void setWatcher(clockid_t clock) { m_watcher = clock; m_hasWatcher = true; }
    void clearWatcher() { m_hasWatcher = false; }
    CpuSnap snap() const;
private:
    clockid_t m_ui{};
    clockid_t m_watcher{};
    bool m_hasWatcher = false;
};
// Percentages of one core over the interval a..b.
struct CpuShare { double seconds, process, ui, watcher; };
CpuShare cpuShare(const CpuSnap &a, const CpuSnap &b);

// Samples the output's produced-frame count against the steady clock, so a
// frame of the stream can be given the time the driver produced it.
class FrameWatcher {
public:
    // With `realtime`, the sampling thread asks for a real-time priority, so
    // its time stamps do not wait behind other work.
    FrameWatcher(const sev::AudioOutput &audio, bool realtime);
    bool isRealtime() const { return m_realtime.load(); }
    ~FrameWatcher();
    clockid_t cpuClock() const;
    void stop();

    // Frames produced per second of steady-clock time over the watch.
    double framesPerSecond() const { return 1.0 / m_perFrame; }
    // Seconds (from the first sample) at which output frame `frame` was
    // produced: the time its buffer was seen done, less the rest of the
    // buffer at 48 kHz. The driver's own irregularity (a 2 ms sleep plus
    // whatever the write and the scheduler add) stays in, stalls included.
    double timeOfFrame(std::int64_t frame) const;
    // Gaps between successive buffers longer than `ms`, and the longest.
    int gapsOver(double ms) const;
    double longestGap() const;
    // Time from each buffer to the next, in ms.
    std::vector<double> bufferPeriods() const;
    // The longest gap between buffers seen from `fromSec` to `toSec` (seconds
    // on the timeOfFrame scale), in ms.
    double longestGapBetween(double fromSec, double toSec) const;

private:
    struct Tick { TimePoint t; std::int64_t frames; };
    void fit();
    const sev::AudioOutput &m_audio;
    std::vector<Tick> m_ticks;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_realtime{false};
    std::thread m_thread;
    double m_perFrame = 1.0 / 48000.0;
};

struct Summary { std::size_t n; double p50, p99, max, mean; };
// Percentiles of |v| (nearest rank) and the mean of v (its sign shows a bias).
Summary summarize(const std::vector<double> &v);
void printRow(const char *label, const std::vector<double> &errorsMs, const char *goal = nullptr);

// A process that keeps one core busy until stopped (or this one dies).
class BusyProcess {
public:
    BusyProcess();
    ~BusyProcess();
private:
    pid_t m_pid = -1;
};

double loadAverage();
// Per cent of the last 10 s in which some runnable task waited for a CPU
// (-1 when the kernel does not tell).
double cpuPressure();
// Steal time of all CPUs so far (time the hypervisor ran something else), ms.
double stealMs();
// The calling thread's scheduling policy.
const char *schedulingPolicy();

} // namespace sevbench
