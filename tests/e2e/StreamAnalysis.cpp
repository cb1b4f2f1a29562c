#include "tests/e2e/StreamAnalysis.h"

#include "audio/MixEngine.h"
#include "music/NoteTable.h"
#include "audio/SoundBank.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace e2e {

namespace {

// A new note cuts the old one with a fade; from its end on, the stream is
// the new note alone.
constexpr int Fade = sev::MixEngine::FadeFrames;
// Correlation window: 100 ms of the note after the fade (the notes come at
// least 300 ms apart). DO-K and DO-1 share their pitch and start alike; over
// 100 ms they still correlate at 0.996, so what tells them apart is the part
// of the stream a note leaves unexplained (see unexplainedDb).
constexpr int IdFrames = StreamRate / 10;
constexpr int MinIdFrames = StreamRate / 100;
// A departure shows up a little after the onset (a pluck starts small):
// the onset is sought up to 10 ms before it.
constexpr int SearchBefore = StreamRate / 100;
constexpr int SearchAfter = StreamRate / 1000;
// How far a sample may be from the playing note before it counts as a
// departure (about 0.4 % of full scale).
constexpr int Tolerance = 128;
// Below this correlation a sound is not taken for a note at all.
constexpr double NoteScore = 0.9;

struct Template {
    const std::vector<std::int16_t> *samples;
    std::int64_t frames;
    std::vector<double> energy; // prefix sums of squares per frame, both channels
};

std::vector<Template> noteTemplates()
{
    std::vector<Template> t;
    for (int code = 0; code < sev::NoteCount; ++code) {
        const auto &s = sev::SoundBank::instance().frames(code);
        Template tp{&s, std::int64_t(s.size() / 2), {}};
        tp.energy.resize(std::size_t(tp.frames) + 1, 0.0);
        for (std::int64_t f = 0; f < tp.frames; ++f) {
            const double l = s[std::size_t(2 * f)], r = s[std::size_t(2 * f + 1)];
            tp.energy[std::size_t(f + 1)] = tp.energy[std::size_t(f)] + l * l + r * r;
        }
        t.push_back(std::move(tp));
    }
    return t;
}

class Scanner {
public:
    explicit Scanner(const Stream &s) : m_s(s), m_templates(noteTemplates())
    {
        const std::int64_t n = s.frames();
        m_energy.resize(std::size_t(n) + 1, 0.0);
        for (std::int64_t f = 0; f < n; ++f) {
            const double l = at(f, 0), r = at(f, 1);
            m_energy[std::size_t(f + 1)] = m_energy[std::size_t(f)] + l * l + r * r;
        }
    }

    OnsetScan run()
    {
        OnsetScan scan;
        int playing = -1;
        std::int64_t playingFrom = 0;
        std::int64_t f = 0;
        const std::int64_t n = m_s.frames();
        while (true) {
            const std::int64_t dev = departure(f, playing, playingFrom);
            if (dev < 0)
                return scan;
            const Onset o = identify(dev);
            if (o.code < 0 || o.score < NoteScore) {
                scan.problem = QStringLiteral("at %1 ms a sound that matches no note (closest: code %2, correlation %3)")
                                   .arg(framesToMs(dev), 0, 'f', 1)
                                   .arg(o.code)
                                   .arg(o.score, 0, 'f', 3);
                return scan;
            }
            if (!scan.onsets.empty() && o.frame <= scan.onsets.back().frame) {
                scan.problem = QStringLiteral("at %1 ms the stream departs from the note just found")
                                   .arg(framesToMs(dev), 0, 'f', 1);
                return scan;
            }
            scan.onsets.push_back(o);
            playing = o.code;
            playingFrom = o.frame;
            f = std::max(dev + 1, o.frame + Fade);
            if (f >= n)
                return scan;
        }
    }

private:
    double at(std::int64_t frame, int ch) const { return m_s.samples[std::size_t(2 * frame + ch)]; }

    // First frame from `f` on where the stream is not the playing note
    // (silence when none, or once the note has ended); -1 when there is none.
    std::int64_t departure(std::int64_t f, int playing, std::int64_t from) const
    {
        const std::int64_t n = m_s.frames();
        for (; f < n; ++f) {
            for (int ch = 0; ch < 2; ++ch) {
                double expected = 0.0;
                if (playing >= 0) {
                    const Template &t = m_templates[std::size_t(playing)];
                    const std::int64_t k = f - from;
                    if (k >= 0 && k < t.frames)
                        expected = (*t.samples)[std::size_t(2 * k + ch)];
                }
                if (std::abs(at(f, ch) - expected) > Tolerance)
                    return f;
            }
        }
        return -1;
    }

    // How well template `tp` matches the stream with its first frame at `t`
    // (normalised correlation over up to `idFrames` after the fade); none
    // where too little of either is left or either is silent there.
    std::optional<double> scoreAt(const Template &tp, std::int64_t t, std::int64_t idFrames) const
    {
        const std::int64_t count = std::min<std::int64_t>({idFrames, tp.frames - Fade, m_s.frames() - t - Fade});
        if (count < MinIdFrames)
            return std::nullopt;
        const std::int16_t *ss = m_s.samples.data() + 2 * (t + Fade);
        const std::int16_t *tt = tp.samples->data() + 2 * Fade;
        double dot = 0.0;
        for (std::int64_t i = 0; i < 2 * count; ++i)
            dot += double(ss[i]) * double(tt[i]);
        const double es = m_energy[std::size_t(t + Fade + count)] - m_energy[std::size_t(t + Fade)];
        const double et = tp.energy[std::size_t(Fade + count)] - tp.energy[std::size_t(Fade)];
        if (es <= 0.0 || et <= 0.0)
            return std::nullopt;
        return dot / std::sqrt(es * et);
    }

    // The note (and its exact first frame) that best explains the stream
    // from around `dev` on; also the best of the other notes.
    Onset identify(std::int64_t dev) const
    {
        const std::int64_t n = m_s.frames();
        std::vector<double> best(m_templates.size(), -2.0);
        std::vector<std::int64_t> bestAt(m_templates.size(), -1);
        const std::int64_t lo = std::max<std::int64_t>(0, dev - SearchBefore);
        const std::int64_t hi = std::min<std::int64_t>(n - 1, dev + SearchAfter);
        for (std::size_t c = 0; c < m_templates.size(); ++c) {
            for (std::int64_t t = lo; t <= hi; ++t) {
                const std::optional<double> score = scoreAt(m_templates[c], t, IdFrames);
                if (score && *score > best[c]) {
                    best[c] = *score;
                    bestAt[c] = t;
                }
            }
        }
        Onset o;
        for (std::size_t c = 0; c < best.size(); ++c)
            if (o.code < 0 || best[c] > o.score) {
                o.code = int(c);
                o.score = best[c];
            }
        o.frame = o.code >= 0 ? bestAt[std::size_t(o.code)] : dev;
        for (std::size_t c = 0; c < best.size(); ++c)
            if (int(c) != o.code && (o.runnerUpCode < 0 || best[c] > o.runnerUpScore)) {
                o.runnerUpCode = int(c);
                o.runnerUpScore = best[c];
            }
        return o;
    }

public:
    // Note `code` within [lo, hi]: its best correlation and where, over
    // `idFrames` after the fade.
    Onset match(int code, std::int64_t lo, std::int64_t hi, std::int64_t idFrames) const
    {
        Onset o;
        o.score = -2.0;
        const std::int64_t n = m_s.frames();
        const Template &tp = m_templates[std::size_t(code)];
        lo = std::max<std::int64_t>(0, lo);
        hi = std::min<std::int64_t>(n - 1, hi);
        for (std::int64_t t = lo; t <= hi; ++t) {
            const std::optional<double> score = scoreAt(tp, t, idFrames);
            if (score && *score > o.score) {
                o.score = *score;
                o.frame = t;
                o.code = code;
            }
        }
        return o;
    }

private:
    const Stream &m_s;
    std::vector<Template> m_templates;
    std::vector<double> m_energy;
};

} // namespace

Stream readStream(const QString &path)
{
    Stream s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QByteArray b = f.readAll();
    s.samples.resize(std::size_t(b.size() / 4) * 2);
    std::memcpy(s.samples.data(), b.constData(), s.samples.size() * 2);
    return s;
}

OnsetScan scanOnsets(const Stream &stream)
{
    return Scanner(stream).run();
}

std::vector<Onset> findExpectedNotes(const Stream &stream, const std::vector<int> &codes,
                                     const std::vector<double> &dueMs, double windowMs)
{
    std::vector<Onset> found(codes.size());
    if (codes.empty() || codes.size() != dueMs.size())
        return found;
    const Scanner scanner(stream);
    const std::vector<Onset> first = scanOnsets(stream).onsets;
    const auto frames = [](double ms) { return std::int64_t(std::llround(ms * StreamRate / 1000.0)); };
    const std::int64_t window = frames(windowMs);
    // Where the last found note is, to place the next by its asked gap.
    std::int64_t anchorFrame = -1;
    double anchorMs = 0.0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        found[i].code = -1;
        found[i].frame = -1;
        // Compared over up to 100 ms, never reaching the next note's place.
        std::int64_t id = IdFrames;
        if (i + 1 < codes.size())
            id = std::min(id, frames(dueMs[i + 1] - dueMs[i]) - window - Fade);
        id = std::max<std::int64_t>(id, MinIdFrames);
        std::int64_t lo, hi;
        if (anchorFrame < 0) {
            // Until one is found, the notes are sought from the stream's
            // start (the recording began some time before the first cause):
            // the first where the plain scan put it, the next few anywhere.
            if (i == 0 && !first.empty() && first.front().code == codes[0]) {
                lo = first.front().frame - window;
                hi = first.front().frame + window;
            } else if (i < 3) {
                lo = 0;
                hi = frames(3000.0 + dueMs[i] - dueMs[0]);
            } else {
                continue;
            }
        } else {
            const std::int64_t due = anchorFrame + frames(dueMs[i] - anchorMs);
            lo = due - window;
            hi = due + window;
        }
        const Onset o = scanner.match(codes[i], lo, hi, id);
        if (o.code < 0 || o.score < NoteScore)
            continue;
        found[i] = o;
        anchorFrame = o.frame;
        anchorMs = dueMs[i];
    }
    return found;
}

} // namespace e2e

namespace e2e {

std::vector<std::int64_t> silentBlocksInsideNotes(const Stream &stream, const std::vector<Onset> &onsets)
{
    constexpr int Block = StreamRate / 1000;
    std::vector<std::int64_t> silent;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        if (onsets[i].code < 0 || onsets[i].code >= sev::NoteCount)
            continue;
        const auto &note = sev::SoundBank::instance().frames(onsets[i].code);
        const std::int64_t noteFrames = std::int64_t(note.size() / 2);
        std::int64_t end = onsets[i].frame + noteFrames;
        if (i + 1 < onsets.size())
            end = std::min(end, onsets[i + 1].frame);
        end = std::min(end, stream.frames());
        for (std::int64_t f = onsets[i].frame + Fade; f + Block <= end; f += Block) {
            int expected = 0, heard = 0;
            for (std::int64_t k = f; k < f + Block; ++k) {
                const std::size_t n = std::size_t(2 * (k - onsets[i].frame));
                expected = std::max({expected, std::abs(int(note[n])), std::abs(int(note[n + 1]))});
                heard = std::max({heard, std::abs(int(stream.samples[std::size_t(2 * k)])),
                                  std::abs(int(stream.samples[std::size_t(2 * k + 1)]))});
            }
            if (expected > 300 && heard < 16)
                silent.push_back(f);
        }
    }
    return silent;
}

int silentMsInsideNotes(const Stream &stream, const std::vector<Onset> &onsets)
{
    return int(silentBlocksInsideNotes(stream, onsets).size());
}

} // namespace e2e
