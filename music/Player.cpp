#include "music/Player.h"

#include "base/Error.h"
#include "music/NoteTable.h"
#include "music/NoteLine.h"
#include "music/Tune.h"

#include <algorithm>
#include <utility>

namespace sev {

using namespace std::chrono;

namespace {
// Lateness up to this is the ordinary scheduling of a busy machine and is
// caught up by the absolute due times; beyond it the program has stalled.
constexpr Duration StallSlack = milliseconds(50);
// While a modal interaction is open playback holds; it looks again this often.
constexpr Duration ModalPoll = milliseconds(10);
} // namespace

Player::Player(AppState &state, EventLoop &loop, const Clock &clock, SoundSink &sink)
    : m_state(state), m_loop(loop), m_clock(clock), m_sink(sink), m_timer(loop.makeTimer([this] { wake(); }))
{
}

Player::~Player() = default;

void Player::play(PlayerLines &lines, PlayerHost &host)
{
    if (m_playing || lines.count() == 0)
        return;
    m_lines = &lines;
    m_host = &host;
    m_playing = true;
    m_handed = false;
    try {
        host.enterPlaying();
        m_state.FreeMode = true;
        m_state.StopPlayback = false;
        host.clearSelections();
        host.resetButtonStyles();
    } catch (...) {
        finish();
        throw;
    }

    // The passage played: the whole list once, or with the loop on the lines
    // between the marks, round and round.
    const qsizetype n = lines.count();
    m_looping = m_loopOn;
    m_first = 0;
    m_last = n - 1;
    if (m_looping) {
        if (m_loopFirst >= 0 && m_loopFirst < n)
            m_first = m_loopFirst;
        if (m_loopLast >= 0 && m_loopLast < n)
            m_last = m_loopLast;
        if (m_first > m_last)
            std::swap(m_first, m_last);
        lines.setPosition(m_first - 1);
    }
    m_end = n;
    m_i = m_first;
    m_seam = false;
    m_lastPause = -1;
    m_roundTookTime = false;
    m_shift = Duration::zero();
    m_playSpeed = m_speed;
    // The tune's time starts when the loop first gets back to the player,
    // after the switch to Playing has been painted: a first note asked for
    // during that paint would be placed late and shorten the first gap.
    m_phase = Phase::Start;
    m_timer->start(m_clock.now());
}

void Player::requestStop()
{
    if (!m_playing || m_phase == Phase::Stop)
        return;
    m_state.StopPlayback = true;
    // Silent at once: no note follows, and one handed over ahead of its time
    // is taken back. The window switches back to Idle as the loop next gets
    // to the player, after the command that stopped it, as it always has.
    withdrawHanded();
    m_phase = Phase::Stop;
    m_timer->start(m_clock.now());
}

void Player::withdrawHanded()
{
    if (!m_handed)
        return;
    m_handed = false;
    m_sink.withdrawNote(m_code, dueShifted());
}

void Player::wake()
{
    if (!m_playing)
        return;
    try {
        switch (m_phase) {
        case Phase::Start:
            m_due = std::max(m_clock.now(), m_startAt);
            m_startAt = TimePoint{};
            m_modalSeen = m_loop.modalTime();
            advance();
            break;
        case Phase::Hand:
            hand();
            break;
        case Phase::Flash:
            flash();
            break;
        case Phase::Stop:
            finish();
            break;
        }
    } catch (...) {
        if (m_playing)
            finish();
        throw;
    }
}

void Player::advance()
{
    PlayerLines &lines = *m_lines;
    for (;; ++m_i) {
        if (m_state.StopPlayback) {
            finish();
            return;
        }
        if (m_looping && m_i > m_last) {
            // The loop switched off during playback ends it here. A round
            // without any wait would sound its notes all at once, again and
            // again: one round of that is all.
            if (!m_loopOn || !m_roundTookTime) {
                finish();
                return;
            }
            m_roundTookTime = false;
            m_seam = true;
            if (m_speedUp > 0 && m_playSpeed < kNormalSpeed)
                m_playSpeed = std::min(kNormalSpeed, m_playSpeed + m_speedUp);
            m_i = m_first;
            lines.setPosition(m_first - 1);
        }
        if (!m_looping && m_i >= m_end) {
            finish();
            return;
        }
        lines.setPosition(lines.position() + 1);
        // The visible selection marks the note played last.
        m_host->selectVisible(m_i == m_first ? (m_seam ? m_last : -1) : m_i - 1);
        const qsizetype pos = lines.position();
        if (pos < 0 || pos >= lines.count())
            throw badIndex(pos);
        const QString text = lines.line(pos);
        const NoteLine line(text);
        const std::int32_t ownPause = line.pause();
        const std::int32_t code = line.code();
        // At the seam the start note follows the end note after the end
        // note's own pause, so the passage repeats with its own rhythm.
        const std::int32_t pause = (m_seam && m_i == m_first) ? m_lastPause : ownPause;
        if (m_i == m_last)
            m_lastPause = ownPause;
        if (!isNoteCode(code))
            continue;
        m_code = code;
        if (pause >= 0) {
            const Duration gap = duration_cast<Duration>(scaledPause(pause, m_playSpeed));
            m_due += gap;
            if (gap > Duration::zero())
                m_roundTookTime = true;
        }
        m_phase = Phase::Hand;
        m_timer->start(dueShifted() - Lead);
        return;
    }
}

void Player::hand()
{
    const TimePoint now = m_clock.now();
    // A menu or a dialog holds playback while it is open, and the rest of the
    // tune moves on by the time it was open.
    if (m_loop.modalOpen()) {
        m_timer->start(now + ModalPoll);
        return;
    }
    const Duration modal = m_loop.modalTime();
    if (modal != m_modalSeen) {
        m_shift += modal - m_modalSeen;
        m_modalSeen = modal;
        if (now < dueShifted() - Lead) {
            m_timer->start(dueShifted() - Lead);
            return;
        }
    }
    // A stall of the whole program (stopped, swapped out) that leaves a note
    // far behind its time delays it and everything after it, as modal time
    // does: notes owed and asked for all at once would start in the same
    // buffer and cut each other off.
    if (const Duration late = now - dueShifted(); late > StallSlack)
        m_shift += late;
    m_sink.playNoteSound(m_code, dueShifted());
    m_handed = true;
    m_phase = Phase::Flash;
    m_timer->start(dueShifted());
}

void Player::flash()
{
    m_handed = false;
    m_host->flashButton(m_code);
    if (m_looping ? m_i == m_last : m_i == m_lines->count() - 1)
        m_host->selectVisible(m_i);
    ++m_i;
    advance();
}

void Player::finish()
{
    m_timer->stop();
    // Handed over a little ahead and not due yet: it must not sound after
    // the end.
    withdrawHanded();
    PlayerHost *host = m_host;
    m_lines = nullptr;
    m_host = nullptr;
    m_playing = false;
    if (host)
        host->leavePlaying();
}

} // namespace sev
