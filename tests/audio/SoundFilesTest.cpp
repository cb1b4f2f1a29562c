// The generated note sounds as the program carries them: file layout, exact
// lengths, pitch, level, the silent end, and the alert sound.
#include "music/NoteTable.h"
#include "audio/SoundBank.h"

#include "tests/support/PitchAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace sev;
using sevtest::lagDifference;
using sevtest::parabolicOffset;

namespace {

// Sample rate of the note files; pitchAt and every time-to-sample conversion here use it.
constexpr double FileRate = 11025.0;

// Bytes go through unsigned char so none sign-extends, and the top byte is widened before its
// 24-bit shift; the caller keeps at + 4 within the array.
std::uint32_t le32(const QByteArray &b, int at)
{
    const auto *u = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return u[0] | u[1] << 8 | u[2] << 16 | std::uint32_t(u[3]) << 24;
}
std::uint16_t le16(const QByteArray &b, int at)
{
    const auto *u = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return std::uint16_t(u[0] | u[1] << 8);
}

// Returns an empty vector when the file does not parse, so the length assertions after it fail
// instead of reading garbage.
std::vector<double> samplesOf(const QByteArray &file)
{
    const auto wav = parseWav(file);
    if (!wav)
        return {};
    return std::vector<double>(wav->samples.begin(), wav->samples.end());
}

// Level relative to 32768 full scale, e.g. 3277 gives about -20 dB; the 1e-9 floor keeps a silent
// stretch from taking the log of zero.
double dbfs(double v) { return 20.0 * std::log10(std::max(v, 1e-9) / 32768.0); }

// Needs count above zero and from + count within x.
double rmsOf(const std::vector<double> &x, std::size_t from, std::size_t count)
{
    double s = 0.0;
    for (std::size_t i = from; i < from + count; ++i)
        s += x[i] * x[i];
    return std::sqrt(s / double(count));
}

// YIN (cumulative mean normalised difference, absolute threshold) for the
// period, then refined on the difference function at a lag of many periods,
// which divides the interpolation error by their number.
double pitchAt(const std::vector<double> &x, std::size_t start, int window, double minHz, double maxHz)
{
    // With 50 to 1000 Hz the candidate lags are 11 to 221 samples; maxLag gets one extra so the
    // range is not cut short.
    const int minLag = int(FileRate / maxHz);
    const int maxLag = int(FileRate / minHz) + 1;
    // Both arrays reach maxLag + 1 so the parabola at 605 can read the lag after the chosen one.
    std::vector<double> d(std::size_t(maxLag + 2), 0.0), cm(d.size(), 1.0);
    double acc = 0.0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        d[std::size_t(lag)] = lagDifference(x, start, window, lag);
        acc += d[std::size_t(lag)];
        // Each difference is divided by the mean of those up to its lag; a window of all zeros
        // leaves 1 so no lag passes the threshold.
        cm[std::size_t(lag)] = acc > 0.0 ? d[std::size_t(lag)] * lag / acc : 1.0;
    }
    int lag = -1;
    // Takes the first lag under 0.12, then walks down to the bottom of that dip, which skips
    // multiples of the period.
    for (int t = minLag; t <= maxLag; ++t) {
        if (cm[std::size_t(t)] < 0.12) {
            while (t + 1 <= maxLag && cm[std::size_t(t + 1)] < cm[std::size_t(t)])
                ++t;
            lag = t;
            break;
        }
    }
    // No lag under the threshold: falls back to the lowest normalised value in range.
    if (lag < 0)
        lag = int(std::min_element(cm.begin() + minLag, cm.begin() + maxLag + 1) - cm.begin());
    const double period = lag + parabolicOffset(d[std::size_t(lag - 1)], d[std::size_t(lag)], d[std::size_t(lag + 1)]);

    // The refine lag spans as many whole periods as fit in 0.6 of the window: a 50-sample period
    // in 1024 gives 12 periods, a centre of 600 and a search of 16 either side.
    const int periods = std::max(1, int(0.6 * window / period));
    const int centre = int(std::lround(periods * period));
    const int reach = std::max(1, int(period / 3.0));
    int best = centre;
    for (int l = centre - reach; l <= centre + reach; ++l)
        if (lagDifference(x, start, window, l) < lagDifference(x, start, window, best))
            best = l;
    const double refined = best + parabolicOffset(lagDifference(x, start, window, best - 1),
                                                  lagDifference(x, start, window, best),
                                                  lagDifference(x, start, window, best + 1));
    // Frequency is periods over the refined lag: 12 periods at 600.0 samples give 11025 * 12 / 600
    // = 220.5 Hz.
    return FileRate * periods / refined;
}

// 100 cents are a semitone, so the 10-cent tolerances below are a tenth of one.
double cents(double hz, double ref) { return 1200.0 * std::log2(hz / ref); }

} // namespace

TEST(SoundFiles, EveryFileHasTheFixedHeaderAndItsExactLength)
{
    std::vector<QByteArray> files;
    std::vector<int> samples;
    for (const NoteInfo &n : noteTable()) {
        files.push_back(SoundBank::instance().wavFile(n.code));
        samples.push_back(n.samples);
    }
    files.push_back(SoundBank::instance().alertWavFile());
    samples.push_back(-1); // any length
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray &f = files[i];
        // 46 bytes are the 12-byte RIFF header, 8 of fmt header, 18 of fmt body and 8 of data
        // header.
        ASSERT_GE(f.size(), 46);
        const int n = samples[i] >= 0 ? samples[i] : int(f.size() - 46) / 2;
        EXPECT_EQ(f.size(), 46 + 2 * n);
        EXPECT_EQ(f.left(4), QByteArray("RIFF"));
        // The RIFF size is the whole file less its 8-byte header.
        EXPECT_EQ(le32(f, 4), std::uint32_t(f.size() - 8));
        EXPECT_EQ(f.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(le32(f, 16), 18u);
        EXPECT_EQ(le16(f, 20), 1);       // PCM
        EXPECT_EQ(le16(f, 22), 1);       // mono
        EXPECT_EQ(le32(f, 24), 11025u);
        EXPECT_EQ(le32(f, 28), 22050u);
        EXPECT_EQ(le16(f, 32), 2);
        EXPECT_EQ(le16(f, 34), 16);
        EXPECT_EQ(le16(f, 36), 0);       // no extra format bytes
        EXPECT_EQ(f.mid(38, 4), QByteArray("data"));
        EXPECT_EQ(le32(f, 42), std::uint32_t(2 * n));
    }
    // The sizes of the table, as the program's resources always had them.
    EXPECT_EQ(SoundBank::instance().wavFile(0).size(), 30180);
    // 55906 bytes are 46 of header and 27930 samples, about 2.53 s at 11025 Hz.
    EXPECT_EQ(SoundBank::instance().wavFile(13).size(), 55906);
    // Codes outside the table give no file at all, unlike frames(), which hands back the alert.
    EXPECT_TRUE(SoundBank::instance().wavFile(-1).isEmpty());
    EXPECT_TRUE(SoundBank::instance().wavFile(14).isEmpty());
}

TEST(SoundFiles, EachNoteSoundsAtItsPitch)
{
    for (const NoteInfo &n : noteTable()) {
        if (n.sounding_hz <= 0.0)
            continue; // the closing flourish has no one pitch
        SCOPED_TRACE(n.actionName);
        const std::vector<double> x = samplesOf(SoundBank::instance().wavFile(n.code));
        ASSERT_EQ(int(x.size()), n.samples);
        // Measured 0.4 s in, with a 1024-sample window, over a 50 to 1000 Hz search.
        const double hz = pitchAt(x, std::size_t(0.4 * FileRate), 1024, 50.0, 1000.0);
        EXPECT_NEAR(cents(hz, n.sounding_hz), 0.0, 10.0) << "measured " << hz << " Hz";
    }
}

TEST(SoundFiles, LevelsNoClippingAndASilentEnd)
{
    for (const NoteInfo &n : noteTable()) {
        SCOPED_TRACE(n.actionName);
        const std::vector<double> x = samplesOf(SoundBank::instance().wavFile(n.code));
        ASSERT_EQ(int(x.size()), n.samples);
        double top = 0.0;
        for (double v : x)
            top = std::max(top, std::fabs(v));
        // A peak under -1 dBFS keeps samples below about 29200; the first 0.3 s must average near
        // -18 dBFS.
        EXPECT_LT(dbfs(top), -1.0);
        EXPECT_NEAR(dbfs(rmsOf(x, 0, std::size_t(0.3 * FileRate))), -18.0, 1.5);
        EXPECT_EQ(x.back(), 0.0);
        const std::size_t last5ms = std::size_t(0.005 * FileRate);
        // The last 5 ms are 55 samples at this rate.
        EXPECT_LT(dbfs(rmsOf(x, x.size() - last5ms, last5ms)), -50.0);
        // Something is still ringing shortly before the fade: a sound, not a blip.
        EXPECT_GT(dbfs(rmsOf(x, x.size() - std::size_t(0.15 * FileRate), std::size_t(0.05 * FileRate))), -70.0);
    }
}

TEST(SoundFiles, AlertIsTwoQuietDingsUnlikeAnyNote)
{
    const QByteArray alertFile = SoundBank::instance().alertWavFile();
    const std::vector<double> alert = samplesOf(alertFile);
    // Longer than 0.2 s so both windows, at 0.01 s and 0.13 s, fall inside the alert.
    ASSERT_GT(alert.size(), std::size_t(0.2 * FileRate));
    const double first = pitchAt(alert, std::size_t(0.01 * FileRate), 400, 300.0, 2000.0);
    const double second = pitchAt(alert, std::size_t(0.13 * FileRate), 400, 300.0, 2000.0);
    EXPECT_NEAR(cents(first, 988.0), 0.0, 10.0);
    EXPECT_NEAR(cents(second, 740.0), 0.0, 10.0);
    EXPECT_EQ(alert.back(), 0.0);

    const double alertRms = rmsOf(alert, 0, alert.size());
    for (const NoteInfo &n : noteTable()) {
        SCOPED_TRACE(n.actionName);
        const QByteArray noteFile = SoundBank::instance().wavFile(n.code);
        EXPECT_NE(noteFile.size(), alertFile.size());
        const std::vector<double> x = samplesOf(noteFile);
        // Compares over the alert's length from each note's start, so each note must be at least
        // that long; 0.7 is about 3 dB quieter.
        EXPECT_LT(alertRms, rmsOf(x, 0, alert.size()) * 0.7); // quieter than the note
        if (n.sounding_hz > 0.0) {
            // More than 300 cents, three semitones, from every pitched note.
            EXPECT_GT(std::fabs(cents(first, n.sounding_hz)), 300.0);
            EXPECT_GT(std::fabs(cents(second, n.sounding_hz)), 300.0);
        }
    }
}
