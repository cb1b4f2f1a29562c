#include "audio/SoundBank.h"
#include "audio/WindowedSinc.h"

#include "resources/sounds/EmbeddedSounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace sev {

namespace {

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
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

std::vector<std::int16_t> resampleToStereo(const WavData &wav, int rate)
{
    // Polyphase windowed sinc: 32 taps, Kaiser beta 7, cut-off at 0.9 of the
    // lower Nyquist frequency; each phase normalised to unit gain at DC.
    constexpr int Half = 16;
    const int in = wav.frames();
    if (in == 0 || rate <= 0)
        return {};
    const std::int64_t g = std::gcd(std::int64_t(rate), std::int64_t(wav.sampleRate));
    const std::int64_t p = rate / g, q = wav.sampleRate / g; // 640 / 147 for the note sounds
    const double cutoff = 0.9 * 0.5 * double(std::min(p, q)) / double(q); // cycles per input sample
    const int phases = int(std::min<std::int64_t>(p, 4096));
    std::vector<float> table(std::size_t(phases) * 2 * Half);
    for (int ph = 0; ph < phases; ++ph) {
        const double frac = double(ph) / phases;
        double sum = 0.0;
        float *row = &table[std::size_t(ph) * 2 * Half];
        for (int k = 0; k < 2 * Half; ++k) {
            const double t = double(k - Half + 1) - frac; // input tap minus output position
            const double tap = windowedSincTap(t, cutoff, Half);
            row[k] = float(tap);
            sum += tap;
        }
        for (int k = 0; k < 2 * Half; ++k)
            row[k] = float(row[k] / sum);
    }

    const std::int64_t out = (std::int64_t(in) * p + q - 1) / q;
    std::vector<std::int16_t> result(std::size_t(out) * 2);
    const int ch = wav.channels;
    // Each channel as floats with the filter's reach of zeros on both sides,
    // so the taps need no bounds checks (a tap outside the input adds zero,
    // as if it were skipped).
    std::vector<std::vector<float>> padded(std::size_t(ch), std::vector<float>(std::size_t(in) + 4 * Half, 0.0f));
    for (int i = 0; i < in; ++i)
        for (int c = 0; c < ch; ++c)
            padded[std::size_t(c)][std::size_t(i + 2 * Half)] = float(wav.samples[std::size_t(i * ch + c)]);
    // Several output frames at once: their sums are independent, so the
    // processor overlaps them, while each keeps its own order of taps.
    constexpr int Block = 8;
    for (int c = 0; c < ch; ++c) {
        const float *x = padded[std::size_t(c)].data() + Half + 1; // x[base + k]: input frame base + k - Half + 1
        for (std::int64_t o0 = 0; o0 < out; o0 += Block) {
            const int n = int(std::min<std::int64_t>(Block, out - o0));
            const float *rows[Block];
            const float *in0[Block];
            double acc[Block] = {};
            for (int j = 0; j < n; ++j) {
                const std::int64_t num = (o0 + j) * q;
                const std::int64_t base = num / p; // input frame at or before the output position
                rows[j] = &table[std::size_t(((num % p) * phases) / p) * 2 * Half];
                in0[j] = x + base;
            }
            for (int j = n; j < Block; ++j) {
                rows[j] = rows[0];
                in0[j] = in0[0];
            }
            for (int k = 0; k < 2 * Half; ++k)
                for (int j = 0; j < Block; ++j)
                    acc[j] += rows[j][k] * in0[j][k];
            for (int j = 0; j < n; ++j) {
                const auto v = std::int16_t(std::clamp(std::lround(acc[j]), -32768L, 32767L));
                result[std::size_t((o0 + j) * 2 + c)] = v;
                if (ch == 1)
                    result[std::size_t((o0 + j) * 2 + 1)] = v;
            }
        }
    }
    return result;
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
    for (int code = 0; code < NoteCount; ++code) {
        m_files[std::size_t(code)] = wrap(sounds::noteWave(code));
        m_frames[std::size_t(code)] = decode(m_files[std::size_t(code)]);
    }
    m_alertFile = wrap(sounds::alertWave());
    m_alertFrames = decode(m_alertFile);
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
