// Synthesises the note sounds, the alert sound and the metronome's strokes
// and writes them as WAV files plus one C++ source that embeds them.
#include "Recipes.h"
#include "Strokes.h"
#include "WaveFile.h"
#include "music/NoteTable.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Writes dir/name and reports a failure on stderr; every caller stops at the first false, so
    // the files already written stay on disk.
    auto write = [&](const std::string &name, const std::string &bytes) {
        if (!soundgen::writeFile(dir + "/" + name, bytes)) {
            std::fprintf(stderr, "sevrinto_soundgen: cannot write %s/%s\n", dir.c_str(), name.c_str());
            return false;
        }
        return true;
    };
    // Turns the WAV bytes into the std::string that writeFile takes.
    auto text = [](const soundgen::Bytes &b) { return std::string(b.begin(), b.end()); };

    std::vector<soundgen::Bytes> notes;
    // Each note's file is named S<code>.wav, and notes keeps the bytes in table order for
    // embedSource.
    for (const sev::NoteInfo &n : sev::noteTable()) {
        notes.push_back(soundgen::waveFile(soundgen::noteSound(n.code, n.sounding_hz, n.samples)));
        if (!write("S" + std::to_string(n.code) + ".wav", text(notes.back())))
            return 1;
    }
    const soundgen::Bytes alert = soundgen::waveFile(soundgen::alertSound());
    if (!write("Alert.wav", text(alert)))
        return 1;
    // The metronome's strokes: düm, tek, ke.
    std::vector<soundgen::Bytes> strokes;
    const char *strokeNames[] = {"Dum", "Tek", "Ke"};
    // StrokeSound(i) and strokeNames both rely on the order Dum, Tek, Ke; strokes are written at
    // StrokeRate, not the note rate.
    for (int i = 0; i < soundgen::StrokeSoundCount; ++i) {
        strokes.push_back(soundgen::waveFileAt(soundgen::strokeSound(soundgen::StrokeSound(i)), soundgen::StrokeRate));
        if (!write(std::string(strokeNames[i]) + ".wav", text(strokes.back())))
            return 1;
    }
    // The embedded source is built last, from the same bytes as the WAV files, and its write
    // decides the exit code.
    return write("EmbeddedSounds.cpp", soundgen::embedSource(notes, alert, strokes)) ? 0 : 1;
}
