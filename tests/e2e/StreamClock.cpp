/*
 * Maps frames of a growing stream file to steady-clock time. The constructor starts a watcher
 * thread that polls the file's size about every 200 µs and, at each change, records the frame
 * count rounded up to a whole buffer together with the time it saw the change. msAt fits a short
 * straight line through the recorded steps near a frame to read off its time. The steps are shared
 * between that thread and callers under m_mutex. stop sets the atomic flag and joins, and the
 * destructor calls it.
 */
#include "tests/e2e/StreamClock.h"

#include <algorithm>
#include <chrono>
#include <sys/stat.h>

namespace e2e {

namespace {
double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// m_thread is the last member declared, so the watcher starts only after the path, buffer size,
// flag, mutex and step list exist.
StreamClock::StreamClock(const QString &path, int bufferFrames)
    : m_path(path.toStdString()), m_buffer(bufferFrames), m_thread([this] { watch(); })
{
}

StreamClock::~StreamClock() { stop(); }

void StreamClock::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void StreamClock::watch()
{
    off_t last = 0;
    while (!m_stop) {
        struct stat st {};
        if (::stat(m_path.c_str(), &st) == 0 && st.st_size != last) {
            const double t = nowMs();
            last = st.st_size;
            // The step ends inside one buffer's write: the whole buffer was
            // written by now.
            const std::int64_t frames = st.st_size / 4;
            // Rounds up to a buffer boundary: with 1024-frame buffers, a 10000-byte file is 2500
            // frames, and (2500 + 1023) / 1024 * 1024 gives 3072.
            const std::int64_t end = (frames + m_buffer - 1) / m_buffer * m_buffer;
            std::lock_guard lock(m_mutex);
            m_steps.push_back({end, t});
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::size_t StreamClock::steps() const
{
    std::lock_guard lock(m_mutex);
    return m_steps.size();
}

std::optional<double> StreamClock::msAt(std::int64_t frame) const
{
    std::lock_guard lock(m_mutex);
    const auto it = std::lower_bound(m_steps.begin(), m_steps.end(), frame,
                                     [](const Step &s, std::int64_t f) { return s.frames < f; });
    // A frame at or before the first step, or past the last one, has no step on one of its sides.
    if (it == m_steps.begin() || it == m_steps.end())
        return std::nullopt;
    // A least-squares line through the steps within about 100 ms on either
    // side: it evens out the watcher's own wake-up delays.
    constexpr std::ptrdiff_t Around = 4;
    const std::ptrdiff_t i = it - m_steps.begin();
    const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, i - Around);
    // The window runs from i-4 to i+3, at most eight steps. x is measured from `frame`, so the
    // fitted intercept is the time at `frame`.
    const std::ptrdiff_t hi = std::min<std::ptrdiff_t>(std::ptrdiff_t(m_steps.size()) - 1, i + Around - 1);
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::ptrdiff_t k = lo; k <= hi; ++k) {
        const double x = double(m_steps[std::size_t(k)].frames - frame), y = m_steps[std::size_t(k)].ms;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    // Fewer than three points, or points that all share one frame count, give no line.
    if (n < 3 || d <= 0)
        return std::nullopt;
    const double slope = (n * sxy - sx * sy) / d;
    return (sy - slope * sx) / n; // the line at x = 0, i.e. at `frame`
}

} // namespace e2e
