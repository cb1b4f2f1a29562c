#pragma once
// Learning a tune: the two learning modes ("Adım Adım Öğren", "Birlikte Çal")
// with the next note's button lit and its key shown, a looped passage that
// gets faster round by round, the metronome (MetronomeCommands) that keeps
// time for all of it, and what is set shown on the pad while nothing plays.
// The sessions themselves live in music/.
#include "base/Color.h"
#include "document/NoteList.h"
#include "music/Lesson.h"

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
class MetronomeCommands;
class MetronomeSink;
class PadButton;

class LearningCommands : public QObject, private TimedLessonHost, private NoteListListener {
    Q_OBJECT
public:
    // The colour of the button of the note a lesson waits for.
    static constexpr TColor LitColour = rgbColor(0xFF, 0xA0, 0x33); // amber
    // Without a metronome, "Birlikte Çal" starts this long after the command.
    static constexpr Duration ReadyTime = std::chrono::seconds(2);
    // How the tune's own notes sound under the user's in "Birlikte Çal".
    enum class PlayAlong { Normal, Quiet, Silent };
    // The level of a quiet one against a note the user plays.
    static constexpr float QuietGain = 0.3f;

    LearningCommands(MainWindow &window, MetronomeSink *metronome);
    ~LearningCommands() override;

    MetronomeCommands &metronome() { return *m_metronome; }

    // The "Metronom" and "Öğren" submenus, at the end of `menu`.
    void buildEntries(QMenu *menu);
    // After the settings are loaded.
    void applySettings();

    void setLoopSpeedUp(int points);
    void setPlayAlong(PlayAlong playAlong);
    PlayAlong playAlong() const { return m_playAlong; }

    // Before playback starts: false when a lesson runs (no playback then);
    // otherwise puts the first note on a new cycle of a running metronome.
    bool beforePlayback();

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

    QLabel *indicator() const { return m_indicator; }
    void updateIndicator();

private:
    void updateEntries();
    std::optional<std::vector<LessonNote>> lessonPassage();
    void light(const LessonNote &note);
    void unlight();
    void stepFinished();
    // The step lesson's next note in the status, with its key.
    void showNextStep();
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
    MetronomeCommands *m_metronome; // a child of the window, deleted with this
    int m_speedUp = 0;
    PlayAlong m_playAlong = PlayAlong::Normal;

    std::unique_ptr<StepLesson> m_step;
    std::unique_ptr<TimedLesson> m_timed;
    int m_lit = -1;
    TColor m_litWasColour = 0;
    QString m_litWasText;

    QLabel *m_indicator = nullptr;
    QList<QAction *> m_playAlongEntries; // in the order of PlayAlong
    QList<QAction *> m_speedUpEntries;
};

} // namespace sev
