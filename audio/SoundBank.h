#pragma once
// The program's note sounds (and the metronome's strokes): the embedded
// RIFF/WAVE files by note code, and
// the same sounds decoded and resampled once to the output format, ready for
// the audio callback to copy without any work.
#include "audio/AudioFormat.h"
#include "music/NoteTable.h"
#include "music/Usul.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sev {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
    int frames() const { return channels ? int(samples.size()) / channels : 0; }
};

// Reads a RIFF/WAVE file of 16-bit PCM (any rate, 1 or 2 channels); other
// chunks are skipped. Nothing when the bytes are not such a file.
std::optional<WavData> parseWav(const QByteArray &bytes);

// Windowed-sinc resampling to `rate`, stereo, interleaved; the whole sound,
// tail included (output length is the input's duration rounded up).
std::vector<std::int16_t> resampleToStereo(const WavData &wav, int rate);

class SoundBank {
public:
    static constexpr int OutputRate = SampleRate;
    static constexpr int OutputChannels = 2;

    // Built on first use (decoding and resampling take a few tens of ms);
    // immutable afterwards, so any thread may read it.
    static const SoundBank &instance();

    // The complete file of the note's sound; an empty array for a code that
    // has no sound (there is no such resource).
    const QByteArray &wavFile(int code) const;
    // The alert sound's file, played for a code that has no sound.
    const QByteArray &alertWavFile() const { return m_alertFile; }

    // Output-format frames (48 kHz stereo S16 interleaved) of the note; the
    // alert sound's for a code that has no sound.
    const std::vector<std::int16_t> &frames(int code) const;
    const std::vector<std::int16_t> &alertFrames() const { return m_alertFrames; }

    // The metronome's strokes: their files and their output-format frames.
    const QByteArray &strokeWavFile(Stroke s) const { return m_strokeFiles[std::size_t(s)]; }
    const std::vector<std::int16_t> &strokeFrames(Stroke s) const { return m_strokeFrames[std::size_t(s)]; }

private:
    SoundBank();
    std::array<QByteArray, NoteCount> m_files;
    QByteArray m_alertFile;
    std::array<std::vector<std::int16_t>, NoteCount> m_frames;
    std::vector<std::int16_t> m_alertFrames;
    std::array<QByteArray, StrokeKinds> m_strokeFiles;
    std::array<std::vector<std::int16_t>, StrokeKinds> m_strokeFrames;
};

} // namespace sev
