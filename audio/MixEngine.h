#pragma once
// The mixing engine: one voice with a short fade when a new note cuts it, the
// alert sound for codes without a note, the metronome's strokes beside the
// notes, and the placement of every onset on the output's time line at the
// time of its cause plus one constant delay.
//
// The metronome is a plan, not a stream of requests: the audio thread works
// out from the plan's start and tempo which strokes fall in each buffer and
// starts each on its own frame (the stroke's due time plus the delay), the
// same placement a note gets.
//
// It knows no device. A live output calls render() with the steady-clock time
// at which the first frame of the buffer will be heard (as its sound server
// reports it, or the callback time where a driver reports nothing); the
// engine smooths those reports into one time line. An offline render (a note
// list to a file) calls render() without a time: frame F is then heard at
// exactly origin + F / Rate, with no device and no thread.
//
// Threads: post() and takeOnsets() belong to one thread (the user-interface
// thread); render() to another (the audio thread). They meet only through two
// lock-free rings; render() neither locks nor allocates.
//
// The sounds (as the tuning pitches them) are switched with setSounds() from
// any thread but the audio thread: the next note takes the new set, a note
// that rings keeps the samples it started with, and a set is freed by the
// switching side once no voice of the audio thread can still read it.
#include "audio/AudioFormat.h"
#include "audio/SpscRing.h"
#include "base/TimeBase.h"
#include "music/Metronome.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace sev {

class SoundBank;
class TunedSounds;

// One placed onset, for measurements of latency.
struct OnsetRecord {
    TimePoint cause;          // what the caller passed to post()
    int code = 0;             // the code asked for (a code without a note played the alert)
    TimePoint onset;          // steady-clock estimate of when its first frame is heard
    std::int64_t frame = 0;   // index of that frame among all frames the engine produced
    bool late = false;        // cause + delay had already passed: started at the buffer start
    int stroke = -1;          // a metronome stroke (its Stroke as a number); -1 for a note
};

class MixEngine {
public:
    static constexpr int Rate = SampleRate;
    static constexpr int Channels = 2;
    static constexpr int FadeFrames = Rate * 3 / 1000; // a cut note fades out over 3 ms

    // The bank's sounds at their table pitch.
    MixEngine(const SoundBank &bank, Duration delay);
    MixEngine(std::shared_ptr<const TunedSounds> sounds, Duration delay);
    ~MixEngine();

    // Any thread but the audio thread. Notes that start from the next render
    // on sound from `sounds`; sets no voice reads any more are freed here.
    void setSounds(std::shared_ptr<const TunedSounds> sounds);
    std::shared_ptr<const TunedSounds> sounds() const;
    // Frees the sets no voice reads any more (also done by setSounds).
    void collectRetired();
    // Sets kept because a voice may still read them (for tests).
    int retiredCount() const;

    // Producer side (one thread). False when the request ring is full.
    // `gain` (0..1) scales the whole note, its fade when cut included.
    bool post(int code, TimePoint cause, float gain = 1.0f);
    // The note posted for `code` and `cause` does not start if it has not
    // started yet (playback stopped before its time).
    bool withdraw(int code, TimePoint cause);
    // The metronome follows `plan` from the next render on (producer side,
    // the same thread as post()). False when the request ring is full.
    bool setMetronome(const MetronomePlan &plan);
    // Consumer side of the onset log (one thread): onsets since the last call.
    std::vector<OnsetRecord> takeOnsets();

    // Live: fills `frames` interleaved stereo frames whose first frame is
    // heard at `firstFrameHeard` (steady clock).
    void render(std::int16_t *out, int frames, TimePoint firstFrameHeard);
    // Offline: the next `frames` frames on the exact time line from origin().
    void render(std::int16_t *out, int frames);

    // The constant delay from a cause to its onset. Changing it while a
    // device runs moves later onsets only.
    void setDelay(Duration delay) { m_delayNs.store(std::chrono::nanoseconds(delay).count(), std::memory_order_relaxed); }
    Duration delay() const;
    // Where frame 0 of an offline render is heard (before the first render).
    void setOrigin(TimePoint origin);
    TimePoint origin() const;
    // The next live render starts a new time line (the device was reopened).
    void restartTimeLine() { m_restart.store(true, std::memory_order_release); }

    std::int64_t framesRendered() const { return m_framesDone.load(std::memory_order_acquire); }

private:
    struct Request {
        int code = 0;
        std::int64_t causeNs = 0;
        std::uint64_t seq = 0;
        bool withdraw = false;
        float gain = 1.0f;
    };
    struct Voice {
        const std::int16_t *data = nullptr;
        std::int64_t frames = 0;
        std::int64_t pos = 0;
        int fadePos = 0;
        std::uint64_t generation = 0; // of the sound set its samples belong to
        float gain = 1.0f;
        bool active() const { return data && pos < frames; }
    };
    // A sound set with the number it was switched in under: the audio thread
    // says which numbers its voices still read.
    struct SoundSlot {
        std::shared_ptr<const TunedSounds> sounds;
        std::uint64_t generation = 0;
    };
    struct Onset {
        std::int64_t causeNs, onsetNs, frame;
        int code;
        bool late;
        int stroke;
    };
    // The metronome's plan as the audio thread keeps it.
    struct Metro {
        bool on = false;
        int usul = DefaultUsul;
        int tempo = DefaultTempo;
        std::int64_t startNs = 0;
        std::int64_t endNs = 0;
        float gain = 0.0f;
    };
    struct StrokeVoice {
        const std::int16_t *data = nullptr;
        std::int64_t frames = 0;
        std::int64_t pos = 0;
        float gain = 0.0f;
        bool active() const { return data && pos < frames; }
    };

    void updateTimeLine(double heard, int frames);
    double timeOfFrame(std::int64_t frame) const;
    std::int64_t frameOfTime(double t) const;
    void renderPlaced(std::int16_t *out, int frames);
    void start(const Request &r, std::int64_t frame, bool late);
    void mix(std::int16_t *out, std::int64_t count);
    // Takes a new plan if one came, then starts and adds the strokes of the
    // buffer [m_frame, m_frame + frames) on top of the notes in `out`.
    void mixStrokes(std::int16_t *out, int frames, double delay);
    void addStrokeVoices(std::int16_t *out, std::int64_t count);
    void publishGenerationInUse();
    double seconds(std::int64_t ns) const { return double(ns - m_baseNs) * 1e-9; }

    // Switching side (guarded by m_slotMutex): the current slot and the
    // retired ones, oldest first.
    mutable std::mutex m_slotMutex;
    std::unique_ptr<SoundSlot> m_currentSlot;
    std::vector<std::unique_ptr<SoundSlot>> m_retired;
    std::uint64_t m_nextGeneration = 1;
    // Read by the audio thread at each note start.
    std::atomic<const SoundSlot *> m_slot{nullptr};
    // The lowest generation any voice of the audio thread may still read.
    std::atomic<std::uint64_t> m_generationInUse{0};
    std::atomic<std::int64_t> m_delayNs;
    std::vector<float> m_fadeGain;
    std::uint64_t m_nextSeq = 0; // producer side only

    SpscRing<Request, 256> m_requests;
    SpscRing<Onset, 4096> m_onsets;
    SpscRing<Metro, 16> m_metroRequests;
    std::atomic<bool> m_restart{false};

    // Audio-thread state.
    std::array<Request, 64> m_pending{};
    int m_pendingCount = 0;
    Voice m_current;
    std::array<Voice, 4> m_fading{};
    Metro m_metro;
    bool m_metroFresh = false;       // a plan came: find its first unit still to sound
    std::int64_t m_metroUnit = 0;    // the next unit of the plan to place
    std::array<StrokeVoice, 4> m_strokes{};
    std::int64_t m_frame = 0;        // first frame of the buffer being rendered
    std::atomic<std::int64_t> m_framesDone{0};
    // Steady clock <-> output frames: a delay-locked loop over the reported
    // times (seconds since m_baseNs). t0 is the filtered time of the current
    // buffer's first frame, tNext the predicted time of the next buffer's.
    bool m_locked = false;
    std::int64_t m_baseNs = 0;
    double m_t0 = 0.0, m_tNext = 0.0, m_secondsPerFrame = 1.0 / Rate;
    double m_lockedFor = 0.0;        // seconds of output since the loop (re)locked
    int m_frames = 0;                // size of the buffer being rendered
};

} // namespace sev
