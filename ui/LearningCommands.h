#pragma once
// Learning a tune and keeping time: the usul metronome (its usul, tempo,
// volume and count-in, on or off), recording after a count-in, the two
// learning modes ("Adım Adım Öğren", "Birlikte Çal") with the next note's
// button lit and its key shown, and what is set shown on the pad while
// nothing plays. The sessions themselves live in music/.
#include "base/Color.h"
#include "document/NoteList.h"
#include "music/Lesson.h"
#include "music/Metronome.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;

namespace sev {

class MainWindow;
class PadButton;

class LearningCommands : public QObject, private TimedLessonHost, private NoteListListener {
    Q_OBJECT
public:
    // The colour of the button of the note a lesson waits for.
    static constexpr TColor LitColour = rgbColor(0xFF, 0xA0, 0x33); // amber
    // How far ahead of its first unit a metronome is started: the plan
    // reaches the engine before the first stroke's frame is mixed.
    static constexpr Duration StartLead = std::chrono::milliseconds(60);
    // Without a metronome, "Birlikte Çal" starts this long after the command.
    static constexpr Duration ReadyTime = std::chrono::seconds(2);

    LearningCommands(MainWindow &window, MetronomeSink *metronome);
    ~LearningCommands() override;

    // The "Metronom" and "Öğren" submenus, at the end of `menu`.
    void buildEntries(QMenu *menu);
    // After the settings are loaded: the usul, tempo, count-in and switch.
    void applySettings();

    // ---- metronome
    void setMetronomeOn(bool on);
    bool metronomeOn() const { return m_on; }
    void toggleMetronome() { setMetronomeOn(!m_on); }
    void setUsul(int usul);
    int usul() const { return m_usul; }
    void setTempo(int tempo);
    int tempo() const { return m_tempo; }
    void askTempo();
    void setCountIn(int cycles);
    int countIn() const { return m_countIn; }
    void setVolume(int percent);
    void setLoopSpeedUp(int points);
    void setPlayAlong(bool on);
    // The plan the metronome runs (or would run) now.
    const MetronomePlan &plan() const { return m_plan; }
    // The plan a sound export carries: the metronome as set, from the tune's start.
    MetronomePlan exportPlan() const;

    // ---- starts on the cycle
    // Before playback starts: false when a lesson runs (no playback then);
    // otherwise puts the first note on a new cycle of a running metronome.
    bool beforePlayback();
    // "Sayarak Kayda Başla": the metronome counts in, then the recording's
    // first note may come; its pause counts from the count-in's end.
    void startCountInRecording();

    // ---- lessons
    void startStepLesson();
    void startTimedLesson();
    void stopLesson();
    bool lessonRunning() const { return m_step || (m_timed && m_timed->running()); }
    const StepLesson *stepLesson() const { return m_step.get(); }
    const TimedLesson *timedLesson() const { return m_timed.get(); }
    // A note key during a lesson: it sounds and the lesson judges it; true
    // when a lesson took it (it is then not recorded).
    bool takePress(int code, PadButton *button, TimePoint cause);
    // The lit button's note (-1: none).
    int litNote() const { return m_lit; }

    // ---- what is set
    QLabel *indicator() const { return m_indicator; }
    void updateIndicator();

private:
    void sendPlan();
    void restartMetronome(TimePoint start);
    void saveToState();
    void updateEntries();
    std::optional<std::vector<LessonNote>> lessonPassage();
    void light(const LessonNote &note);
    void unlight();
    void stepFinished();
    QString noteWithKey(int code) const;
    void showSummary(const QString &title, const QString &text);

    // TimedLessonHost
    void showNext(qsizetype i, const LessonNote &note) override;
    void lessonEnded() override;
    // NoteListListener: the indicator shows the loop's marks.
    void listReset() override { updateIndicator(); }
    void rowsAppended(qsizetype, qsizetype) override {}
    void rowChanged(qsizetype) override {}
    void rowRemoved(qsizetype) override {}
    void marksChanged() override { updateIndicator(); }

    MainWindow &m_w;
    MetronomeSink *m_sink;
    MetronomePlan m_plan;
    bool m_on = false;
    int m_usul = DefaultUsul;
    int m_tempo = DefaultTempo;
    int m_countIn = 0;
    int m_volume = 60;
    int m_speedUp = 0;
    bool m_playAlong = true;

    std::unique_ptr<StepLesson> m_step;
    std::unique_ptr<TimedLesson> m_timed;
    int m_lit = -1;
    TColor m_litWasColour = 0;
    QString m_litWasText;

    QLabel *m_indicator = nullptr;
    QAction *m_onEntry = nullptr;
    QAction *m_playAlongEntry = nullptr;
    QList<QAction *> m_usulEntries, m_countInEntries, m_volumeEntries, m_speedUpEntries;
};

} // namespace sev
