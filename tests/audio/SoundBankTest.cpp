// Reading WAV files and the one-time resampling to the output format.
#include "audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sev;

namespace {

// Writes the low byte first, as RIFF fields are little-endian; a negative sample such as -1000
// goes out as its two's-complement bytes 0x18 then 0xFC.
void put16(QByteArray &b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void put32(QByteArray &b, std::uint32_t v) { put16(b, int(v & 0xFFFF)); put16(b, int(v >> 16)); }

// The defaults describe mono 16-bit PCM at 11025 Hz with an 18-byte fmt chunk; each case below
// changes one field.
struct WavSpec {
    int formatTag = 1;
    int channels = 1;
    int rate = 11025;
    int bits = 16;
    int fmtSize = 18;
    bool listChunkFirst = false;
    bool truncateData = false;
};

QByteArray makeWav(const WavSpec &s, const std::vector<std::int16_t> &samples)
{
    QByteArray chunks;
    if (s.listChunkFirst) {
        chunks.append("LIST");
        // A 5-byte chunk plus one pad byte, so the reader must round odd chunk sizes up to reach
        // fmt.
        put32(chunks, 5);
        chunks.append("INFOx").append('\0'); // odd size, padded
    }
    chunks.append("fmt ");
    put32(chunks, std::uint32_t(s.fmtSize));
    put16(chunks, s.formatTag);
    put16(chunks, s.channels);
    put32(chunks, std::uint32_t(s.rate));
    // Byte rate and block align follow from the other fields: 11025 * 1 * 16 / 8 = 22050 bytes per
    // second, 2 bytes per frame.
    put32(chunks, std::uint32_t(s.rate * s.channels * s.bits / 8));
    put16(chunks, s.channels * s.bits / 8);
    put16(chunks, s.bits);
    // Zero words fill the bytes past the standard 16: one word for 18, none for 16.
    for (int i = 16; i < s.fmtSize; i += 2)
        put16(chunks, 0);
    chunks.append("data");
    // With truncateData the data chunk claims 100 bytes that the file does not hold.
    put32(chunks, std::uint32_t(samples.size() * 2 + (s.truncateData ? 100 : 0)));
    for (std::int16_t v : samples)
        put16(chunks, v);
    QByteArray file("RIFF");
    // The RIFF size counts "WAVE" and the chunks but not the 8-byte RIFF header itself.
    put32(file, std::uint32_t(4 + chunks.size()));
    return file + "WAVE" + chunks;
}

} // namespace

TEST(SoundBank, ParsesPcmFilesAndRefusesOthers)
{
    // Both 16-bit extremes are included so a sign or byte-order slip shows; in the stereo case the
    // six values read back as three frames.
    const std::vector<std::int16_t> s{0, 1000, -1000, 32767, -32768, 5};
    struct Case { const char *what; WavSpec spec; bool ok; };
    const Case cases[] = {
        {"the note-sound layout", {}, true},
        {"16-byte fmt chunk", {.fmtSize = 16}, true},
        {"other chunk before fmt", {.listChunkFirst = true}, true},
        {"stereo", {.channels = 2}, true},
        {"not PCM", {.formatTag = 3}, false},
        {"8 bits", {.bits = 8}, false},
        {"data chunk longer than the file", {.truncateData = true}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // In the 8-bit case the samples are still written as 16-bit values, so refusal has to come
        // from the header's bit depth.
        const auto wav = parseWav(makeWav(c.spec, s));
        ASSERT_EQ(wav.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(wav->samples, s);
            EXPECT_EQ(wav->channels, c.spec.channels);
            EXPECT_EQ(wav->sampleRate, c.spec.rate);
        }
    }
    EXPECT_FALSE(parseWav(QByteArray()).has_value());
    EXPECT_FALSE(parseWav(QByteArray("RIFF\0\0\0\0WAVX", 12)).has_value());
}

TEST(SoundBank, ResamplingKeepsPitchLevelAndTheWholeLength)
{
    // One second of a 1 kHz tone at the note sounds' rate.
    WavData in{11025, 1, {}};
    for (int i = 0; i < 11025; ++i)
        in.samples.push_back(std::int16_t(std::lround(10000.0 * std::sin(2.0 * M_PI * 1000.0 * i / 11025.0))));
    const std::vector<std::int16_t> out = resampleToStereo(in, 48000);
    ASSERT_EQ(out.size(), std::size_t(2 * 48000));
    double err = 0.0;
    int n = 0;
    for (int o = 4800; o < 43200; ++o) { // away from the ends, where the tone starts and stops
        const double ideal = 10000.0 * std::sin(2.0 * M_PI * 1000.0 * o / 48000.0);
        EXPECT_EQ(out[std::size_t(2 * o)], out[std::size_t(2 * o + 1)]);
        err += (out[std::size_t(2 * o)] - ideal) * (out[std::size_t(2 * o)] - ideal);
        ++n;
    }
    EXPECT_LT(std::sqrt(err / n), 10000.0 * 0.002); // better than -54 dB
}

TEST(SoundBank, NoteFramesAreTheFullSoundsAtTheOutputRate)
{
    const SoundBank &bank = SoundBank::instance();
    for (const NoteInfo &n : noteTable()) {
        SCOPED_TRACE(n.actionName);
        const auto &f = bank.frames(n.code);
        // Frames are samples times 48000 / 11025 = 640 / 147, rounded up by adding 146: one sample
        // gives (640 + 146) / 147 = 5 frames.
        const std::int64_t expected = (std::int64_t(n.samples) * 640 + 146) / 147;
        ASSERT_EQ(std::int64_t(f.size()), 2 * expected);
        // The tail is there and quiet, ending in silence like the file.
        EXPECT_LE(std::abs(f[f.size() - 1]), 2);
        double tail = 0.0;
        for (std::size_t i = f.size() - 2 * 240; i < f.size(); ++i)
            tail = std::max(tail, double(std::abs(f[i])));
        EXPECT_LT(tail, 100.0);
    }
    // Codes outside the table get the alert's own buffer, compared by address.
    EXPECT_EQ(&bank.frames(-1), &bank.alertFrames());
    EXPECT_EQ(&bank.frames(14), &bank.alertFrames());
    EXPECT_FALSE(bank.alertFrames().empty());
}
