// Key-to-sound latency of the whole program: QTest key events into the main
// window, the note's onset taken from the audio output's onset log.
//
// Three figures per press:
//  - dispatch:  key event sent -> the key dispatcher's cause time stamp
//  - estimated: key event sent -> the output's steady-clock estimate of the
//               onset's first sample (its own frame clock)
//  - observed:  key event sent -> that frame's time by the callback times seen
//               from outside (buffer production, median over +-100 ms), which
//               does not rely on the output's clock estimate
#include "audio/AudioOutput.h"
#include "app/Program.h"
#include "document/NoteList.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

using namespace std::chrono;

namespace {

struct Tick { sev::TimePoint t; std::int64_t frames; };

double ms(sev::Duration d) { return duration<double, std::milli>(d).count(); }

void report(const char *name, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    auto pct = [&](double p) { return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))]; };
    std::printf("%-10s min %6.3f  median %6.3f  p99 %6.3f  max %7.3f  jitter(p99-p1) %6.3f ms\n", name, v.front(),
                pct(0.5), pct(0.99), v.back(), pct(0.99) - pct(0.01));
}

void setIfUnset(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

} // namespace

int main(int argc, char **argv)
{
    setIfUnset("QT_QPA_PLATFORM", "offscreen");
    setIfUnset("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir scratch; // never the user's own settings or key file
    qputenv("HOME", scratch.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (scratch.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (scratch.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_STATE_HOME", (scratch.path() + QStringLiteral("/state")).toUtf8());
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(20, std::atoi(argv[1])) : 240;
    // --record: every press is recorded as well (and goes to the recovery
    // journal, kept in the scratch folder's state folder).
    const bool record = argc > 2 && QByteArray(argv[2]) == "--record";

    sev::AudioOutput audio;
    if (!audio.isOpen()) {
        std::fprintf(stderr, "no audio device could be opened (SDL_AUDIODRIVER=%s)\n",
                     qgetenv("SDL_AUDIODRIVER").constData());
        return 1;
    }
    sev::Program::Options options;
    options.sound = &audio;
    options.keyFilePath = scratch.filePath(QStringLiteral("Tuslar.ini"));
    sev::Program program(options);
    sev::MainWindow &form = program.form();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "warning: the window was not exposed\n");
    form.activateWindow();
    if (record)
        form.ui().autoRecord->setChecked(true);

    std::vector<Tick> ticks;
    ticks.reserve(std::size_t(presses) * 40 + 100000);
    std::atomic<bool> stop{false};
    std::thread watcher([&] {
        std::int64_t last = 0;
        while (!stop.load()) {
            const std::int64_t n = audio.framesRendered();
            const sev::TimePoint t = sev::SteadyClock::now();
            if (n != last && ticks.size() < ticks.capacity()) {
                ticks.push_back({t, n});
                last = n;
            }
            std::this_thread::sleep_for(microseconds(20));
        }
    });
    QTest::qWait(600); // the output's frame clock locks onto the device
    audio.takeOnsets();

    // The default note keys (codes 0..8 on the home row, 10..13 above).
    const Qt::Key keys[] = {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G, Qt::Key_H, Qt::Key_J,
                            Qt::Key_K, Qt::Key_L, Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R};
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> gap(10, 30);
    std::vector<sev::TimePoint> sent;
    for (int i = 0; i < presses; ++i) {
        QTest::qWait(gap(rng));
        sent.push_back(sev::SteadyClock::now());
        QTest::keyClick(&form, keys[i % std::size(keys)]);
    }
    QTest::qWait(100);
    const std::vector<sev::OnsetRecord> onsets = audio.takeOnsets();
    stop = true;
    watcher.join();

    if (onsets.size() != sent.size()) {
        std::fprintf(stderr, "%d presses but %zu onsets: the keys did not all reach the notes\n", presses,
                     onsets.size());
        return 1;
    }
    // The device's frame clock from outside: rate over the run, phase as the
    // median near each onset.
    auto sec = [&](sev::TimePoint t) { return duration<double>(t - ticks.front().t).count(); };
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Tick &t : ticks) {
        sx += double(t.frames); sy += sec(t.t); sxx += double(t.frames) * double(t.frames); sxy += double(t.frames) * sec(t.t);
    }
    const double n = double(ticks.size());
    const double perFrame = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    auto frameTime = [&](std::int64_t frame) {
        std::vector<double> phase;
        for (const Tick &t : ticks)
            if (std::llabs(t.frames - frame) < 4800)
                phase.push_back(sec(t.t) - double(t.frames - sev::AudioOutput::SdlBufferFrames - frame) * perFrame);
        std::nth_element(phase.begin(), phase.begin() + std::ptrdiff_t(phase.size() / 2), phase.end());
        return phase[phase.size() / 2];
    };

    std::vector<double> dispatch, estimated, observed;
    int late = 0;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        dispatch.push_back(ms(onsets[i].cause - sent[i]));
        estimated.push_back(ms(onsets[i].onset - sent[i]));
        observed.push_back(1000.0 * (frameTime(onsets[i].frame) - sec(sent[i])));
        late += onsets[i].late;
    }
    if (record)
        std::printf("recording: %lld notes in the list\n", static_cast<long long>(form.notes().count()));
    std::printf("%d key presses, driver %s, output delay %.1f ms, buffer %d frames, late onsets %d\n", presses,
                qgetenv("SDL_AUDIODRIVER").constData(), ms(audio.outputDelay()), sev::AudioOutput::SdlBufferFrames,
                late);
    report("dispatch", dispatch);
    report("estimated", estimated);
    report("observed", observed);
    std::fflush(stdout);
    return 0;
}
