// PulseAudio's own client (libpulse), which also talks to pipewire-pulse.
// Unlike SDL it reports the stream's timing: at every write request the time
// until the next written frame is heard (the sink's latency plus what is
// queued), interpolated between the server's timing updates.
#include "audio/AudioBackend.h"
#include "base/RuntimeLibrary.h"

#include <pulse/pulseaudio.h>


#include <thread>
#include <unistd.h>

namespace sev {

namespace {

using namespace std::chrono;

// What a plain client needs here to play without gaps; a request for less is
// honoured (the user's latency setting).
constexpr int AutoLatencyMs = 10;
// Bounds each wait for the server. In open, each waitFor call gets its own two seconds, so open
// can wait up to twice that. In listPulseDevices, one deadline covers connecting and listing
// together.
constexpr auto ConnectTimeout = seconds(2);
// One interleaved frame of signed 16-bit samples. Byte counts from pulse are divided by this to
// give frames; with two channels, for example, a frame is 4 bytes.
constexpr std::size_t FrameBytes = sizeof(std::int16_t) * MixEngine::Channels;

// The calls the backend makes (named without their pa_ prefix), looked up
// once in the library opened at run time, on the output's thread when a
// device is first asked for: linked to the program, libpulse and the
// libraries behind it would be loaded before the window could show. Unusable
// (ok false) when it is not installed: then nothing opens through it, as
// when no server runs.
#define SEV_PULSE_CALLS(X) \
    X(context_connect) \
    X(context_disconnect) \
    X(context_get_sink_info_list) \
    X(context_get_state) \
    X(context_new) \
    X(context_new_with_proplist) \
    X(context_set_state_callback) \
    X(context_unref) \
    X(mainloop_free) \
    X(mainloop_get_api) \
    X(mainloop_iterate) \
    X(mainloop_new) \
    X(operation_get_state) \
    X(operation_unref) \
    X(proplist_free) \
    X(proplist_new) \
    X(proplist_sets) \
    X(stream_begin_write) \
    X(stream_connect_playback) \
    X(stream_disconnect) \
    X(stream_get_buffer_attr) \
    X(stream_get_latency) \
    X(stream_get_state) \
    X(stream_new) \
    X(stream_set_buffer_attr) \
    X(stream_set_state_callback) \
    X(stream_set_underflow_callback) \
    X(stream_set_write_callback) \
    X(stream_unref) \
    X(stream_write) \
    X(threaded_mainloop_free) \
    X(threaded_mainloop_get_api) \
    X(threaded_mainloop_lock) \
    X(threaded_mainloop_new) \
    X(threaded_mainloop_start) \
    X(threaded_mainloop_stop) \
    X(threaded_mainloop_unlock) \
    X(usec_to_bytes)

// Each name in SEV_PULSE_CALLS goes through these with the pa_ prefix: once to declare a member of
// PulseLibrary and once inside the lookup lambda of pa().
#define SEV_PULSE_MEMBER(f) SEV_RUNTIME_MEMBER(pa_, f)
#define SEV_PULSE_LOOKUP(f) SEV_RUNTIME_LOOKUP(pa_, f)
struct PulseLibrary {
    bool ok = false;
    SEV_PULSE_CALLS(SEV_PULSE_MEMBER)
};

// The table is built on the first call and then kept, since a function-local static is initialised
// only once even when several threads call this. The lambda returns an expression that starts with
// true and is continued by each lookup's expansion.
const PulseLibrary &pa()
{
    static const PulseLibrary library = openRuntimeLibrary<PulseLibrary>(
        "libpulse.so.0", [](void *handle, PulseLibrary &table) { return true SEV_PULSE_CALLS(SEV_PULSE_LOOKUP); });
    return library;
}

// Plays through a threaded mainloop whose own thread runs every callback (state, underflow,
// write). So open, grow and the waits lock the loop around each call made from outside it. open
// creates the loop, then the context, connects it, starts the loop and waits for the context; only
// after that does it create and connect the stream, wait for it, and read back the sizes granted.
class PulseBackend final : public AudioBackend {
public:
    ~PulseBackend() override { close(); }
    const char *name() const override { return "pulse"; }
    // tlength is the target amount queued on the server. After open it is the size the server
    // granted; after grow it is the size last asked for.
    int bufferFrames() const override { return int(m_attr.tlength / FrameBytes); }

    bool open(MixEngine &engine, const BackendConfig &config) override
    {
        // Returns before anything is allocated, so m_loop stays null and close does nothing.
        if (!pa().ok)
            return false;
        m_engine = &engine;
        m_loop = pa().threaded_mainloop_new();
        if (!m_loop)
            return false;
        pa_proplist *props = pa().proplist_new();
        pa().proplist_sets(props, PA_PROP_APPLICATION_NAME, "Sevrinto");
        pa().proplist_sets(props, PA_PROP_APPLICATION_ID, "sevrinto");
        pa().proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
        m_context = pa().context_new_with_proplist(pa().threaded_mainloop_get_api(m_loop), "Sevrinto", props);
        pa().proplist_free(props);
        if (!m_context)
            return fail();
        // Set before connecting so that a context which fails while connecting already reports the
        // output lost.
        pa().context_set_state_callback(m_context, &PulseBackend::contextState, this);
        // With NOAUTOSPAWN no server is started when none runs: the connect fails or the state
        // turns bad, and open returns false. The loop is not started yet, so no lock is needed up
        // to here.
        if (pa().context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return fail();
        // From here on, the loop's thread can run callbacks at any time.
        if (pa().threaded_mainloop_start(m_loop) < 0)
            return fail();
        // True only for READY within the timeout. A failed or terminated state, or the deadline
        // passing, makes fail close everything opened so far.
        if (!waitFor([this] {
                const pa_context_state_t s = pa().context_get_state(m_context);
                return s == PA_CONTEXT_READY ? 1 : !PA_CONTEXT_IS_GOOD(s) ? -1 : 0;
            }))
            return fail();

        // If, for example, Rate were 48000 with two channels, 10 ms would give a tlength of 480
        // frames (1920 bytes) and a minreq of a quarter of that, 480 bytes.
        const int ms = config.latencyMs > 0 ? config.latencyMs : AutoLatencyMs;
        const pa_sample_spec spec{PA_SAMPLE_S16LE, MixEngine::Rate, MixEngine::Channels};
        // Fields set to -1 are left for the server to choose; only tlength and minreq carry the
        // latency asked for.
        m_attr.maxlength = std::uint32_t(-1);
        m_attr.tlength = std::uint32_t(pa().usec_to_bytes(pa_usec_t(ms) * 1000, &spec));
        m_attr.prebuf = std::uint32_t(-1);
        m_attr.minreq = std::uint32_t(pa().usec_to_bytes(pa_usec_t(ms) * 1000 / 4, &spec));
        m_attr.fragsize = std::uint32_t(-1);

        pa().threaded_mainloop_lock(m_loop);
        m_stream = pa().stream_new(m_context, "Sevrinto", &spec, nullptr);
        bool ok = m_stream != nullptr;
        if (ok) {
            pa().stream_set_state_callback(m_stream, &PulseBackend::streamState, this);
            pa().stream_set_write_callback(m_stream, &PulseBackend::write, this);
            pa().stream_set_underflow_callback(m_stream, &PulseBackend::underflow, this);
            // ADJUST_LATENCY makes tlength stand for the whole latency including the device's.
            // INTERPOLATE_TIMING with AUTO_TIMING_UPDATE lets stream_get_latency in write answer
            // without a round trip. NOT_MONOTONIC lets the interpolated clock step back after an
            // update.
            const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                 PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_NOT_MONOTONIC);
            // An empty device name leaves the choice of sink to the server.
            ok = pa().stream_connect_playback(m_stream, config.device.empty() ? nullptr : config.device.c_str(),
                                            &m_attr, flags, nullptr, nullptr) >= 0;
        }
        pa().threaded_mainloop_unlock(m_loop);
        // If stream_new or the connect failed, the wait is skipped, because the short-circuit
        // never reads a null stream.
        if (!ok || !waitFor([this] {
                const pa_stream_state_t s = pa().stream_get_state(m_stream);
                return s == PA_STREAM_READY ? 1 : !PA_STREAM_IS_GOOD(s) ? -1 : 0;
            }))
            return fail();
        pa().threaded_mainloop_lock(m_loop);
        // The server may grant sizes other than those asked for, so m_attr takes what it reports.
        if (const pa_buffer_attr *a = pa().stream_get_buffer_attr(m_stream))
            m_attr = *a;
        pa().threaded_mainloop_unlock(m_loop);
        return true;
    }

    // Asks for three times the target and twice the minimum request, e.g. 1920 to 5760 bytes. The
    // request is sent without waiting for an answer, and its operation is released at once with no
    // callback. Returns false only when no stream is open.
    bool grow() override
    {
        if (!m_stream)
            return false;
        pa().threaded_mainloop_lock(m_loop);
        pa_buffer_attr attr = m_attr;
        attr.tlength *= 3;
        attr.minreq *= 2;
        // Returning prebuf to the server's choice lets it follow the new tlength instead of
        // keeping the value granted for the old one.
        attr.prebuf = std::uint32_t(-1);
        if (pa_operation *op = pa().stream_set_buffer_attr(m_stream, &attr, nullptr, nullptr))
            pa().operation_unref(op);
        m_attr = attr;
        pa().threaded_mainloop_unlock(m_loop);
        return true;
    }

    // The loop is stopped first, so no callback runs while the stream and context are released,
    // and the calls after it take no lock. Each part is checked, so this works after an open that
    // failed halfway. A second call returns at once because m_loop is null.
    void close() override
    {
        if (!m_loop)
            return;
        pa().threaded_mainloop_stop(m_loop);
        if (m_stream) {
            pa().stream_disconnect(m_stream);
            pa().stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa().context_disconnect(m_context);
            pa().context_unref(m_context);
            m_context = nullptr;
        }
        pa().threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }

private:
    bool fail()
    {
        close();
        return false;
    }

    // Polls a state under the loop's lock until it is good (1) or bad (-1).
    template <typename State>
    bool waitFor(State state)
    {
        // Polls every 2 ms. The lock is held only while reading the state, so the loop's thread
        // can keep moving it on between reads.
        const auto until = steady_clock::now() + ConnectTimeout;
        for (;;) {
            pa().threaded_mainloop_lock(m_loop);
            const int s = state();
            pa().threaded_mainloop_unlock(m_loop);
            if (s != 0)
                return s > 0;
            if (steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(milliseconds(2));
        }
    }

    // Runs on the loop's thread. Any state that is not good, whether failed or terminated, reports
    // the output lost.
    static void contextState(pa_context *c, void *self)
    {
        if (!PA_CONTEXT_IS_GOOD(pa().context_get_state(c)))
            static_cast<PulseBackend *>(self)->m_meter.lost();
    }
    static void streamState(pa_stream *s, void *self)
    {
        if (!PA_STREAM_IS_GOOD(pa().stream_get_state(s)))
            static_cast<PulseBackend *>(self)->m_meter.lost();
    }
    // The server ran out of queued data.
    static void underflow(pa_stream *, void *self)
    {
        static_cast<PulseBackend *>(self)->m_meter.underrun();
    }

    // The loop's thread: the server asks for `bytes` more.
    static void write(pa_stream *s, std::size_t bytes, void *self)
    {
        // The thread id is recorded once, on the first request, since every later request comes on
        // the same loop thread.
        auto *b = static_cast<PulseBackend *>(self);
        if (!b->m_tidSet) {
            b->m_meter.setThread(gettid());
            b->m_tidSet = true;
        }
        const std::int64_t now = steadyNs();
        pa_usec_t latency = 0;
        int negative = 0;
        std::int64_t leadNs = 0;
        // When the latency is not known yet, or comes out negative, the lead stays 0 and the
        // frames are timed as heard now.
        if (pa().stream_get_latency(s, &latency, &negative) == 0 && !negative)
            leadNs = std::int64_t(latency) * 1000;
        std::int64_t heard = now + leadNs;
        // begin_write may hand back less buffer than asked for, so the request is filled in
        // pieces. Bytes left over that make up less than a frame are not written.
        while (bytes >= FrameBytes) {
            void *data = nullptr;
            std::size_t n = bytes;
            if (pa().stream_begin_write(s, &data, &n) < 0 || !data)
                return;
            const int frames = int(n / FrameBytes);
            b->m_meter.buffer(now, heard);
            b->m_engine->render(static_cast<std::int16_t *>(data), frames,
                                TimePoint(duration_cast<Duration>(nanoseconds(heard))));
            pa().stream_write(s, data, std::size_t(frames) * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
            // Each piece moves the time forward by its length, e.g. 480 frames at 48000 Hz add
            // 10,000,000 ns. Multiplying before dividing keeps the nanoseconds exact.
            heard += std::int64_t(frames) * 1'000'000'000 / MixEngine::Rate;
            bytes -= std::size_t(frames) * FrameBytes;
        }
    }

    // Set in open and not owned. render is called on it from the loop's thread.
    MixEngine *m_engine = nullptr;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    // The buffer sizes: first those asked for, then those granted, then those asked for by grow.
    pa_buffer_attr m_attr{};
    bool m_tidSet = false;
};

} // namespace

// Uses its own plain mainloop, turned by hand on the caller's thread, so nothing here needs a
// lock. The result is empty when the library is missing, no server answers, the deadline passes or
// the listing does not finish; a partial list is never returned.
std::vector<AudioDevice> listPulseDevices()
{
    struct Listing {
        std::vector<AudioDevice> devices;
        bool done = false;
    } listing;
    if (!pa().ok)
        return {};
    pa_mainloop *loop = pa().mainloop_new();
    if (!loop)
        return {};
    pa_context *context = pa().context_new(pa().mainloop_get_api(loop), "Sevrinto");
    const auto until = steady_clock::now() + ConnectTimeout;
    bool ready = false;
    if (context && pa().context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (steady_clock::now() < until) {
            // Block set to 0: one pass without waiting, with a 1 ms sleep between passes.
            pa().mainloop_iterate(loop, 0, nullptr);
            const pa_context_state_t s = pa().context_get_state(context);
            if (s == PA_CONTEXT_READY) {
                ready = true;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(s))
                break;
            std::this_thread::sleep_for(milliseconds(1));
        }
    }
    if (ready) {
        // Has no captures, so it converts to the plain function pointer the call expects. Any
        // nonzero eol, including a negative one for an error, ends the listing.
        const auto sink = [](pa_context *, const pa_sink_info *info, int eol, void *self) {
            auto *l = static_cast<Listing *>(self);
            if (eol != 0) {
                l->done = true;
                return;
            }
            // A sink without a description shows its name instead.
            if (info && info->name)
                l->devices.push_back({info->name, info->description ? info->description : info->name});
        };
        if (pa_operation *op = pa().context_get_sink_info_list(context, sink, &listing)) {
            // Stops on the end of the list, on the deadline, or once the operation is no longer
            // running.
            while (!listing.done && steady_clock::now() < until &&
                   pa().operation_get_state(op) == PA_OPERATION_RUNNING) {
                pa().mainloop_iterate(loop, 0, nullptr);
                std::this_thread::sleep_for(milliseconds(1));
            }
            pa().operation_unref(op);
        }
    }
    // context is null when context_new failed; the loop is freed either way.
    if (context) {
        pa().context_disconnect(context);
        pa().context_unref(context);
    }
    pa().mainloop_free(loop);
    // done is false on every path that did not finish the listing.
    if (!listing.done)
        return {};
    return listing.devices;
}

// The backend comes back unopened, and libpulse is not touched until its open is called.
std::unique_ptr<AudioBackend> makePulseBackend()
{
    return std::make_unique<PulseBackend>();
}

} // namespace sev
