// Exports a 10,000-note list of about 50 minutes as WAV, FLAC and MIDI and
// prints how long each took and how many times faster than real time that
// is; "render" is the mixing engine alone. The list's pauses are spread like a played tune (80 ms to 520 ms).
// The same again with a tuning that moves every note (Uşşak two semitones
// down), and how long the sounds of a tuning take to make: what a change in
// the tuning dialog costs the thread that makes them before they are heard.
//   sevrinto_export_bench [notes] [folder]
#include "audio/OfflineRender.h"
#include "audio/SoundBank.h"
#include "music/Tune.h"
#include "audio/TunedSounds.h"
#include "document/MidiFile.h"
#include "document/NoteList.h"
#include "document/SoundFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>

using namespace sev;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int notes = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();

    std::mt19937 rng(13);
    std::uniform_int_distribution<int> pause(80, 520), code(0, NoteCount - 1);
    QList<QString> lines;
    for (int i = 0; i < notes; ++i)
        lines.append(codeText(code(rng)) + QLatin1Char('=') + QString::number(i ? pause(rng) : 0));
    NoteList list;
    list.assign(lines);
    const std::vector<TuneNote> tune = tuneOf(lines);
    const double tuneSeconds = tune.empty() ? 0.0 : tune.back().ms / 1000.0 + 2.5;

    using Clock = std::chrono::steady_clock;
    SoundBank::instance(); // decoded and resampled once, as at program start
    std::printf("notes %d, tune %.1f s (%.1f min), into %s\n", notes, tuneSeconds, tuneSeconds / 60,
                qPrintable(folder));
    // Wall-clock time is what a user waits (the files are on the disk when
    // the save returns); CPU time shows the work when other programs share
    // the cores.
    std::printf("%-7s %10s %10s %10s %10s %12s\n", "format", "seconds", "x real", "cpu s", "x by cpu", "bytes");
    const auto run = [&](const char *name, const QString &file, auto &&save) {
        const QString path = QDir(folder).filePath(file);
        const auto t0 = Clock::now();
        const std::clock_t c0 = std::clock();
        save(path);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
        std::printf("%-7s %10.3f %10.0f %10.3f %10.0f %12lld\n", name, s, tuneSeconds / s, cpu, tuneSeconds / cpu,
                    (long long)QFileInfo(path).size());
        std::fflush(stdout);
    };
    run("render", QStringLiteral("none"), [&](const QString &) {
        // The engine alone, into memory that is thrown away.
        OfflineRender render(SoundBank::instance(), tune);
        std::vector<std::int16_t> block(std::size_t(OfflineRender::BlockFrames * OfflineRender::Channels));
        while (render.next(block.data()) > 0) {
        }
    });
    run("WAV", QStringLiteral("bench.wav"), [&](const QString &p) { saveSoundFile(list, p, SoundFormat::Wav); });
    run("FLAC", QStringLiteral("bench.flac"), [&](const QString &p) { saveSoundFile(list, p, SoundFormat::Flac); });
    run("MIDI", QStringLiteral("bench.mid"), [&](const QString &p) { saveMidiFile(list, p); });

    Tuning low = ussakTuning();
    low.ahenk = -200.0;
    std::printf("tuned: Ussak, ahenk -2 semitones\n");
    run("WAV", QStringLiteral("tuned.wav"), [&](const QString &p) { saveSoundFile(list, p, SoundFormat::Wav, low); });
    run("MIDI", QStringLiteral("tuned.mid"), [&](const QString &p) { saveMidiFile(list, p, low); });

    // Making the sounds of a tuning, best and median of several runs.
    const auto timeMake = [&](const char *what, const Tuning &t, const TunedSounds *previous) {
        std::vector<double> ms;
        for (int i = 0; i < 9; ++i) {
            const auto t0 = Clock::now();
            const auto sounds = TunedSounds::make(SoundBank::instance(), t, previous);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-44s best %7.1f ms, median %7.1f ms\n", what, ms.front(), ms[ms.size() / 2]);
    };
    const auto equal = TunedSounds::make(SoundBank::instance(), Tuning{});
    timeMake("tuning sounds: one note moved (Ussak)", ussakTuning(), equal.get());
    timeMake("tuning sounds: every note moved (an ahenk)", low, equal.get());
    return 0;
}
