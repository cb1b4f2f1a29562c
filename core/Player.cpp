#include "core/Player.h"

#include "core/Errors.h"
#include "core/NoteTable.h"
#include "core/ScopeGuard.h"
#include "core/Tune.h"

#include <algorithm>
#include <utility>

namespace sev {

using namespace std::chrono;

namespace {
// Lateness up to this is the ordinary scheduling of a busy machine and is
// caught up by the absolute deadlines; beyond it the program has stalled.
constexpr Duration StallSlack = milliseconds(50);
} // namespace

Player::Player(AppState &state, EventPump &pump, Clock &clock, SoundSink &sink)
    : m_state(state), m_pump(pump), m_clock(clock), m_sink(sink)
{
}

void Player::play(PlayerLines &lines, PlayerHost &host)
{
    if (m_playing || lines.count() == 0)
        return;
    m_playing = true;
    const ScopeGuard done([this] { m_playing = false; });

    host.enterPlaying();
    m_state.FreeMode = true;
    m_state.StopPlayback = false;
    host.clearSelections();
    host.resetButtonStyles();
    try {
        loop(lines, host);
    } catch (...) {
        host.leavePlaying();
        throw;
    }
    host.leavePlaying();
}

bool Player::waitCycles(std::int64_t cycles, Duration gap, TimePoint &lineStart, PlayerHost &host)
{
    // Cycle j ends at lineStart + (j - 1) ms: the first runs at once and the
    // last ends exactly `gap` after the previous note (a gap scaled by the
    // speed need not be whole milliseconds).
    for (std::int64_t j = 1; j <= cycles; ++j) {
        if (m_state.StopPlayback)
            return false;
        host.showPlayCounter(j);
        m_pump.processEventsOnce();
        const Duration modal = m_pump.modalTime();
        if (!m_started) {
            // The first pass paints the switch to Playing (a few ms). The
            // tune's time starts after it: the output places a note only when
            // asked within its constant delay, so a first note asked that
            // late would start late and shorten the first gap.
            m_started = true;
            lineStart = m_clock.now();
            m_modalSeen = modal;
        } else if (modal != m_modalSeen) {
            m_shift += modal - m_modalSeen;
            m_modalSeen = modal;
        }
        m_pump.waitUntil(lineStart + m_shift + std::min<Duration>(milliseconds(j - 1), gap));
    }
    return true;
}

void Player::loop(PlayerLines &lines, PlayerHost &host)
{
    const qsizetype n = lines.count();
    m_modalSeen = m_pump.modalTime();
    m_shift = Duration::zero();
    m_started = false;
    // Time of the previous note (the start for the first); modal time is
    // kept apart in m_shift and added to every deadline.
    TimePoint noteTime = m_clock.now();

    // The passage played: the whole list once, or with the loop on the lines
    // between the marks, round and round.
    const bool looping = m_loopOn;
    qsizetype first = 0, last = n - 1;
    if (looping) {
        if (m_loopFirst >= 0 && m_loopFirst < n)
            first = m_loopFirst;
        if (m_loopLast >= 0 && m_loopLast < n)
            last = m_loopLast;
        if (first > last)
            std::swap(first, last);
        lines.setPosition(first - 1);
    }
    bool seam = false;            // this round began at the seam
    std::int32_t lastPause = -1;  // the end line's own pause, waited at the seam
    bool roundTookTime = false;

    for (qsizetype i = first; looping || i < n; ++i) {
        if (looping && i > last) {
            // The loop switched off during playback ends it here. A round
            // without any wait would sound its notes all at once, again and
            // again: one round of that is all.
            if (!m_loopOn || !roundTookTime)
                return;
            roundTookTime = false;
            seam = true;
            i = first;
            lines.setPosition(first - 1);
        }
        if (m_state.StopPlayback)
            return;
        lines.setPosition(lines.position() + 1);
        // The visible selection marks the note played last.
        host.selectVisible(i == first ? (seam ? last : -1) : i - 1);
        const qsizetype pos = lines.position();
        if (pos < 0 || pos >= lines.count())
            throw badIndex(pos);
        const auto [ownPause, code] = readNoteLine(lines.line(pos));
        // At the seam the start note follows the end note after the end
        // note's own pause, so the passage repeats with its own rhythm.
        const std::int32_t pause = (seam && i == first) ? lastPause : ownPause;
        if (i == last)
            lastPause = ownPause;
        if (!isNoteCode(code))
            continue;
        if (pause >= 0) {
            const Duration gap = duration_cast<Duration>(scaledPause(pause, m_speed));
            const std::int64_t cycles = duration_cast<milliseconds>(gap + milliseconds(1) - Duration(1)).count() + 1;
            if (!waitCycles(cycles, gap, noteTime, host))
                return;
            noteTime += gap;
            if (gap > Duration::zero())
                roundTookTime = true;
        }
        // A stall of the whole program (stopped, swapped out) that leaves a
        // note far behind its time delays it and everything after it, as
        // modal time does: notes owed and asked for all at once would start
        // in the same buffer and cut each other off.
        if (const Duration late = m_clock.now() - (noteTime + m_shift); late > StallSlack)
            m_shift += late;
        m_sink.playNoteSound(code, noteTime + m_shift);
        m_started = true;
        host.flashButton(code);
        if (looping ? i == last : i == lines.count() - 1)
            host.selectVisible(i);
        m_pump.processEventsOnce();
    }
}

} // namespace sev
