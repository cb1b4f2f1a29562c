// SDL2 audio: other platforms, and SDL's `dummy` and `disk` drivers that the
// tests use. SDL reports neither the device's delay nor its clock, so the
// engine places onsets on the callback times, with a fixed delay of one
// buffer plus margin for the callback's scheduling jitter.
//
// The library is opened when a device is first asked for, on the output's
// own thread: linked to the program, it and the thirty libraries behind it
// (X11, Wayland, DRM ...) would be loaded before the window could show.
#include "audio/AudioBackend.h"
#include "audio/AudioOutput.h"
#include "base/RuntimeLibrary.h"

#include <SDL.h>

#include <unistd.h>

namespace sev {

namespace {

// The few calls the backend makes, looked up once in the library opened at
// run time. Unusable (ok false) when it is not installed: then no device
// opens through SDL, as when its driver finds none.
#define SEV_SDL_CALLS(X) \
    X(SetHint) \
    X(InitSubSystem) \
    X(QuitSubSystem) \
    X(OpenAudioDevice) \
    X(PauseAudioDevice) \
    X(CloseAudioDevice) \
    X(GetAudioDeviceStatus) \
    X(GetNumAudioDevices) \
    X(GetAudioDeviceName) \
    X(TLSCleanup)

#define SEV_SDL_MEMBER(f) SEV_RUNTIME_MEMBER(SDL_, f)
#define SEV_SDL_LOOKUP(f) SEV_RUNTIME_LOOKUP(SDL_, f)
struct SdlLibrary {
    bool ok = false;
    SEV_SDL_CALLS(SEV_SDL_MEMBER)
};

const SdlLibrary &sdl()
{
    static const SdlLibrary library = openRuntimeLibrary<SdlLibrary>(
        "libSDL2-2.0.so.0", [](void *handle, SdlLibrary &table) { return true SEV_SDL_CALLS(SEV_SDL_LOOKUP); });
    return library;
}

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
        const SdlLibrary &api = sdl();
        if (!api.ok)
            return false;
        m_called = true;
        api.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        api.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Sevrinto");
        if (api.InitSubSystem(SDL_INIT_AUDIO) != 0)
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
        m_device = api.OpenAudioDevice(config.device.empty() ? nullptr : config.device.c_str(), 0, &want, &have, 0);
        if (m_device == 0) {
            close();
            return false;
        }
        api.PauseAudioDevice(m_device, 0);
        return true;
    }

    bool isLost() override { return m_device != 0 && sdl().GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED; }

    void close() override
    {
        if (!m_called)
            return; // SDL was never called from here: nothing to close or free
        const SdlLibrary &api = sdl();
        if (m_device != 0)
            api.CloseAudioDevice(m_device); // waits for the callback thread
        m_device = 0;
        if (m_init)
            api.QuitSubSystem(SDL_INIT_AUDIO);
        m_init = false;
        m_called = false;
        // SDL keeps an error text for every thread that calls it and frees
        // it only for the threads it started itself: the thread that opens
        // and closes devices is ours, and would leave a block behind each
        // time it ends.
        api.TLSCleanup();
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
    bool m_called = false;
    bool m_tidSet = false;
};

} // namespace

std::vector<AudioDevice> listSdlDevices()
{
    std::vector<AudioDevice> devices;
    const SdlLibrary &api = sdl();
    if (!api.ok || api.InitSubSystem(SDL_INIT_AUDIO) != 0)
        return devices;
    const int count = api.GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        if (const char *name = api.GetAudioDeviceName(i, 0))
            devices.push_back({name, name});
    }
    api.QuitSubSystem(SDL_INIT_AUDIO);
    return devices;
}

std::unique_ptr<AudioBackend> makeSdlBackend()
{
    return std::make_unique<SdlBackend>();
}

} // namespace sev
