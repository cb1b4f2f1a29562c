#include "Measure.h"

#include "audio/AudioOutput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sevbench {

using namespace std::chrono;

double ms(Duration d) { return duration<double, std::milli>(d).count(); }
Duration fromMs(double v) { return duration_cast<Duration>(duration<double, std::milli>(v)); }

void sleepUntil(TimePoint t)
{
    const auto ns = duration_cast<nanoseconds>(t.time_since_epoch()).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

bool makeRealtime()
{
    sched_param sp{};
    sp.sched_priority = 10;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) == 0;
}

namespace {
double clockSeconds(clockid_t c)
{
    timespec ts{};
    clock_gettime(c, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
double tv(const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }
} // namespace

CpuClocks::CpuClocks() { pthread_getcpuclockid(pthread_self(), &m_ui); }

CpuSnap CpuClocks::snap() const
{
    CpuSnap s;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    s.process = tv(ru.ru_utime) + tv(ru.ru_stime);
    s.ui = clockSeconds(m_ui);
    s.watcher = m_hasWatcher ? clockSeconds(m_watcher) : 0.0;
    s.wall = SteadyClock::now();
    return s;
}

CpuShare cpuShare(const CpuSnap &a, const CpuSnap &b)
{
    const double wall = duration<double>(b.wall - a.wall).count();
    return {wall, 100.0 * (b.process - a.process) / wall, 100.0 * (b.ui - a.ui) / wall,
            100.0 * (b.watcher - a.watcher) / wall};
}

// ------------------------------------------------------------ frame watcher

FrameWatcher::FrameWatcher(const sev::AudioOutput &audio, bool realtime) : m_audio(audio)
{
    m_ticks.reserve(1 << 20);
    m_thread = std::thread([this, realtime] {
        if (realtime)
            m_realtime = makeRealtime();
        // The driver sleeps 2 ms between buffers: rest for most of that,
        // then look every 50 us, so a buffer's time is known to 50 us
        // without waking 20000 times a second.
        std::int64_t last = -1;
        TimePoint next = SteadyClock::now();
        while (!m_stop.load(std::memory_order_relaxed)) {
            const std::int64_t n = m_audio.framesRendered();
            const TimePoint t = SteadyClock::now();
            if (n != last && m_ticks.size() < m_ticks.capacity()) {
                m_ticks.push_back({t, n});
                last = n;
                next = t + microseconds(1700);
            } else {
                next = t + microseconds(50);
            }
            sleepUntil(next);
        }
    });
}

FrameWatcher::~FrameWatcher() { stop(); }

clockid_t FrameWatcher::cpuClock() const
{
    clockid_t c{};
    pthread_getcpuclockid(const_cast<std::thread &>(m_thread).native_handle(), &c);
    return c;
}

void FrameWatcher::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
    fit();
}

void FrameWatcher::fit()
{
    if (m_ticks.size() < 2)
        return;
    const TimePoint t0 = m_ticks.front().t;
    const double f0 = double(m_ticks.front().frames);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Tick &k : m_ticks) {
        const double x = double(k.frames) - f0, y = duration<double>(k.t - t0).count();
        sx += x; sy += y; sxx += x * x; sxy += x * y;
    }
    const double n = double(m_ticks.size());
    m_perFrame = (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

double FrameWatcher::timeOfFrame(std::int64_t frame) const
{
    // The first sample that shows the frame done.
    const auto it = std::upper_bound(m_ticks.begin(), m_ticks.end(), frame,
                                     [](std::int64_t f, const Tick &k) { return f < k.frames; });
    if (it == m_ticks.end())
        return std::nan("");
    return duration<double>(it->t - m_ticks.front().t).count() - double(it->frames - frame) / sev::AudioOutput::Rate;
}

double FrameWatcher::longestGapBetween(double fromSec, double toSec) const
{
    double g = 0.0;
    for (std::size_t i = 1; i < m_ticks.size(); ++i) {
        const double t = duration<double>(m_ticks[i].t - m_ticks.front().t).count();
        if (t >= fromSec && t <= toSec)
            g = std::max(g, ms(m_ticks[i].t - m_ticks[i - 1].t));
    }
    return g;
}

std::vector<double> FrameWatcher::bufferPeriods() const
{
    std::vector<double> v;
    for (std::size_t i = 1; i < m_ticks.size(); ++i)
        v.push_back(ms(m_ticks[i].t - m_ticks[i - 1].t));
    return v;
}

int FrameWatcher::gapsOver(double limitMs) const
{
    int n = 0;
    for (std::size_t i = 1; i < m_ticks.size(); ++i)
        n += ms(m_ticks[i].t - m_ticks[i - 1].t) > limitMs;
    return n;
}

double FrameWatcher::longestGap() const
{
    double g = 0.0;
    for (std::size_t i = 1; i < m_ticks.size(); ++i)
        g = std::max(g, ms(m_ticks[i].t - m_ticks[i - 1].t));
    return g;
}

// ------------------------------------------------------------ statistics

Summary summarize(const std::vector<double> &v)
{
    Summary s{v.size(), 0, 0, 0, 0};
    if (v.empty())
        return s;
    std::vector<double> a;
    for (double x : v) {
        a.push_back(std::fabs(x));
        s.mean += x;
    }
    s.mean /= double(v.size());
    std::sort(a.begin(), a.end());
    auto rank = [&](double p) { return a[std::size_t(std::max(1.0, std::ceil(p * double(a.size())))) - 1]; };
    s.p50 = rank(0.50);
    s.p99 = rank(0.99);
    s.max = a.back();
    return s;
}

void printRow(const char *label, const std::vector<double> &errorsMs, const char *goal)
{
    const Summary s = summarize(errorsMs);
    std::printf("  %-52s p50 %6.3f  p99 %6.3f  max %7.3f  mean %+7.3f ms  (n=%zu)%s%s\n", label, s.p50, s.p99,
                s.max, s.mean, s.n, goal ? "   goal: " : "", goal ? goal : "");
}

// ------------------------------------------------------------ load

BusyProcess::BusyProcess()
{
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // An ordinary process, even when the benchmark runs with a real-time policy.
        sched_param sp{};
        sched_setscheduler(0, SCHED_OTHER, &sp);
        if (getppid() != parent)
            _exit(0);
        volatile std::uint64_t spin = 0;
        for (;;)
            spin = spin + 1;
    }
    if (m_pid < 0)
        std::perror("fork");
}

BusyProcess::~BusyProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

double cpuPressure()
{
    // "some avg10=12.34 ...": the share of the last 10 s in which runnable
    // tasks waited for a CPU.
    std::FILE *f = std::fopen("/proc/pressure/cpu", "r");
    double v = -1.0;
    if (f) {
        if (std::fscanf(f, "some avg10=%lf", &v) != 1)
            v = -1.0;
        std::fclose(f);
    }
    return v;
}

double stealMs()
{
    // "cpu  user nice system idle iowait irq softirq steal ..." in clock ticks.
    std::FILE *f = std::fopen("/proc/stat", "r");
    unsigned long long v[8] = {};
    const int n = f ? std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4],
                                  &v[5], &v[6], &v[7])
                    : 0;
    if (f)
        std::fclose(f);
    return n == 8 ? double(v[7]) * 1000.0 / double(sysconf(_SC_CLK_TCK)) : -1.0;
}

const char *schedulingPolicy()
{
    switch (sched_getscheduler(0)) {
    case SCHED_FIFO: return "SCHED_FIFO";
    case SCHED_RR: return "SCHED_RR";
    case SCHED_OTHER: return "SCHED_OTHER";
    default: return "other";
    }
}

double loadAverage()
{
    double l[1] = {0.0};
    return getloadavg(l, 1) == 1 ? l[0] : -1.0;
}

} // namespace sevbench
