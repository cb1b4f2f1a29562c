// Sound files of note lists, read back with libsndfile: every onset on its
// exact frame, every note its own sound at its pitch, the playback rules
// for odd lines, the last note ringing out.
#include "document/SoundFile.h"
#include "audio/MixEngine.h"
#include "music/NoteTable.h"
#include "audio/SoundBank.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

using namespace sev;
using sevtest::errorOf;

namespace {

struct Read {
    SF_INFO info{};
    std::vector<std::int16_t> frames; // interleaved stereo
};

Read readBack(const QString &path)
{
    Read r;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &r.info);
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (!sf)
        return r;
    r.frames.resize(std::size_t(r.info.frames * r.info.channels));
    EXPECT_EQ(sf_readf_short(sf, r.frames.data(), r.info.frames), r.info.frames);
    sf_close(sf);
    return r;
}

// Fundamental by the normalised difference function (the first lag whose
// dip goes below 0.15, refined by a parabola), on the left channel.
double pitchAt(const std::vector<std::int16_t> &st, std::int64_t start, int window)
{
    const int rate = MixEngine::Rate, minLag = rate / 500, maxLag = rate / 60;
    std::vector<double> d(std::size_t(maxLag + 2)), cm(d.size(), 1.0);
    double acc = 0.0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double s = 0.0;
        for (int i = 0; i < window; ++i) {
            const double a = st[std::size_t((start + i) * 2)], b = st[std::size_t((start + i + lag) * 2)];
            s += (a - b) * (a - b);
        }
        d[std::size_t(lag)] = s;
        acc += s;
        cm[std::size_t(lag)] = acc > 0 ? s * lag / acc : 1.0;
    }
    int lag = minLag;
    while (lag < maxLag && cm[std::size_t(lag)] >= 0.15)
        ++lag;
    while (lag < maxLag && cm[std::size_t(lag + 1)] < cm[std::size_t(lag)])
        ++lag;
    const double a = d[std::size_t(lag - 1)], b = d[std::size_t(lag)], c = d[std::size_t(lag + 1)];
    const double den = a - 2 * b + c;
    return rate / (lag + (den != 0 ? 0.5 * (a - c) / den : 0.0));
}

class SoundFileTest : public ::testing::TestWithParam<const char *> {
protected:
    QTemporaryDir dir{sevtest::scratchDir() + QStringLiteral("/sound-XXXXXX")};
};

} // namespace

TEST_P(SoundFileTest, OnsetsOnTheirFramesEachNoteItsOwnSound)
{
    // Onsets (ms): DO-K 10, LA 130, (14 skipped, no time), FA also 130 (a
    // negative pause waits nothing: LA is cut at once), SOLID 463, BİTİŞ
    // 488, RE-İ 1488, which rings out to its end.
    NoteList list;
    list.assign({QStringLiteral("00=10"), QStringLiteral("05=120"), QStringLiteral("14=50"), QStringLiteral("03=-7"),
                 QStringLiteral("07=333"), QStringLiteral("13=25"), QStringLiteral("09=1000")});
    const QString path = dir.filePath(QStringLiteral("tune.") + QLatin1String(GetParam()));
    const auto format = soundFormatOf(path);
    ASSERT_TRUE(format.has_value());
    saveSoundFile(list, path, *format);

    const Read r = readBack(path);
    EXPECT_EQ(r.info.samplerate, 48000);
    EXPECT_EQ(r.info.channels, 2);
    EXPECT_EQ(r.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    EXPECT_EQ(r.info.format & SF_FORMAT_TYPEMASK, *format == SoundFormat::Wav ? SF_FORMAT_WAV : SF_FORMAT_FLAC);

    const SoundBank &bank = SoundBank::instance();
    const struct { int code; std::int64_t ms; } notes[] = {{0, 10}, {5, 130}, {3, 130}, {7, 463}, {13, 488}, {9, 1488}};
    const std::int64_t lastLength = std::int64_t(bank.frames(9).size() / 2);
    ASSERT_EQ(r.info.frames, 1488 * 48 + lastLength);

    for (std::int64_t i = 0; i < 10 * 48 * 2; ++i)
        ASSERT_EQ(r.frames[std::size_t(i)], 0) << "sound before the first note, at " << i / 2;
    for (std::size_t k = 0; k < std::size(notes); ++k) {
        const std::int64_t onset = notes[k].ms * 48;
        const std::int64_t next = k + 1 < std::size(notes) ? notes[k + 1].ms * 48 : r.info.frames;
        const std::vector<std::int16_t> &sound = bank.frames(notes[k].code);
        const std::int64_t length = std::int64_t(sound.size() / 2);
        // After the cut note's 3 ms fade, only this note sounds, sample for
        // sample; once its sound is over, silence.
        for (std::int64_t f = onset + MixEngine::FadeFrames; f < next; ++f) {
            for (int c = 0; c < 2; ++c) {
                const std::int16_t want = f - onset < length ? sound[std::size_t((f - onset) * 2 + c)] : 0;
                ASSERT_EQ(r.frames[std::size_t(f * 2 + c)], want) << "note " << k << " at frame " << f;
            }
        }
        const double hz = noteTable()[std::size_t(notes[k].code)].sounding_hz;
        if (hz > 0 && next - onset >= 48 * 200) {
            const double got = pitchAt(r.frames, onset + 48 * 60, 2048);
            EXPECT_NEAR(1200.0 * std::log2(got / hz), 0.0, 15.0) << "note " << k << ": " << got << " Hz";
        }
    }
    // At an onset the new sound starts on that very frame, under the fading
    // note: the difference from the fade alone is the new sound's first sample.
    EXPECT_NE(r.frames[std::size_t(463 * 48 * 2)], r.frames[std::size_t((463 * 48 - 1) * 2)]);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFileTest, ::testing::Values("wav", "flac"));

TEST(SoundFile, FormatsByNameEmptyListsAndErrors)
{
    EXPECT_EQ(soundFormatOf(QStringLiteral("a/b.WAV")), SoundFormat::Wav);
    EXPECT_EQ(soundFormatOf(QStringLiteral("b.Flac")), SoundFormat::Flac);
    EXPECT_FALSE(soundFormatOf(QStringLiteral("b.ogg")).has_value());
    EXPECT_FALSE(soundFormatOf(QStringLiteral("wav")).has_value());

    // Nothing to play: a valid file of no frames.
    const QByteArray empty = soundFileOf({QStringLiteral("14=5")}, SoundFormat::Wav);
    EXPECT_EQ(empty.size(), 44);
    EXPECT_TRUE(empty.startsWith("RIFF"));

    EXPECT_EQ(errorOf([] { soundFileOf({QStringLiteral("00=0"), QStringLiteral("ab=1")}, SoundFormat::Flac); }),
              QStringLiteral("'ab' geçerli bir tamsayı değeri değil"));
    // Six hours and a bit: refused before anything is rendered.
    EXPECT_EQ(errorOf([] { soundFileOf({QStringLiteral("00=21600000")}, SoundFormat::Wav); }),
              QStringLiteral("Ses dosyası yazılamıyor. Ezgi 6 saatten uzun sürüyor."));
}
