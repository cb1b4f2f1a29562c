#pragma once
// The player: walks the numeric note list, waits each line's pause and
// sounds its note at the pause's deadline. The deadlines are absolute
// (previous note time + pause ms), so the rhythm does not drift with the
// speed of the event processing, and the sound sink places each onset at
// its deadline, so the heard rhythm is exact to the sample.
//
// A speed other than 100 % scales each pause as the deadline is set (not the
// clock), and a loop plays a passage round and round until stopped.
#include "core/AppState.h"
#include "core/PlaySpeed.h"
#include "core/TimeBase.h"

#include <QString>
#include <cstdint>

namespace sev {

// The numeric list as the player sees it: lines and a current position.
class PlayerLines {
public:
    virtual ~PlayerLines() = default;
    virtual qsizetype count() const = 0;
    virtual QString line(qsizetype index) const = 0;
    virtual qsizetype position() const = 0;
    virtual void setPosition(qsizetype index) = 0;
};

// What the window does around the loop.
class PlayerHost {
public:
    virtual ~PlayerHost() = default;
    // The switch to Playing: status text, base colour, repaint, tool
    // buttons, note actions and list.
    virtual void enterPlaying() = 0;
    // Clear both selections.
    virtual void clearSelections() = 0;
    virtual void resetButtonStyles() = 0;
    // Select line i of the visible list (-1: none).
    virtual void selectVisible(qsizetype i) = 0;
    // resetButtonColors, then the note's button white.
    virtual void flashButton(int code) = 0;
    virtual void showPlayCounter(std::int64_t value) = 0;
    // The switch back to Idle, in full.
    virtual void leavePlaying() = 0;
};

class Player {
public:
    Player(AppState &state, EventPump &pump, Clock &clock, SoundSink &sink);

    bool playing() const { return m_playing; }

    // Plays the list (the window has already moved the focus to it).
    // Returns when playback has ended. A malformed line ends playback in full
    // and then throws CommandError. Does nothing while already playing.
    void play(PlayerLines &lines, PlayerHost &host);

    // Stop request: the loop notices it at its next check.
    void requestStop() { m_state.StopPlayback = true; }

    // Speed in per cent (one of kPlaySpeeds; anything else plays at 100).
    // A change during playback counts from the next pause on.
    void setSpeed(int percent) { m_speed = isPlaySpeed(percent) ? percent : kNormalSpeed; }
    int speed() const { return m_speed; }

    // Loop: when on, the next playback runs lines first..last (-1: the first
    // or the last line of the list) round and round until stopped. At the
    // seam the first line's note follows the last line's after the last
    // line's own pause. The passage is taken when playback starts; switching
    // the loop off while it plays ends playback at the end of the passage.
    void setLoop(bool on, qsizetype first = -1, qsizetype last = -1)
    {
        m_loopOn = on;
        m_loopFirst = first;
        m_loopLast = last;
    }
    bool loopOn() const { return m_loopOn; }

private:
    void loop(PlayerLines &lines, PlayerHost &host);
    // Waits the cycles of a pause from lineStart; before the first note of a
    // playback, lineStart moves to the end of the first event pass.
    // The last cycle ends `gap` after lineStart.
    bool waitCycles(std::int64_t cycles, Duration gap, TimePoint &lineStart, PlayerHost &host);

    AppState &m_state;
    EventPump &m_pump;
    Clock &m_clock;
    SoundSink &m_sink;
    bool m_playing = false;
    Duration m_modalSeen{};
    Duration m_shift{};  // modal and stalled time to add to every deadline since the start
    bool m_started = false; // the tune's time base is fixed (first pass done or a note asked for)
    int m_speed = kNormalSpeed;
    bool m_loopOn = false;
    qsizetype m_loopFirst = -1;
    qsizetype m_loopLast = -1;
};

} // namespace sev
