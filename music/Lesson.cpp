/*
 * Turns a range of note lines into timed lesson notes and drives two ways of practising them.
 * StepLesson waits for each note in order and counts wrong presses. TimedLesson turns the notes'
 * times into due times at a speed, lights each note ShowAhead before it through the host, can hand
 * notes to a SoundSink Lead early, and matches presses to the nearest open note. Its timer and the
 * loop's modal watch call wake and modalChanged, so a modal dialog pauses the lesson and shifts
 * later notes.
 */
#include "music/Lesson.h"

#include "music/NoteTable.h"
#include "music/NoteLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sev {

using namespace std::chrono;

std::vector<LessonNote> lessonNotes(const QList<QString> &noteLines, qsizetype first, qsizetype last)
{
    const qsizetype n = noteLines.size();
    if (n == 0)
        return {};
    // A negative bound means the end of the list; larger ones are cut to the last line, and
    // reversed bounds are swapped.
    first = first < 0 ? 0 : std::min(first, n - 1);
    last = last < 0 ? n - 1 : std::min(last, n - 1);
    if (first > last)
        std::swap(first, last);
    std::vector<LessonNote> notes;
    std::int64_t ms = 0;
    for (qsizetype i = first; i <= last; ++i) {
        const NoteLine line(noteLines[i]);
        const std::int32_t pause = line.pause();
        const std::int32_t code = line.code();
        // Lines without a note code are skipped, and their pauses are not added to the time.
        if (!isNoteCode(code))
            continue;
        // The first kept note is at 0 whatever its pause. For example, pauses 500, 300 (no note),
        // 200 give times 0 and 200. The stored index is the line's index in the whole list.
        if (!notes.empty() && pause > 0)
            ms += pause;
        notes.push_back(LessonNote{i, code, ms});
    }
    return notes;
}

// ---- Note by note ----

StepLesson::StepLesson(std::vector<LessonNote> notes, TimePoint start)
    : m_notes(std::move(notes)), m_start(start), m_end(start)
{
}

std::optional<LessonNote> StepLesson::next() const
{
    if (finished())
        return std::nullopt;
    return m_notes[m_next];
}

StepLesson::Press StepLesson::press(int code, TimePoint arrival)
{
    if (finished())
        return Press::Finished;
    // A wrong press leaves the expected note in place, and the time of the last right press stays
    // the end.
    if (code != m_notes[m_next].code) {
        ++m_wrong;
        return Press::Wrong;
    }
    ++m_next;
    m_end = arrival;
    return Press::Right;
}

void StepLesson::stop(TimePoint at)
{
    if (finished())
        return;
    m_stopped = true;
    m_end = at;
}

StepLesson::Summary StepLesson::summary() const
{
    // Clamped at zero so an end earlier than the start gives no negative time; an empty lesson
    // counts as complete.
    return Summary{int(m_next), m_wrong, std::max(Duration::zero(), m_end - m_start),
                   m_next >= m_notes.size()};
}

// ---- In time ----

TimedLesson::TimedLesson(EventLoop &loop, const Clock &clock, TimedLessonHost &host, SoundSink *playAlong,
                         float playAlongGain)
    : m_loop(loop), m_clock(clock), m_host(host), m_sink(playAlong), m_gain(playAlongGain),
      m_timer(loop.makeTimer([this] { wake(); })),
      m_modalWatch(loop.watchModal([this](bool open) { modalChanged(open); }))
{
}

TimedLesson::~TimedLesson() = default;

void TimedLesson::start(std::vector<LessonNote> notes, int speedPercent, TimePoint start)
{
    if (m_running)
        return;
    // A speed of zero or less falls back to normal speed. Due times follow the notes' order, so
    // they never decrease.
    const int speed = speedPercent > 0 ? speedPercent : kNormalSpeed;
    m_notes = std::move(notes);
    m_due.clear();
    for (const LessonNote &n : m_notes)
        m_due.push_back(start + duration_cast<Duration>(scaledPause(n.ms, speed)));
    m_played.assign(m_notes.size(), false);
    m_offsets.clear();
    m_shown = m_handed = 0;
    m_wrong = 0;
    m_running = true;
    m_holding = false;
    // A dialog already open starts the lesson held, with no timer running.
    if (m_loop.modalOpen())
        modalChanged(true);
    else
        schedule();
}

TimePoint TimedLesson::dueTime(qsizetype i) const
{
    return i >= 0 && i < qsizetype(m_due.size()) ? m_due[std::size_t(i)] : TimePoint{};
}

void TimedLesson::modalChanged(bool open)
{
    if (!m_running)
        return;
    if (open) {
        if (m_holding)
            return;
        m_holding = true;
        m_heldAt = m_clock.now();
        // The hold is measured by the loop's modal time, not by the clock.
        m_modalAtHold = m_loop.modalTime();
        m_timer->stop();
        return;
    }
    if (!m_holding)
        return;
    m_holding = false;
    // What was due before the hold, or already went to the sound, keeps its time.
    const Duration held = m_loop.modalTime() - m_modalAtHold;
    // With a sink, notes already handed over keep their times even if they fall after the hold
    // began, because their sound is already scheduled.
    std::size_t first = m_sink ? m_handed : 0;
    while (first < m_due.size() && m_due[first] < m_heldAt)
        ++first;
    for (std::size_t i = first; i < m_due.size(); ++i)
        m_due[i] += held;
    schedule();
}

void TimedLesson::schedule()
{
    // The earliest of: the next note to show, the next play-along note to
    // hand over, the end of the last note's window.
    TimePoint at = m_due.empty() ? m_clock.now() : m_due.back() + MatchWindow;
    if (m_shown < m_notes.size()) {
        TimePoint show = m_due[m_shown] - ShowAhead;
        if (m_shown > 0)
            show = std::max(show, m_due[m_shown - 1]); // one note lit at a time
        at = std::min(at, show);
    }
    if (m_sink && m_handed < m_notes.size())
        at = std::min(at, m_due[m_handed] - Lead);
    // Waking at the earliest of these three events serves every kind, since wake handles all that
    // is due and reschedules.
    m_timer->start(at);
}

void TimedLesson::wake()
{
    if (!m_running)
        return;
    const TimePoint now = m_clock.now();
    while (m_sink && m_handed < m_notes.size() && m_due[m_handed] - Lead <= now) {
        // Handed over early, but with its exact due time, so the sound can start on time.
        m_sink->playNoteSound(m_notes[m_handed].code, m_due[m_handed], m_gain);
        ++m_handed;
    }
    while (m_shown < m_notes.size()) {
        TimePoint show = m_due[m_shown] - ShowAhead;
        if (m_shown > 0)
            show = std::max(show, m_due[m_shown - 1]);
        if (show > now)
            break;
        m_host.showNext(qsizetype(m_shown), m_notes[m_shown]);
        ++m_shown;
    }
    // The lesson ends only after the last note's match window has closed, so a late press on it
    // still counts.
    if (m_due.empty() || now >= m_due.back() + MatchWindow) {
        finish();
        return;
    }
    schedule();
}

TimedLesson::Result TimedLesson::press(int code, TimePoint arrival)
{
    if (!m_running)
        return {};
    // The nearest note still open, in time from the press.
    qsizetype best = -1;
    Duration bestDistance = Duration::max();
    // Ties go to the earlier note, since only a strictly smaller distance replaces the best.
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        if (m_played[i])
            continue;
        const Duration d = arrival > m_due[i] ? arrival - m_due[i] : m_due[i] - arrival;
        if (d < bestDistance) {
            bestDistance = d;
            best = qsizetype(i);
        }
    }
    // The nearest open note is returned even for a wrong press, and -1 when every note was played.
    if (best < 0 || bestDistance > MatchWindow || m_notes[std::size_t(best)].code != code) {
        ++m_wrong;
        return Result{Result::Wrong, best, 0.0};
    }
    m_played[std::size_t(best)] = true;
    // Positive means late; a press 30 ms after a due time gives +30.
    const double offset = duration<double, std::milli>(arrival - m_due[std::size_t(best)]).count();
    m_offsets.push_back(offset);
    return Result{Result::Hit, best, offset};
}

void TimedLesson::stop()
{
    if (m_running)
        finish();
}

void TimedLesson::finish()
{
    m_timer->stop();
    m_running = false;
    // Play-along notes handed ahead but not yet due stay silent.
    if (m_sink) {
        const TimePoint now = m_clock.now();
        // The notes handed over are in order, so only their due times are checked against now.
        for (std::size_t i = 0; i < m_handed; ++i)
            if (m_due[i] > now)
                m_sink->withdrawNote(m_notes[i].code, m_due[i]);
    }
    m_host.lessonEnded();
}

TimedLesson::Summary TimedLesson::summary() const
{
    Summary s;
    s.notes = int(m_notes.size());
    s.hit = int(m_offsets.size());
    // Every note not hit counts as missed, including those never pressed.
    s.missed = s.notes - s.hit;
    s.wrong = m_wrong;
    if (!m_offsets.empty()) {
        double sum = 0.0;
        for (double o : m_offsets)
            sum += o;
        s.meanMs = sum / double(m_offsets.size());
        double sq = 0.0;
        for (double o : m_offsets)
            sq += (o - s.meanMs) * (o - s.meanMs);
        // The spread is the population standard deviation; for example, offsets +10 and −10 give a
        // mean of 0 and a spread of 10.
        s.spreadMs = std::sqrt(sq / double(m_offsets.size()));
    }
    return s;
}

} // namespace sev
