#pragma once
// The program's sound output: the mixing engine behind the first device that
// answers, chosen in this order: the PipeWire server, a PulseAudio server
// (also pipewire-pulse), plain ALSA, SDL. SEVRINTO_AUDIO=pipewire|pulse|alsa|sdl
// picks one for tests and benchmarks; SDL_AUDIODRIVER set means SDL's driver.
//
// A supervising thread opens the device, measures the delay it needs, grows
// the buffer once after an underrun, asks real-time priority for the audio
// thread, and when the device is lost keeps the program silent and opens it
// again as soon as it is back. It says each change once through `status`.
// A device chosen by name that cannot be opened gives way to the default,
// which is said once too.
#include "audio/AudioBackend.h"
#include "audio/MixEngine.h"
#include "base/TimeBase.h"
#include "music/Metronome.h"
#include "music/Tuning.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sev {

class AudioOutput final : public SoundSink, public MetronomeSink {
public:
    static constexpr int Rate = MixEngine::Rate;
    // SDL reports no device timing: buffers of 2 ms (its dummy and disk
    // drivers keep time only in whole milliseconds) and a fixed delay of one
    // buffer plus margin for the callback's scheduling jitter.
    static constexpr int SdlBufferFrames = 96;
    static constexpr Duration SdlDelay = std::chrono::microseconds(3000);

    // What the output reports; the window words it.
    enum class Event {
        Playing,   // a device plays (first, again, or with another delay)
        NoDevice,  // none could be opened
        Lost,      // the playing one went away
        Fallback,  // the chosen device could not be opened; the default plays
    };

    struct Options {
        // "pipewire", "pulse", "alsa" or "sdl"; empty: SEVRINTO_AUDIO, else automatic.
        std::string backend;
        BackendConfig config;
        // Prepare the sounds and open the device on the supervising thread,
        // so start-up does not wait for them.
        bool inBackground = false;
        // With inBackground: prepare at once, but open no device before the
        // first reconfigure() (the user's device and latency, read later).
        bool openWhenConfigured = false;
        // Called on the supervising thread with what happened; the output
        // itself is passed along, for what plays and its delay.
        std::function<void(Event event, const AudioOutput &output)> status;
        // Makes the backend of a name; empty: the real ones (tests put a
        // scripted device here).
        std::function<std::unique_ptr<AudioBackend>(const std::string &name)> makeBackend;
    };

    AudioOutput();
    explicit AudioOutput(Options options);
    ~AudioOutput() override;
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // Returns at once. A code without a note sound plays the alert sound;
    // without a device nothing sounds.
    using SoundSink::playNoteSound;
    void playNoteSound(int code, TimePoint cause, float gain) override;
    void withdrawNote(int code, TimePoint cause) override;
    // The strokes follow the plan from the next buffer on, once the sounds
    // are prepared (a plan given before that is not kept).
    void setMetronome(const MetronomePlan &plan) override;
    // The sounds of the tuning are made on the supervising thread and
    // switched in between notes; a newer tuning asked for meanwhile wins.
    void setTuning(const Tuning &tuning) override;
    // The tuning whose sounds notes now start with.
    Tuning soundingTuning() const;
    // Blocks until the sounds of the last tuning asked for are in (or the
    // time is up).
    bool waitUntilTuned(Duration timeout) const;

    bool isOpen() const { return m_open.load(std::memory_order_acquire); }
    // Blocks until a device is open (or the time is up).
    bool waitUntilOpen(Duration timeout) const;
    // The constant delay from a key (or a player's deadline) to its sound.
    Duration outputDelay() const;
    // Which backend plays ("pipewire", "pulse", "alsa", "sdl"; empty: none).
    std::string backendName() const;
    int bufferFrames() const;
    // Underruns the device reported since start.
    int underruns() const;
    // Opens the device again with other settings (device, latency). Returns
    // at once; the supervising thread does the work.
    void reconfigure(const BackendConfig &config);
    BackendConfig config() const;
    // The output devices of the backend that plays (or of the first that
    // answers). Talks to the server: call it off the window's thread.
    std::vector<AudioDevice> devices() const;
    // The name a user knows a backend by ("PipeWire" for "pipewire").
    static QString displayName(const std::string &backend);

    // Onsets placed since the last call, oldest first (for benchmarks).
    std::vector<OnsetRecord> takeOnsets();
    // Frames the engine produced so far.
    std::int64_t framesRendered() const;

private:
    enum class Report { None, Playing, NoDevice, Lost, Fallback };

    void prepare();
    void retune(std::unique_lock<std::mutex> &lock);
    bool tryOpen(const BackendConfig &config);
    bool tryOpenWith(const BackendConfig &config);
    bool goLive(std::unique_ptr<AudioBackend> backend, const std::string &name, bool calibrated);
    void closeDevice();
    void supervise();
    void watch();
    void report(Report what);
    std::vector<std::string> order() const;

    Options m_options;                        // config guarded by m_mutex
    std::unique_ptr<MixEngine> m_engine;
    std::atomic<MixEngine *> m_prepared{nullptr}; // the engine once the sounds are ready
    std::atomic<MixEngine *> m_live{nullptr}; // the engine once a device plays
    std::atomic<bool> m_open{false};

    // Requests to the supervising thread; never held while a device opens.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    bool m_stop = false;
    bool m_reconfigure = false;
    Tuning m_wantedTuning;
    bool m_retune = false;

    // What plays, for the other threads; held only for a moment.
    mutable std::mutex m_stateMutex;
    std::unique_ptr<AudioBackend> m_backend;  // replaced by the supervising thread only
    std::string m_backendName;
    Report m_reported = Report::None;
    int m_underrunsBefore = 0;                // of backends closed since start

    // Supervising thread only.
    bool m_fallbackSaid = false;
    bool m_grown = false;
    bool m_calibrated = false;
    bool m_priorityAsked = false;
    int m_underrunsSeen = 0;
    int m_startUnderruns = 0;         // of the stream being opened, before it settled
    std::int64_t m_calibrateUntilNs = 0;
    std::int64_t m_needNs = 0;
    int m_overLooks = 0;              // looks in a row that saw a buffer later than the delay allows
    std::int64_t m_overNeedNs = 0;    // the least delay those looks needed
    bool m_delayGrown = false;        // the delay grew for late buffers on this stream

    std::thread m_thread;
};

} // namespace sev
