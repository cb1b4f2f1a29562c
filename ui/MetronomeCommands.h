#pragma once
// The usul metronome as the window offers it: its usul, tempo, volume and
// count-in, on or off, kept with the settings; starting a new cycle where
// playback or a lesson begins; and recording after a count-in. The strokes'
// times are the plan's (music/Metronome.h); the sound output places them.
//
// While a tune runs (playback, "Birlikte Çal") a menu or a dialog holds it
// and moves the rest of it on by the time it was open; the metronome holds
// with it: no stroke while it is open, and its cycles move on by as much, so
// the notes stay on the strokes they were on.
#include "base/TimeBase.h"
#include "music/Metronome.h"

#include <QList>
#include <QObject>
#include <memory>

class QAction;
class QMenu;

namespace sev {

class MainWindow;

class MetronomeCommands : public QObject {
    Q_OBJECT
public:
    // How far ahead of its first unit a metronome is started: the plan
    // reaches the engine before the first stroke's frame is mixed.
    static constexpr Duration StartLead = std::chrono::milliseconds(60);

    MetronomeCommands(MainWindow &window, MetronomeSink *sink);

    // The "Metronom" submenu, at the end of `menu`.
    void buildEntries(QMenu *menu);
    // After the settings are loaded: the usul, tempo, count-in and switch.
    void applySettings();

    void setOn(bool on);
    bool on() const { return m_on; }
    void toggle() { setOn(!m_on); }
    void setUsul(int usul);
    int usul() const { return m_usul; }
    void setTempo(int tempo);
    int tempo() const { return m_tempo; }
    void askTempo();
    void setCountIn(int cycles);
    int countIn() const { return m_countIn; }
    void setVolume(int percent);

    // The plan the metronome runs (or would run) now.
    const MetronomePlan &plan() const { return m_plan; }
    // The plan a sound export carries: the metronome as set, from the tune's start.
    MetronomePlan exportPlan() const;
    // A running metronome starts a new cycle a moment from now; returns when
    // (now when it is off). A tune starting on it from a menu holds with
    // the menu until it closes, and so does this cycle.
    TimePoint newCycleSoon();
    // Holding for a menu or a dialog now.
    bool holding() const { return m_holding; }
    // "Sayarak Kayda Başla": the metronome counts in, then the recording's
    // first note may come; its pause counts from the count-in's end.
    void startCountInRecording();

signals:
    // The switch, the usul or the tempo changed (what is set shows while idle).
    void changed();

private:
    void sendPlan();
    void restart(TimePoint start);
    void modalChanged(bool open);
    void hold();
    bool tuneRunning() const;
    void saveToState();
    void updateEntries();
    void announce();

    MainWindow &m_w;
    MetronomeSink *m_sink;
    MetronomePlan m_plan;
    bool m_on = false;
    int m_usul = DefaultUsul;
    int m_tempo = DefaultTempo;
    int m_countIn = 0;
    int m_volume = 60;
    QAction *m_onEntry = nullptr;
    QList<QAction *> m_usulEntries, m_countInEntries, m_volumeEntries;
    std::unique_ptr<ModalWatch> m_modalWatch;
    bool m_holding = false;
    TimePoint m_heldAt{};        // no stroke from here while holding
    Duration m_modalAtHold{};    // the loop's modal time when the hold began
};

} // namespace sev
