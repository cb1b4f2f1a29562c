#pragma once
// The player: a session on the event loop that walks the numeric note list
// and hands each note to the sound sink a little before it is due, with its
// exact due time as the cause, so the onsets keep the rhythm to the sample
// whatever the loop's timing. The due times are absolute (previous note's
// due time + pause), so the rhythm does not drift; the button flash and the
// list's selection follow as each note comes due.
//
// A speed other than 100 % scales each pause as its due time is set, and a
// loop plays a passage round and round until stopped. A modal interaction
// (a menu, a dialog) holds playback while it is open and moves the rest of
// the tune by its length; a stall of the whole program that leaves a note
// more than 50 ms late moves that note and the rest alike.
#include "music/AppState.h"
#include "music/PlaySpeed.h"
#include "base/TimeBase.h"

#include <QString>
#include <cstdint>
#include <memory>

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

// What the window does around playback.
class PlayerHost {
public:
    virtual ~PlayerHost() = default;
    // The switch to Playing: status text, base colour, tool buttons, note
    // actions and list.
    virtual void enterPlaying() = 0;
    // Clear both selections.
    virtual void clearSelections() = 0;
    virtual void resetButtonStyles() = 0;
    // Select line i of the visible list (-1: none).
    virtual void selectVisible(qsizetype i) = 0;
    // resetButtonColors, then the note's button white.
    virtual void flashButton(int code) = 0;
    // The switch back to Idle, in full.
    virtual void leavePlaying() = 0;
};

class Player {
public:
    // How long before its due time a note is handed to the sound sink: more
    // than the event loop is ever late by in ordinary use, so the sink has
    // it in time to place it on its exact sample.
    static constexpr Duration Lead = std::chrono::milliseconds(20);

    Player(AppState &state, EventLoop &loop, const Clock &clock, SoundSink &sink);
    ~Player();

    bool playing() const { return m_playing; }

    // Starts playing the list (the window has already moved the focus to
    // it) and returns; the notes follow from the event loop. `lines` and
    // `host` must outlive the playback. Does nothing while already playing
    // or for an empty list. A malformed line met later ends playback in full
    // and then throws an Error from the event loop's call.
    void play(PlayerLines &lines, PlayerHost &host);

    // Ends playback: at once no note follows and a note handed over but not
    // yet due is withdrawn; the window switches back to Idle as the event
    // loop next gets to the player (after the command that stopped it).
    void requestStop();

    // Speed in per cent (one of kPlaySpeeds; anything else plays at 100).
    // A change during playback counts from the next pause on.
    void setSpeed(int percent) { m_speed = m_playSpeed = isPlaySpeed(percent) ? percent : kNormalSpeed; }
    int speed() const { return m_speed; }
    // A looped passage played slower than 100 % gets faster by this many
    // per cent points each round (0..MaxLoopSpeedUp), up to 100 %.
    static constexpr int MaxLoopSpeedUp = 10;
    void setLoopSpeedUp(int points) { m_speedUp = points < 0 ? 0 : points > MaxLoopSpeedUp ? MaxLoopSpeedUp : points; }
    int loopSpeedUp() const { return m_speedUp; }
    // The speed the pauses play at now (the speed, raised round by round).
    int currentSpeed() const { return m_playSpeed; }

    // The next playback's first note is due no earlier than `at` (a cycle's
    // start of the metronome); the default is as soon as playback begins.
    void setStartAt(TimePoint at) { m_startAt = at; }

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
    enum class Phase { Start, Hand, Flash, Stop };
    void wake();
    // Walks on from the current line to the next note that takes time and
    // starts the timer for it; notes already due are handled on the way.
    void advance();
    void hand();
    void flash();
    // Stops the timer, withdraws a note not yet due, and switches back to Idle.
    void finish();
    void withdrawHanded();
    TimePoint dueShifted() const { return m_due + m_shift; }

    AppState &m_state;
    EventLoop &m_loop;
    const Clock &m_clock;
    SoundSink &m_sink;
    std::unique_ptr<Timer> m_timer;
    PlayerLines *m_lines = nullptr;
    PlayerHost *m_host = nullptr;
    bool m_playing = false;
    Phase m_phase = Phase::Start;

    // The walk: the passage first..last, the line i whose note comes next.
    bool m_looping = false;
    qsizetype m_first = 0, m_last = 0, m_i = 0;
    qsizetype m_end = 0;            // the list's length as playback started
    bool m_seam = false;            // this round began at the seam
    std::int32_t m_lastPause = -1;  // the end line's own pause, waited at the seam
    bool m_roundTookTime = false;
    int m_code = 0;                 // the note of line i
    bool m_handed = false;          // it went to the sink and is not due yet

    TimePoint m_due{};              // due time of line i's note (the previous one's while walking)
    Duration m_shift{};             // modal and stalled time added to every due time
    Duration m_modalSeen{};

    int m_speed = kNormalSpeed;
    int m_playSpeed = kNormalSpeed;
    int m_speedUp = 0;
    TimePoint m_startAt{};
    bool m_loopOn = false;
    qsizetype m_loopFirst = -1;
    qsizetype m_loopLast = -1;
};

} // namespace sev
