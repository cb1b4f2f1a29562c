/*
 * Holds the program's embedded note, alert and stroke sounds both as their WAV files and as
 * interleaved stereo 16-bit frames at OutputRate. A single bank is built on the first call to
 * instance. Each embedded blob is wrapped without a copy, parsed by parseWav and converted by
 * resampleToStereo. A file that does not parse leaves its sound's frames empty. Codes that are not
 * note codes get an empty file, or the alert frames.
 */
#include "audio/SoundBank.h"
#include "audio/Resampler.h"

#include "resources/sounds/EmbeddedSounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace sev {

namespace {

// Each byte is read as unsigned so that values of 0x80 and above are not sign-extended; RIFF
// stores numbers little-endian.
std::uint32_t le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}
std::uint16_t le16(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return std::uint16_t(u[0] | u[1] << 8);
}

QByteArray wrap(sounds::Blob b)
{
    // The data lives for the whole program: no copy.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(b.data), qsizetype(b.size));
}

} // namespace

// Walks the chunks after the 12-byte header and returns at the first data chunk. Only 16-bit PCM
// (format tag 1) with one or two channels and a positive rate is accepted, and fmt must come
// before data. An odd data size drops its last byte.
std::optional<WavData> parseWav(const QByteArray &bytes)
{
    const char *d = bytes.constData();
    const qsizetype n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavData wav;
    int bits = 0;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= n) {
        const char *chunk = d + pos;
        const qsizetype size = qsizetype(le32(chunk + 4));
        const qsizetype body = pos + 8;
        // Compared against the bytes left, so a chunk can never reach past the end and pos + size
        // cannot overflow.
        if (size > n - body)
            return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || le16(chunk + 8) != 1)
                return std::nullopt;
            wav.channels = le16(chunk + 10);
            wav.sampleRate = int(le32(chunk + 12));
            bits = le16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || bits != 16 || wav.channels < 1 || wav.channels > 2 || wav.sampleRate <= 0)
                return std::nullopt;
            wav.samples.resize(std::size_t(size / 2));
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = std::int16_t(le16(chunk + 8 + 2 * i));
            return wav;
        }
        // Chunks are padded to an even length; for example, a 5-byte chunk at 12 puts the next one
        // at 12 + 8 + 5 + 1 = 26.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

// For example, 44100 Hz to 48000 Hz gives g = 300, p = 160 and q = 147, a cut-off of 0.45, and
// 1000 input frames make 1089 output frames, rounded up. Output frame 5 reads at 735 / 160: base
// 4, fraction 95/160.
std::vector<std::int16_t> resampleToStereo(const WavData &wav, int rate)
{
    // Cut-off at 0.9 of the lower Nyquist frequency. Output frame o sits at
    // o * q / p input frames, worked out exactly in whole numbers.
    const int in = wav.frames();
    if (in == 0 || rate <= 0)
        return {};
    const std::int64_t g = std::gcd(std::int64_t(rate), std::int64_t(wav.sampleRate));
    const std::int64_t p = rate / g, q = wav.sampleRate / g; // 640 / 147 for the note sounds
    // When p is below q, which means lowering the rate, the cut-off shrinks by p/q to stay under
    // the new Nyquist frequency.
    const double cutoff = 0.9 * 0.5 * double(std::min(p, q)) / double(q); // cycles per input sample
    const std::int64_t out = (std::int64_t(in) * p + q - 1) / q;
    // Every output frame falls on one of p positions between two input
    // frames: tabled at each of them, no position is read between two rows.
    const int phases = int(std::min<std::int64_t>(p, 4096));
    return resampleToStereo(wav, out, resamplingFilter(cutoff, phases), [p, q](std::int64_t o) {
        const std::int64_t num = o * q;
        return InputPosition{num / p, double(num % p) / double(p)};
    });
}

const SoundBank &SoundBank::instance()
{
    static const SoundBank bank;
    return bank;
}

SoundBank::SoundBank()
{
    auto decode = [](const QByteArray &file) {
        const std::optional<WavData> wav = parseWav(file);
        return wav ? resampleToStereo(*wav, OutputRate) : std::vector<std::int16_t>{};
    };
    // The files are kept so that wavFile can hand out the original bytes.
    for (int code = 0; code < NoteCount; ++code) {
        m_files[std::size_t(code)] = wrap(sounds::noteWave(code));
        m_frames[std::size_t(code)] = decode(m_files[std::size_t(code)]);
    }
    m_alertFile = wrap(sounds::alertWave());
    m_alertFrames = decode(m_alertFile);
    for (int i = 0; i < StrokeKinds; ++i) {
        m_strokeFiles[std::size_t(i)] = wrap(sounds::strokeWave(i));
        m_strokeFrames[std::size_t(i)] = decode(m_strokeFiles[std::size_t(i)]);
    }
}

const QByteArray &SoundBank::wavFile(int code) const
{
    static const QByteArray none;
    return isNoteCode(code) ? m_files[std::size_t(code)] : none;
}

const std::vector<std::int16_t> &SoundBank::frames(int code) const
{
    return isNoteCode(code) ? m_frames[std::size_t(code)] : m_alertFrames;
}

} // namespace sev
