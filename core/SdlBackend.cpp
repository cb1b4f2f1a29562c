// SDL2 audio: other platforms, and SDL's `dummy` and `disk` drivers that the
// tests use. SDL reports neither the device's delay nor its clock, so the
// engine places onsets on the callback times, with a fixed delay of one
// buffer plus margin for the callback's scheduling jitter.
#include "core/AudioBackend.h"
#include "core/AudioOutput.h"

#include <SDL.h>

#include <unistd.h>

namespace sev {

namespace {

constexpr int SdlBufferFrames = AudioOutput::SdlBufferFrames;
constexpr Duration SdlDelay = AudioOutput::SdlDelay;

class SdlBackend final : public AudioBackend {
public:
    ~SdlBackend() override { close(); }
    const char *name() const override { return "sdl"; }
    int bufferFrames() const override { return SdlBufferFrames; }
    Duration fixedDelay() const override { return SdlDelay; }

    bool open(MixEngine &engine, const BackendConfig &config) override
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Sevrinto");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_init = true;
        m_engine = &engine;
        SDL_AudioSpec want{};
        want.freq = MixEngine::Rate;
        want.format = AUDIO_S16SYS;
        want.channels = MixEngine::Channels;
        want.samples = SdlBufferFrames;
        want.callback = &SdlBackend::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts when the device wants something
        // else, so the callback always sees exactly this format and size.
        m_device = SDL_OpenAudioDevice(config.device.empty() ? nullptr : config.device.c_str(), 0, &want, &have, 0);
        if (m_device == 0) {
            close();
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    bool isLost() override { return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED; }

    void close() override
    {
        if (m_device != 0)
            SDL_CloseAudioDevice(m_device); // waits for the callback thread
        m_device = 0;
        if (m_init)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_init = false;
        // SDL keeps an error text for every thread that calls it and frees
        // it only for the threads it started itself: the thread that opens
        // and closes devices is ours, and would leave a block behind each
        // time it ends.
        SDL_TLSCleanup();
    }

private:
    static void callback(void *self, std::uint8_t *stream, int bytes)
    {
        auto *b = static_cast<SdlBackend *>(self);
        const TimePoint now = SteadyClock::now();
        if (!b->m_tidSet) {
            b->m_meter.setThread(gettid());
            b->m_tidSet = true;
        }
        b->m_engine->render(reinterpret_cast<std::int16_t *>(stream),
                            bytes / int(sizeof(std::int16_t) * MixEngine::Channels), now);
    }

    MixEngine *m_engine = nullptr;
    SDL_AudioDeviceID m_device = 0;
    bool m_init = false;
    bool m_tidSet = false;
};

} // namespace

std::vector<AudioDevice> listSdlDevices()
{
    std::vector<AudioDevice> devices;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return devices;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        if (const char *name = SDL_GetAudioDeviceName(i, 0))
            devices.push_back({name, name});
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return devices;
}

std::unique_ptr<AudioBackend> makeSdlBackend()
{
    return std::make_unique<SdlBackend>();
}

} // namespace sev
