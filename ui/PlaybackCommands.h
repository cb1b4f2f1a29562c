#pragma once
// Playing and practising: a note key's sound and its recording, the status
// of the recording, playback of the list with its button flashes, the
// playback speed and the looped passage with its marks.
#include "base/TimeBase.h"
#include "music/Player.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;

namespace sev {

class Action;
class MainWindow;
class PadButton;

class PlaybackCommands : public QObject, private PlayerHost {
    Q_OBJECT
public:
    explicit PlaybackCommands(MainWindow &window);

    // A note key or pad button went down.
    void pressNote(Action *action, PadButton *button);
    void stopRecording();
    void autoRecordClicked();
    // Another program took the input: a recording ends.
    void deactivated();
    void resetButtonStyles();
    void resetButtonColors();

    void play();
    void stopPlayback();
    // A command that changes the lists first ends a running all-notes walk
    // (it must not go on over a list that changed under it), then playback.
    void stopPlaybackFirst();
    // Asks whether a running recording may stop; true when none runs or it
    // stopped.
    bool askToStopRecording();

    void setPlaySpeed(int percent);
    void playSlower();
    void playFaster();
    void toggleLoop();
    bool loopOn() const { return m_loopOn; }
    void markLoopStart();
    void markLoopEnd();
    void clearLoopMarks();

    // The run menu's playing entries (speed and loop), after its first ones.
    void buildPlayingEntries(QMenu *run);

signals:
    // The speed or the loop changed (what is set shows while idle).
    void practiceChanged();

private:
    void wire();
    void updateSpeedEntries();
    // The tool bar, the file buttons, the note keys and the list while playing or not.
    void showPlayingControls(bool playing);
    std::function<QString()> playingStatus() const;
    bool markableLine(qsizetype &k);
    void appendRecordedNote(int code, std::int64_t pause, const QString &caption, bool startsRun);

    // PlayerHost
    void enterPlaying() override;
    void clearSelections() override;
    void selectVisible(qsizetype i) override;
    void flashButton(int code) override;
    void leavePlaying() override;

    MainWindow &m_w;
    bool m_loopOn = false;
    QList<QAction *> m_speedEntries;
    QAction *m_loopEntry = nullptr;
};

} // namespace sev
