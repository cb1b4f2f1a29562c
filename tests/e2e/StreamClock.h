#pragma once
// When the sound was made. SDL's disk driver sleeps a fixed time per buffer,
// so under load it writes well under 48000 frames a second, and by a rate
// that wanders (39k to 46k here with a busy machine): frame counts in the
// stream are no clock. This watches the stream file grow, from a thread of
// its own, and maps a frame to the steady-clock time at which the program
// produced it, so time in the stream can be measured in real milliseconds.
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace e2e {

class StreamClock {
public:
    // Starts watching `path` (it may not exist yet). `bufferFrames` is the
    // size of the driver's writes: the file grows in stdio-sized steps, each
    // made by the write of one whole buffer.
    StreamClock(const QString &path, int bufferFrames);
    ~StreamClock();
    StreamClock(const StreamClock &) = delete;
    StreamClock &operator=(const StreamClock &) = delete;

    void stop();
    // Milliseconds on the steady clock at which the stream had `frame`
    // frames written, from a straight line fitted through the observed
    // growth steps around it; nothing when the frame lies outside them.
    std::optional<double> msAt(std::int64_t frame) const;
    std::size_t steps() const;

private:
    struct Step {
        std::int64_t frames; // frames written once the buffer that made the step was written
        double ms;
    };
    void watch();

    std::string m_path;
    int m_buffer;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Step> m_steps;
    std::thread m_thread;
};

} // namespace e2e
