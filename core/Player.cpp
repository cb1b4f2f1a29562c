#include "core/Player.h"

#include "core/Errors.h"
#include "core/IntText.h"
#include "core/NoteTable.h"
#include "core/ScopeGuard.h"

namespace sev {

using namespace std::chrono;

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

bool Player::waitCycles(std::int64_t cycles, TimePoint &lineStart, PlayerHost &host)
{
    // Cycle j ends at lineStart + (j - 1) ms: the first runs at once and the
    // last ends exactly `pause` ms after the previous note.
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
        m_pump.waitUntil(lineStart + m_shift + milliseconds(j - 1));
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

    for (qsizetype i = 0; i < n; ++i) {
        if (m_state.StopPlayback)
            return;
        lines.setPosition(lines.position() + 1);
        host.selectVisible(i - 1);
        const qsizetype pos = lines.position();
        if (pos < 0 || pos >= lines.count())
            throw badIndex(pos);
        const QString line = lines.line(pos);
        const std::int32_t pause = readIntStrict(QStringView(line).mid(qMin<qsizetype>(3, line.size())));
        const std::int32_t code = readIntStrict(QStringView(line).left(2));
        if (!isNoteCode(code))
            continue;
        if (pause >= 0) {
            if (!waitCycles(std::int64_t(pause) + 1, noteTime, host))
                return;
            noteTime += milliseconds(pause);
        }
        m_sink.playNoteSound(code, noteTime + m_shift);
        m_started = true;
        host.flashButton(code);
        if (i == lines.count() - 1)
            host.selectVisible(i);
        m_pump.processEventsOnce();
    }
}

} // namespace sev
