// PipeWire's own client. The stream's process callback runs on PipeWire's
// real-time data thread, once per graph cycle (PW_STREAM_FLAG_RT_PROCESS),
// and pw().stream_get_time_n() tells when that cycle started and how long the
// next frame takes to reach the device: the time line the engine places
// notes on. The data thread gets real-time priority like any other audio
// thread of ours (the client library's own request needs a portal or RTKit
// set up for it, and is not always there).
#include "audio/AudioBackend.h"
#include "base/RuntimeLibrary.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>


#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace sev {

namespace {

using namespace std::chrono;

// The graph's quantum we ask for: 256 frames (5.3 ms) at 48 kHz. 128 played
// with holes of one quantum here whenever both cores were busy, 256 without;
// twice that after an underrun.
constexpr int AutoQuantum = 256;
// A server's largest quantum unless configured otherwise (clock.max-quantum);
// a longer latency asked for is made up by the output's constant delay.
constexpr int MaxQuantum = 2048;
constexpr auto ConnectTimeout = seconds(2);
constexpr int FrameBytes = int(sizeof(std::int16_t)) * MixEngine::Channels;

// The calls the backend makes (named without their pw_ prefix), looked up
// once in the library opened at run time, on the output's thread when a
// device is first asked for: linked to the program, libpipewire would be
// loaded before the window could show. Unusable (ok false) when it is not
// installed: then nothing opens through it, as when no server runs.
#define SEV_PIPEWIRE_CALLS(X) \
    X(context_connect) \
    X(context_destroy) \
    X(context_new) \
    X(core_disconnect) \
    X(init) \
    X(loop_destroy) \
    X(loop_new) \
    X(properties_new) \
    X(properties_set) \
    X(proxy_destroy) \
    X(stream_add_listener) \
    X(stream_connect) \
    X(stream_dequeue_buffer) \
    X(stream_destroy) \
    X(stream_get_time_n) \
    X(stream_new) \
    X(stream_queue_buffer) \
    X(stream_update_properties) \
    X(thread_loop_destroy) \
    X(thread_loop_get_loop) \
    X(thread_loop_lock) \
    X(thread_loop_new) \
    X(thread_loop_start) \
    X(thread_loop_stop) \
    X(thread_loop_unlock)

#define SEV_PIPEWIRE_MEMBER(f) SEV_RUNTIME_MEMBER(pw_, f)
#define SEV_PIPEWIRE_LOOKUP(f) SEV_RUNTIME_LOOKUP(pw_, f)
struct PipeWireLibrary {
    bool ok = false;
    SEV_PIPEWIRE_CALLS(SEV_PIPEWIRE_MEMBER)
};

const PipeWireLibrary &pw()
{
    static const PipeWireLibrary library = openRuntimeLibrary<PipeWireLibrary>(
        "libpipewire-0.3.so.0", [](void *handle, PipeWireLibrary &table) { return true SEV_PIPEWIRE_CALLS(SEV_PIPEWIRE_LOOKUP); });
    return library;
}

// False when the library is not there.
bool initOnce()
{
    if (!pw().ok)
        return false;
    static std::once_flag once;
    std::call_once(once, [] { pw().init(nullptr, nullptr); });
    return true;
}

std::string latencyText(int frames)
{
    return std::to_string(frames) + "/" + std::to_string(MixEngine::Rate);
}

// The sinks the server knows, read from its registry on a loop of our own:
// every global is announced before the answer to a sync that follows the
// registry's creation.
struct SinkListing {
    std::vector<AudioDevice> devices;
    int syncSeq = -1;
    bool done = false;
    bool failed = false;

    static void global(void *self, std::uint32_t, std::uint32_t, const char *type, std::uint32_t,
                       const spa_dict *props)
    {
        if (!props || std::string_view(type) != PW_TYPE_INTERFACE_Node)
            return;
        const char *mediaClass = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
        const char *name = spa_dict_lookup(props, PW_KEY_NODE_NAME);
        if (!mediaClass || !name || std::string_view(mediaClass) != "Audio/Sink")
            return;
        const char *description = spa_dict_lookup(props, PW_KEY_NODE_DESCRIPTION);
        if (!description)
            description = spa_dict_lookup(props, PW_KEY_NODE_NICK);
        static_cast<SinkListing *>(self)->devices.push_back({name, description ? description : name});
    }
    static void coreDone(void *self, std::uint32_t id, int seq)
    {
        auto *l = static_cast<SinkListing *>(self);
        if (id == PW_ID_CORE && seq == l->syncSeq)
            l->done = true;
    }
    static void coreError(void *self, std::uint32_t id, int, int, const char *)
    {
        if (id == PW_ID_CORE)
            static_cast<SinkListing *>(self)->failed = true;
    }
};

bool hasSink(const std::string &name)
{
    for (const AudioDevice &d : listPipeWireDevices()) {
        if (d.name == name)
            return true;
    }
    return false;
}

class PipeWireBackend final : public AudioBackend {
public:
    PipeWireBackend()
    {
        m_coreEvents.version = PW_VERSION_CORE_EVENTS;
        m_coreEvents.error = &PipeWireBackend::coreError;
        m_streamEvents.version = PW_VERSION_STREAM_EVENTS;
        m_streamEvents.state_changed = &PipeWireBackend::streamState;
        m_streamEvents.process = &PipeWireBackend::process;
    }
    ~PipeWireBackend() override { close(); }
    const char *name() const override { return "pipewire"; }
    int bufferFrames() const override { return m_quantum.load(std::memory_order_relaxed); }

    bool open(MixEngine &engine, const BackendConfig &config) override
    {
        if (!initOnce())
            return false;
        m_engine = &engine;
        // A sink that is not there would be replaced by the default without
        // a word; the output falls back to the default itself and says so.
        if (!config.device.empty() && !hasSink(config.device))
            return false;
        const int quantum =
            config.latencyMs > 0 ? std::min(MaxQuantum, config.latencyMs * MixEngine::Rate / 1000) : AutoQuantum;
        m_quantum.store(quantum, std::memory_order_relaxed);

        m_loop = pw().thread_loop_new("sevrinto-pw", nullptr);
        if (!m_loop)
            return false;
        m_context = pw().context_new(pw().thread_loop_get_loop(m_loop), nullptr, 0);
        if (!m_context)
            return fail();
        if (pw().thread_loop_start(m_loop) < 0)
            return fail();
        pw().thread_loop_lock(m_loop);
        // Fails at once when no server listens on the runtime folder's socket.
        m_core = pw().context_connect(m_context, nullptr, 0);
        bool ok = m_core != nullptr;
        if (ok) {
            pw_core_add_listener(m_core, &m_coreListener, &m_coreEvents, this);
            pw_properties *props = pw().properties_new(
                PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE, "Music",
                PW_KEY_APP_NAME, "Sevrinto", PW_KEY_NODE_NAME, "sevrinto", PW_KEY_NODE_LATENCY,
                latencyText(quantum).c_str(), nullptr);
            if (!config.device.empty())
                pw().properties_set(props, PW_KEY_TARGET_OBJECT, config.device.c_str());
            m_stream = pw().stream_new(m_core, "Sevrinto", props);
            ok = m_stream != nullptr;
        }
        if (ok) {
            pw().stream_add_listener(m_stream, &m_streamListener, &m_streamEvents, this);
            std::uint8_t podBuffer[1024];
            spa_pod_builder builder = SPA_POD_BUILDER_INIT(podBuffer, sizeof podBuffer);
            spa_audio_info_raw info{};
            info.format = SPA_AUDIO_FORMAT_S16;
            info.rate = MixEngine::Rate;
            info.channels = MixEngine::Channels;
            info.position[0] = SPA_AUDIO_CHANNEL_FL;
            info.position[1] = SPA_AUDIO_CHANNEL_FR;
            const spa_pod *params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
            const auto flags = pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                               PW_STREAM_FLAG_RT_PROCESS);
            ok = pw().stream_connect(m_stream, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) >= 0;
        }
        pw().thread_loop_unlock(m_loop);
        if (!ok)
            return fail();
        // Connected to a sink once it asks for frames; a server without any
        // sink never does, which counts as no device.
        const auto until = steady_clock::now() + ConnectTimeout;
        while (m_cycles.load(std::memory_order_acquire) < 4) {
            if (m_meter.isLost() || steady_clock::now() > until)
                return fail();
            std::this_thread::sleep_for(milliseconds(2));
        }
        return true;
    }

    bool grow() override
    {
        if (!m_stream)
            return false;
        const int quantum = std::min(MaxQuantum, m_quantum.load(std::memory_order_relaxed) * 2);
        pw().thread_loop_lock(m_loop);
        const std::string text = latencyText(quantum);
        spa_dict_item item = SPA_DICT_ITEM_INIT(PW_KEY_NODE_LATENCY, text.c_str());
        spa_dict dict = SPA_DICT_INIT(&item, 1);
        pw().stream_update_properties(m_stream, &dict);
        pw().thread_loop_unlock(m_loop);
        m_quantum.store(quantum, std::memory_order_relaxed);
        return true;
    }

    void close() override
    {
        if (!m_loop)
            return;
        pw().thread_loop_lock(m_loop);
        if (m_stream) {
            pw().stream_destroy(m_stream);
            m_stream = nullptr;
        }
        if (m_core) {
            pw().core_disconnect(m_core);
            m_core = nullptr;
        }
        pw().thread_loop_unlock(m_loop);
        pw().thread_loop_stop(m_loop);
        if (m_context) {
            pw().context_destroy(m_context);
            m_context = nullptr;
        }
        pw().thread_loop_destroy(m_loop);
        m_loop = nullptr;
    }

private:
    bool fail()
    {
        close();
        return false;
    }

    static void coreError(void *self, std::uint32_t id, int, int res, const char *)
    {
        // The connection to the server is gone (it quit or was restarted).
        if (id == PW_ID_CORE && res == -EPIPE)
            static_cast<PipeWireBackend *>(self)->m_meter.lost();
    }
    static void streamState(void *self, pw_stream_state, pw_stream_state state, const char *)
    {
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED)
            static_cast<PipeWireBackend *>(self)->m_meter.lost();
    }

    // PipeWire's data thread, once per graph cycle.
    static void process(void *self)
    {
        auto *b = static_cast<PipeWireBackend *>(self);
        pw_buffer *buffer = pw().stream_dequeue_buffer(b->m_stream);
        if (!buffer)
            return;
        spa_data &d = buffer->buffer->datas[0];
        if (!d.data) {
            pw().stream_queue_buffer(b->m_stream, buffer);
            return;
        }
        if (!b->m_tidSet) {
            b->m_meter.setThread(gettid());
            b->m_tidSet = true;
        }
        int frames = int(d.maxsize / FrameBytes);
        if (buffer->requested > 0 && std::uint64_t(frames) > buffer->requested)
            frames = int(buffer->requested);

        const std::int64_t now = steadyNs();
        pw_time t{};
        std::int64_t heard = now;
        if (pw().stream_get_time_n(b->m_stream, &t, sizeof t) == 0 && t.rate.denom > 0 && t.now > 0) {
            // The cycle's start plus the delay to the device, plus what still
            // waits in our queue and the resampler.
            heard = t.now + t.delay * 1'000'000'000 * t.rate.num / t.rate.denom +
                    std::int64_t(t.queued / FrameBytes + t.buffered) * 1'000'000'000 / MixEngine::Rate;
            // The device moved on by more than a cycle since the last one: a
            // cycle went by without our frames (an underrun).
            if (b->m_lastTicks != 0 && t.ticks > b->m_lastTicks + std::uint64_t(b->m_lastFrames) * 3 / 2)
                b->m_meter.underrun();
            b->m_lastTicks = t.ticks;
            b->m_lastFrames = frames;
        }
        b->m_meter.buffer(now, heard);
        b->m_engine->render(static_cast<std::int16_t *>(d.data), frames,
                            TimePoint(duration_cast<Duration>(nanoseconds(heard))));
        d.chunk->offset = 0;
        d.chunk->stride = FrameBytes;
        d.chunk->size = std::uint32_t(frames * FrameBytes);
        pw().stream_queue_buffer(b->m_stream, buffer);
        b->m_cycles.fetch_add(1, std::memory_order_release);

    }

    MixEngine *m_engine = nullptr;
    pw_thread_loop *m_loop = nullptr;
    pw_context *m_context = nullptr;
    pw_core *m_core = nullptr;
    pw_stream *m_stream = nullptr;
    spa_hook m_coreListener{};
    spa_hook m_streamListener{};
    pw_core_events m_coreEvents{};
    pw_stream_events m_streamEvents{};
    std::atomic<int> m_quantum{AutoQuantum};
    std::atomic<int> m_cycles{0};
    // Data thread only.
    bool m_tidSet = false;
    std::uint64_t m_lastTicks = 0;
    int m_lastFrames = 0;
};

} // namespace

std::vector<AudioDevice> listPipeWireDevices()
{
    if (!initOnce())
        return {};
    SinkListing listing;
    pw_loop *loop = pw().loop_new(nullptr);
    if (!loop)
        return {};
    pw_context *context = pw().context_new(loop, nullptr, 0);
    pw_core *core = context ? pw().context_connect(context, nullptr, 0) : nullptr;
    if (core) {
        pw_registry *registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
        spa_hook registryListener{}, coreListener{};
        pw_registry_events registryEvents{};
        registryEvents.version = PW_VERSION_REGISTRY_EVENTS;
        registryEvents.global = &SinkListing::global;
        pw_core_events coreEvents{};
        coreEvents.version = PW_VERSION_CORE_EVENTS;
        coreEvents.done = &SinkListing::coreDone;
        coreEvents.error = &SinkListing::coreError;
        pw_registry_add_listener(registry, &registryListener, &registryEvents, &listing);
        pw_core_add_listener(core, &coreListener, &coreEvents, &listing);
        listing.syncSeq = pw_core_sync(core, PW_ID_CORE, 0);
        const auto until = steady_clock::now() + ConnectTimeout;
        pw_loop_enter(loop);
        while (!listing.done && !listing.failed && steady_clock::now() < until)
            pw_loop_iterate(loop, 50);
        pw_loop_leave(loop);
        spa_hook_remove(&registryListener);
        spa_hook_remove(&coreListener);
        pw().proxy_destroy(reinterpret_cast<pw_proxy *>(registry));
        pw().core_disconnect(core);
    }
    if (context)
        pw().context_destroy(context);
    pw().loop_destroy(loop);
    if (!listing.done)
        return {};
    return listing.devices;
}

std::unique_ptr<AudioBackend> makePipeWireBackend()
{
    return std::make_unique<PipeWireBackend>();
}

} // namespace sev
