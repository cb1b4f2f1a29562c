#include "Session.h"

#include "base/IntText.h"
#include "document/NoteList.h"
#include "ui/MainWindow.h"
#include "ui/StatusLine.h"
#include "ui/ViewCommands.h"
#include "ui/PlaybackCommands.h"
#include "ui/DocumentCommands.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

namespace sevbench {

using namespace std::chrono;

const NoteKey Keys[13] = {{Qt::Key_A, "a", 0},  {Qt::Key_S, "s", 1},  {Qt::Key_D, "d", 2},  {Qt::Key_F, "f", 3},
                          {Qt::Key_G, "g", 4},  {Qt::Key_H, "h", 5},  {Qt::Key_J, "j", 6},  {Qt::Key_K, "k", 7},
                          {Qt::Key_L, "l", 8},  {Qt::Key_Q, "q", 10}, {Qt::Key_W, "w", 11}, {Qt::Key_E, "e", 12},
                          {Qt::Key_R, "r", 13}};

Tune makeTune(int presses)
{
    // Log-uniform gaps, so short and long ones are both well represented;
    // whole microseconds, as a player's gaps are not whole milliseconds.
    std::mt19937 rng(Seed);
    std::uniform_real_distribution<double> logGap(std::log(60.0), std::log(1500.0));
    std::uniform_int_distribution<int> key(0, int(std::size(Keys)) - 1);
    Tune t;
    for (int i = 0; i < presses; ++i) {
        int k = key(rng);
        while (i > 0 && k == t.keys.back())
            k = key(rng);
        t.keys.push_back(k);
        if (i + 1 < presses)
            t.gapsMs.push_back(std::round(std::exp(logGap(rng)) * 1000.0) / 1000.0);
    }
    return t;
}

Recording record(Rig &rig, const Tune &tune)
{
    sev::MainWindow &form = rig.form;
    const CpuClocks &cpu = rig.cpu;
    form.notes().clear();
    form.recountLabel();
    rig.audio.takeOnsets();
    rig.sink.take();
    const int n = int(tune.keys.size());
    // The events are made here: a key event's first construction sets up
    // the keyboard device, which belongs to the UI thread.
    struct Ev { TimePoint at; int press; QKeyEvent *event; };
    std::vector<Ev> evs;
    auto keyEvent = [&](int i, QEvent::Type type) {
        const NoteKey &k = Keys[tune.keys[std::size_t(i)]];
        return new QKeyEvent(type, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
    };
    TimePoint t = SteadyClock::now() + milliseconds(300);
    for (int i = 0; i < n; ++i) {
        evs.push_back({t, i, keyEvent(i, QEvent::KeyPress)});
        const double held = i + 1 < n ? std::min(40.0, tune.gapsMs[std::size_t(i)] / 2) : 40.0;
        evs.push_back({t + fromMs(held), i, keyEvent(i, QEvent::KeyRelease)});
        if (i + 1 < n)
            t += fromMs(tune.gapsMs[std::size_t(i)]);
    }
    std::stable_sort(evs.begin(), evs.end(), [](const Ev &a, const Ev &b) { return a.at < b.at; });
    const TimePoint last = t;

    Recording r;
    r.sent.resize(std::size_t(n));
    CpuSnap first, idleFrom, idleTo;
    // A loop of its own: quitting the application would close the window,
    // which asks first about the list the recording changed.
    QEventLoop wait;
    std::thread poster([&] {
        r.realtimeSender = makeRealtime();
        for (const Ev &e : evs) {
            sleepUntil(e.at);
            if (e.event->type() == QEvent::KeyRelease) {
                QCoreApplication::postEvent(&form, e.event);
                continue;
            }
            r.sent[std::size_t(e.press)] = SteadyClock::now();
            QCoreApplication::postEvent(&form, e.event);
            if (e.press == 0)
                first = cpu.snap();
        }
        // A stretch of pure waiting after the tune.
        sleepUntil(last + milliseconds(200));
        idleFrom = cpu.snap();
        sleepUntil(last + milliseconds(3200));
        idleTo = cpu.snap();
        QMetaObject::invokeMethod(form.ui().statusButton, "click", Qt::QueuedConnection);
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec();
    poster.join();
    r.cpuAll = cpuShare(first, idleTo);
    r.cpuIdle = cpuShare(idleFrom, idleTo);
    r.onsets = rig.audio.takeOnsets();
    r.asks = rig.sink.take();
    r.lines = form.notes().noteLines();
    return r;
}

int lineCode(const QString &line) { return sev::NoteLine(line).code(); }

Playback play(Rig &rig)
{
    sev::MainWindow &form = rig.form;
    sev::AudioOutput &audio = rig.audio;
    Playback p;
    audio.takeOnsets();
    rig.sink.take();
    const std::int64_t before = audio.framesRendered();
    FrameWatcher watcher(audio, true);
    CpuClocks cpu = rig.cpu;
    cpu.setWatcher(watcher.cpuClock());
    const CpuSnap a = cpu.snap();
    form.playback().play(); // starts it; the notes follow from the event loop
    {
        // Looks ten times a second whether it has ended: a small cost next
        // to what is measured.
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&form, &wait] {
            if (!form.player().playing())
                wait.quit();
        });
        poll.start(100);
        wait.exec();
    }
    const CpuSnap b = cpu.snap();
    p.cpu = cpuShare(a, b);
    QTest::qWait(400); // the last notes reach the file (the driver writes through a stdio buffer)
    watcher.stop();
    if (rig.streamFile.isEmpty()) {
        // Through a sound server: the output's own log, no stream to search.
        p.onsets = audio.takeOnsets();
        p.asks = rig.sink.take();
        return p;
    }
    p.framesPerSecond = watcher.framesPerSecond();
    p.driverGaps = watcher.gapsOver(5.0);
    p.longestGap = watcher.longestGap();
    p.bufferPeriods = watcher.bufferPeriods();
    p.realtimeWatcher = watcher.isRealtime();
    p.onsets = audio.takeOnsets();
    p.asks = rig.sink.take();

    const Stream stream = Stream::read(rig.streamFile, before - 48000, audio.framesRendered() + 48000);
    const QList<QString> lines = form.notes().noteLines();
    std::int64_t prev = -1;
    for (const QString &line : lines) {
        const int code = lineCode(line);
        const FoundOnset o = prev < 0 ? findNote(stream, code, before - 4800, before + 96000)
                                      : findNote(stream, code, prev + 48 * 40, prev + 48 * 1700);
        p.found.push_back(o);
        if (o.frame >= 0)
            prev = o.frame;
    }
    // The file holds some silence written before the output was started, so
    // its frames are the output's frames plus a constant.
    std::vector<std::int64_t> diffs;
    for (std::size_t i = 0; i < std::min(p.found.size(), p.onsets.size()); ++i)
        if (p.found[i].frame >= 0)
            diffs.push_back(p.found[i].frame - p.onsets[i].frame);
    if (!diffs.empty()) {
        std::nth_element(diffs.begin(), diffs.begin() + std::ptrdiff_t(diffs.size() / 2), diffs.end());
        p.fileOffset = diffs[diffs.size() / 2];
    }
    for (const FoundOnset &o : p.found)
        p.timeline.push_back(o.frame >= 0 ? watcher.timeOfFrame(o.frame - p.fileOffset) : std::nan(""));
    for (std::size_t i = 0; i < p.timeline.size(); ++i)
        p.gapAround.push_back(i ? watcher.longestGapBetween(p.timeline[i - 1] - 0.3, p.timeline[i]) : 0.0);
    return p;
}

} // namespace sevbench
