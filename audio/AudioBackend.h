#pragma once
// One way to a device: a sound server's own client, ALSA, or SDL. A backend
// only moves the engine's frames to the device and tells the engine when the
// first frame of each buffer will be heard; the engine places the notes.
//
// open() and close() run on the output's supervising thread; the device's
// audio thread calls the engine and the meters below, which take no locks.
#include "audio/MixEngine.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace sev {

struct BackendConfig {
    std::string device;      // the server's or the card's name for it; empty: the default
    int latencyMs = 0;       // 0: the lowest the device sustains
    bool operator==(const BackendConfig &) const = default;
};

// An output device as a backend lists it: the name it is opened (and kept)
// by, and the text a user recognises it by.
struct AudioDevice {
    std::string name;
    std::string description;
    bool operator==(const AudioDevice &) const = default;
};

// What an audio thread tells the supervisor, all lock-free.
class AudioThreadMeter {
public:
    // At every buffer: when it was asked for and when its first frame is
    // heard. Keeps the largest "lead + gap since the previous buffer": the
    // least delay from a cause to an onset that is never late.
    void buffer(std::int64_t nowNs, std::int64_t heardNs)
    {
        if (m_lastNs != 0) {
            const std::int64_t need = (heardNs - nowNs) + (nowNs - m_lastNs);
            if (need > m_needNs.load(std::memory_order_relaxed))
                m_needNs.store(need, std::memory_order_relaxed);
        }
        m_lastNs = nowNs;
        m_buffers.fetch_add(1, std::memory_order_relaxed);
    }
    void underrun() { m_underruns.fetch_add(1, std::memory_order_relaxed); }
    void setThread(pid_t tid) { m_tid.store(tid, std::memory_order_release); }
    void lost() { m_lost.store(true, std::memory_order_release); }

    // Supervisor side.
    std::int64_t takeNeedNs() { return m_needNs.exchange(0, std::memory_order_relaxed); }
    int underruns() const { return m_underruns.load(std::memory_order_relaxed); }
    std::int64_t buffers() const { return m_buffers.load(std::memory_order_relaxed); }
    pid_t thread() const { return m_tid.load(std::memory_order_acquire); }
    bool isLost() const { return m_lost.load(std::memory_order_acquire); }

private:
    std::int64_t m_lastNs = 0; // audio thread only
    std::atomic<std::int64_t> m_needNs{0};
    std::atomic<int> m_underruns{0};
    std::atomic<std::int64_t> m_buffers{0};
    std::atomic<pid_t> m_tid{0};
    std::atomic<bool> m_lost{false};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char *name() const = 0;
    // Connects and starts the stream; false (quickly, never hanging) when
    // there is no server or device.
    virtual bool open(MixEngine &engine, const BackendConfig &config) = 0;
    virtual void close() = 0;
    // The server or the device went away.
    virtual bool isLost() { return m_meter.isLost(); }
    // The buffer in use, in frames.
    virtual int bufferFrames() const = 0;
    // After an underrun: a larger buffer, once. False when it cannot grow.
    virtual bool grow() { return false; }
    // A fixed delay for drivers that report no time of their own (SDL):
    // onsets are then placed on callback times. Zero: measure it.
    virtual Duration fixedDelay() const { return Duration::zero(); }

    AudioThreadMeter &meter() { return m_meter; }

protected:
    AudioThreadMeter m_meter;
};

std::unique_ptr<AudioBackend> makePipeWireBackend();
std::unique_ptr<AudioBackend> makePulseBackend();
std::unique_ptr<AudioBackend> makeAlsaBackend();
std::unique_ptr<AudioBackend> makeSdlBackend();

// The output devices each backend offers, through a connection of their own
// (never the playing stream's): PipeWire's and PulseAudio's sinks, ALSA's
// playback devices, SDL's. Empty when the server does not answer in time.
std::vector<AudioDevice> listPipeWireDevices();
std::vector<AudioDevice> listPulseDevices();
std::vector<AudioDevice> listAlsaDevices();
std::vector<AudioDevice> listSdlDevices();

// One row per backend: the name settings and SEVRINTO_AUDIO use, the name a
// user knows it by, how to make it and how to list its devices.
struct BackendEntry {
    const char *name;          // "pipewire"
    const char *displayName;   // "PipeWire"
    std::unique_ptr<AudioBackend> (*make)();
    std::vector<AudioDevice> (*listDevices)();
};
// Every backend, in the order they are tried when none is chosen: the sound
// servers first, ALSA where none runs, SDL last.
const std::vector<BackendEntry> &audioBackends();
// The row of a name; nullptr for a name no backend has.
const BackendEntry *findBackend(const std::string &name);

// Real-time scheduling for an audio thread, the way desktop audio programs
// get it: directly where the process may, otherwise through RTKit on the
// system bus. Never called on the audio thread itself (RTKit is a D-Bus call).
bool makeThreadRealtime(pid_t tid, int priority);

inline std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count();
}

} // namespace sev
