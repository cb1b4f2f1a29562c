// Plain ALSA, where no sound server runs: our own thread writes periods to
// the card and asks the driver how many frames are still ahead of the one it
// writes next (snd_pcm_delay), which places the buffer on the card's clock.
#include "audio/AudioBackend.h"
#include "base/RuntimeLibrary.h"

#include <alsa/asoundlib.h>

#include <alloca.h>
#include <cstring>

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sev {

namespace {

using namespace std::chrono;

constexpr int AutoPeriod = 128;  // 2.7 ms; three periods in the card's buffer
constexpr int Periods = 3;

// The calls the backend makes (named without their snd_ prefix), looked up
// once in the library opened at run time, on the output's thread when a
// device is first asked for: linked to the program, libasound would be
// loaded before the window could show. Unusable (ok false) when it is not
// installed: then no device opens through it.
#define SEV_ALSA_CALLS(X) \
    X(device_name_free_hint) \
    X(device_name_get_hint) \
    X(device_name_hint) \
    X(pcm_close) \
    X(pcm_delay) \
    X(pcm_drop) \
    X(pcm_hw_params) \
    X(pcm_hw_params_any) \
    X(pcm_hw_params_set_access) \
    X(pcm_hw_params_set_buffer_size_near) \
    X(pcm_hw_params_set_channels) \
    X(pcm_hw_params_set_format) \
    X(pcm_hw_params_set_period_size_near) \
    X(pcm_hw_params_set_rate) \
    X(pcm_hw_params_sizeof) \
    X(pcm_nonblock) \
    X(pcm_open) \
    X(pcm_recover) \
    X(pcm_wait) \
    X(pcm_writei)

#define SEV_ALSA_MEMBER(f) SEV_RUNTIME_MEMBER(snd_, f)
#define SEV_ALSA_LOOKUP(f) SEV_RUNTIME_LOOKUP(snd_, f)
struct AlsaLibrary {
    bool ok = false;
    SEV_ALSA_CALLS(SEV_ALSA_MEMBER)
};

const AlsaLibrary &alsa()
{
    static const AlsaLibrary library = openRuntimeLibrary<AlsaLibrary>(
        "libasound.so.2", [](void *handle, AlsaLibrary &table) { return true SEV_ALSA_CALLS(SEV_ALSA_LOOKUP); });
    return library;
}

class AlsaBackend final : public AudioBackend {
public:
    ~AlsaBackend() override { close(); }
    const char *name() const override { return "alsa"; }
    int bufferFrames() const override { return m_period * Periods; }

    bool open(MixEngine &engine, const BackendConfig &config) override
    {
        m_engine = &engine;
        m_device = config.device.empty() ? "default" : config.device;
        m_period = config.latencyMs > 0 ? std::max(32, config.latencyMs * MixEngine::Rate / 1000 / Periods)
                                        : AutoPeriod;
        return start();
    }

    bool grow() override
    {
        stop();
        m_period *= 2;
        if (!start())
            m_meter.lost();
        return true;
    }

    void close() override { stop(); }

private:
    bool start()
    {
        if (!alsa().ok)
            return false;
        // Opened without blocking, so a card held by another program fails
        // at once instead of waiting for it.
        if (alsa().pcm_open(&m_pcm, m_device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            m_pcm = nullptr;
            return false;
        }
        alsa().pcm_nonblock(m_pcm, 0);
        // What the library's own alloca macro does, through the looked-up size.
        auto *hw = static_cast<snd_pcm_hw_params_t *>(alloca(alsa().pcm_hw_params_sizeof()));
        std::memset(hw, 0, alsa().pcm_hw_params_sizeof());
        alsa().pcm_hw_params_any(m_pcm, hw);
        unsigned rate = MixEngine::Rate;
        snd_pcm_uframes_t period = snd_pcm_uframes_t(m_period);
        snd_pcm_uframes_t size = period * Periods;
        const bool ok = alsa().pcm_hw_params_set_access(m_pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
                        alsa().pcm_hw_params_set_format(m_pcm, hw, SND_PCM_FORMAT_S16_LE) >= 0 &&
                        alsa().pcm_hw_params_set_channels(m_pcm, hw, MixEngine::Channels) >= 0 &&
                        alsa().pcm_hw_params_set_rate(m_pcm, hw, rate, 0) >= 0 &&
                        alsa().pcm_hw_params_set_period_size_near(m_pcm, hw, &period, nullptr) >= 0 &&
                        alsa().pcm_hw_params_set_buffer_size_near(m_pcm, hw, &size) >= 0 &&
                        alsa().pcm_hw_params(m_pcm, hw) >= 0;
        if (!ok) {
            alsa().pcm_close(m_pcm);
            m_pcm = nullptr;
            return false;
        }
        m_period = int(period);
        m_samples.assign(std::size_t(m_period) * MixEngine::Channels, 0);
        m_stop.store(false);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void stop()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_pcm) {
            alsa().pcm_drop(m_pcm);
            alsa().pcm_close(m_pcm);
            m_pcm = nullptr;
        }
    }

    void run()
    {
        m_meter.setThread(gettid());
        while (!m_stop.load(std::memory_order_relaxed)) {
            const int ready = alsa().pcm_wait(m_pcm, 100);
            if (ready < 0 && !recover(ready))
                return;
            if (ready <= 0)
                continue;
            snd_pcm_sframes_t ahead = 0;
            if (alsa().pcm_delay(m_pcm, &ahead) < 0)
                ahead = 0;
            const std::int64_t now = steadyNs();
            const std::int64_t heard = now + std::int64_t(ahead) * 1'000'000'000 / MixEngine::Rate;
            m_meter.buffer(now, heard);
            m_engine->render(m_samples.data(), m_period, TimePoint(duration_cast<Duration>(nanoseconds(heard))));
            const snd_pcm_sframes_t written = alsa().pcm_writei(m_pcm, m_samples.data(), snd_pcm_uframes_t(m_period));
            if (written < 0 && !recover(int(written)))
                return;
        }
    }

    bool recover(int err)
    {
        if (err == -EPIPE)
            m_meter.underrun();
        if (err == -EPIPE || err == -ESTRPIPE || err == -EINTR) {
            if (alsa().pcm_recover(m_pcm, err, 1) >= 0)
                return true;
        }
        // The card went away (unplugged) or cannot go on.
        m_meter.lost();
        return false;
    }

    MixEngine *m_engine = nullptr;
    std::string m_device;
    int m_period = AutoPeriod;
    snd_pcm_t *m_pcm = nullptr;
    std::vector<std::int16_t> m_samples;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

std::vector<AudioDevice> listAlsaDevices()
{
    std::vector<AudioDevice> devices;
    void **hints = nullptr;
    if (!alsa().ok)
        return devices;
    if (alsa().device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return devices;
    for (void **h = hints; *h; ++h) {
        char *name = alsa().device_name_get_hint(*h, "NAME");
        char *description = alsa().device_name_get_hint(*h, "DESC");
        char *io = alsa().device_name_get_hint(*h, "IOID");
        // No IOID: a device for both directions.
        if (name && (!io || std::string_view(io) == "Output") && std::string_view(name) != "null") {
            std::string text = description ? description : name;
            // Descriptions come in two lines: the card, then the use.
            for (char &c : text) {
                if (c == '\n')
                    c = ' ';
            }
            devices.push_back({name, text});
        }
        std::free(name);
        std::free(description);
        std::free(io);
    }
    alsa().device_name_free_hint(hints);
    return devices;
}

std::unique_ptr<AudioBackend> makeAlsaBackend()
{
    return std::make_unique<AlsaBackend>();
}

} // namespace sev
