#pragma once
// The sound output: one voice through SDL2 audio, 48 kHz stereo S16 in 2 ms
// buffers. A note is placed at the steady-clock time of its cause plus one
// constant delay, so the latency does not depend on where in a buffer period
// the key press happened.
//
// Threads: playNoteSound() and takeOnsets() belong to one thread (the UI
// thread); the audio callback runs on SDL's thread. They meet only through
// two lock-free single-producer/single-consumer rings, and the callback
// neither locks nor allocates.
#include "core/TimeBase.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace sev {

class SoundBank;

// Fixed-size single-producer/single-consumer ring of trivially copyable items.
template <typename T, std::size_t N>
class SpscRing {
    static_assert((N & (N - 1)) == 0, "capacity must be a power of two");
public:
    bool push(const T &item)
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head - m_tail.load(std::memory_order_acquire) == N)
            return false;
        m_items[head & (N - 1)] = item;
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }
    bool pop(T &item)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail == m_head.load(std::memory_order_acquire))
            return false;
        item = m_items[tail & (N - 1)];
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }
private:
    std::array<T, N> m_items{};
    alignas(64) std::atomic<std::size_t> m_head{0};
    alignas(64) std::atomic<std::size_t> m_tail{0};
};

// One placed onset, for measurements of latency.
struct OnsetRecord {
    TimePoint cause;          // what the caller passed to playNoteSound
    int code = 0;             // the code asked for (a code without a note played the alert)
    TimePoint onset;          // steady-clock estimate of when its first sample is output
    std::int64_t frame = 0;   // index of that sample among all frames the callback produced
    bool late = false;        // cause + delay had already passed: started at the buffer start
};

// The part that runs in the audio callback, free of SDL so tests can drive it
// with made-up callback times.
class AudioEngine {
public:
    static constexpr int Rate = 48000;
    static constexpr int Channels = 2;
    static constexpr int FadeFrames = Rate * 3 / 1000; // a cut note fades out over 3 ms

    AudioEngine(const SoundBank &bank, Duration delay);

    // Producer side (one thread). False when the request ring is full.
    bool post(int code, TimePoint cause);
    // Audio side: fills `frames` interleaved stereo frames. `now` is the
    // steady-clock time at which the device asked for them.
    void render(std::int16_t *out, int frames, TimePoint now);
    // Consumer side of the onset log (one thread): onsets since the last call.
    std::vector<OnsetRecord> takeOnsets();

    Duration delay() const { return m_delay; }
    std::int64_t framesRendered() const { return m_framesDone.load(std::memory_order_acquire); }

private:
    struct Request {
        int code = 0;
        std::int64_t causeNs = 0;
        std::uint64_t seq = 0;
    };
    struct Voice {
        const std::int16_t *data = nullptr;
        std::int64_t frames = 0;
        std::int64_t pos = 0;
        int fadePos = 0;
        bool active() const { return data && pos < frames; }
    };
    struct Onset {
        std::int64_t causeNs, onsetNs, frame;
        int code;
        bool late;
    };

    void updateClock(double now, int frames);
    double timeOfFrame(std::int64_t frame) const;
    std::int64_t frameOfTime(double t) const;
    void start(const Request &r, std::int64_t frame, bool late);
    void mix(std::int16_t *out, std::int64_t count);
    double seconds(std::int64_t ns) const { return double(ns - m_baseNs) * 1e-9; }

    const SoundBank &m_bank;
    const Duration m_delay;
    std::vector<float> m_fadeGain;
    std::uint64_t m_nextSeq = 0; // producer side only

    SpscRing<Request, 256> m_requests;
    SpscRing<Onset, 4096> m_onsets;

    // Audio-thread state.
    std::array<Request, 64> m_pending{};
    int m_pendingCount = 0;
    Voice m_current;
    std::array<Voice, 4> m_fading{};
    std::int64_t m_frame = 0;        // first frame of the buffer being rendered
    std::atomic<std::int64_t> m_framesDone{0};
    // Steady clock <-> output frames: a delay-locked loop over the callback
    // times (seconds since m_baseNs). t0 is the filtered time of the current
    // buffer's first frame, t1 the predicted time of the next buffer.
    bool m_locked = false;
    std::int64_t m_baseNs = 0;
    double m_t0 = 0.0, m_t1 = 0.0, m_period = 0.0;
    int m_bufferFrames = 0;
    std::int64_t m_callbacks = 0;
};

class AudioOutput final : public SoundSink {
public:
    static constexpr int Rate = AudioEngine::Rate;
    static constexpr int BufferFrames = 96; // 2 ms: SDL's dummy and disk drivers keep time only for whole ms
    // Key (or deadline) to first output sample. One 2 ms buffer plus margin
    // for the callback's scheduling jitter.
    static constexpr Duration Delay = std::chrono::microseconds(3000);

    // Opens the default device of SDL's audio driver (SDL_AUDIODRIVER picks
    // one). Without a device the program stays silent and nothing is said.
    AudioOutput();
    ~AudioOutput() override;
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // Returns at once. A code without a note sound plays the alert sound.
    void playNoteSound(int code, TimePoint cause) override;

    bool isOpen() const { return m_device != 0; }
    Duration outputDelay() const { return Delay; }
    // Onsets placed since the last call, oldest first (for benchmarks).
    std::vector<OnsetRecord> takeOnsets();
    // Frames the callback produced so far.
    std::int64_t framesRendered() const;

private:
    static void callback(void *self, std::uint8_t *stream, int bytes);

    std::unique_ptr<AudioEngine> m_engine;
    std::uint32_t m_device = 0;
    bool m_sdlAudio = false;
};

} // namespace sev
