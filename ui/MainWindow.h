#pragma once
// The main window: the note pad, the status button, the recording switch,
// the lists, the change panel, the tool bar and the pop-up menu. It wires
// the toolkit-free pieces (recorder, player, note list, settings) to Qt and
// stays a dispatcher: the work is done in core/, document/ and settings/.
#include "music/AppState.h"
#include "music/NoteTable.h"
#include "music/Player.h"
#include "music/Recorder.h"
#include "base/TimeBase.h"
#include "settings/Settings.h"
#include "ui/Action.h"
#include "ui/CommandMap.h"
#include "ui/KeyDispatcher.h"
#include "ui/PadButton.h"
#include "ui/WindowColours.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTimer;

namespace sev {

class ChangePanel;
class EditHistory;
class ToolStrip;
class NoteList;
class NoteListModel;
class NoteListView;
class QtEventLoop;

// What the window keeps for itself: the values the settings hold (time step,
// view scale) and the rest of its state.
struct WindowState : SettingsValues {
    TColor ButtonBaseColor = 0;       // note button colour when not flashing
    QString ProgramDir;               // program directory with trailing separator
    bool ScaleApplied = false;        // the stored view scale has been applied
    bool CommandLineOpen = false;     // a note list is being opened from the command line
};

// The window's controls.
struct MainWindowWidgets {
    QWidget *toolBarFrame = nullptr;
    ToolStrip *toolBar = nullptr;
    QWidget *pad = nullptr;
    std::array<PadButton *, NoteCount> noteButtons{};
    QCheckBox *autoRecord = nullptr;
    QPushButton *statusButton = nullptr;
    QLabel *soundIndicator = nullptr;  // what plays and its delay, always in view
    QFrame *padDivider = nullptr;
    NoteListView *noteListView = nullptr;
    QLabel *noteCountLabel = nullptr;
    ChangePanel *changePanel = nullptr;
    QFrame *messagePanel = nullptr;
    // tool bar buttons
    QToolButton *menuButton = nullptr, *playButton = nullptr, *stopButton = nullptr, *listButton = nullptr,
                *newButton = nullptr, *openButton = nullptr, *saveButton = nullptr, *aboutButton = nullptr;
};

class MainWindow : public QWidget, private PlayerHost {
    Q_OBJECT
public:
    struct Options {
        SoundSink *sound = nullptr;      // required
        QStringList arguments;           // command-line parameters (program name excluded)
        Clock *clock = nullptr;          // defaults to the steady clock
        EventLoop *loop = nullptr;       // defaults to the Qt event loop
    };

    explicit MainWindow(const Options &options, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppState &state() { return m_state; }
    WindowState &ownState() { return m_window; }
    NoteList &notes() { return *m_notes; }
    EditHistory &history() { return *m_history; }
    Recorder &recorder() { return m_recorder; }
    Player &player() { return m_player; }
    Clock &clock() { return *m_clock; }
    EventLoop &loop() { return *m_loop; }
    const MainWindowWidgets &ui() const { return m_ui; }
    CommandMap &commands() { return *m_commands; }

    // Creation: outer size, the command-line open, the settings.
    void startUp();

    // Every pad button of the window (note buttons, then the change panel's),
    // the set the button colour commands reach.
    QList<PadButton *> allPadButtons() const;
    Action *action(const QString &id) const { return m_commands->action(id); }
    Action *noteAction(int code) const { return isNoteCode(code) ? m_noteActions[code] : nullptr; }
    QList<Action *> actions() const { return m_commands->actions(); }

    // --- playing and recording ---
    void pressNote(Action *action, PadButton *button);
    void stopRecording();
    void resetButtonStyles();
    void resetButtonColors();
    void autoRecordClicked();
    void appDeactivated();
    void play();
    void stopPlayback();
    void toggleListPane();
    void padDoubleClicked();
    void recountLabel();
    QString statusText() const;
    void setStatusText(const QString &text);
    // The sound output's short state ("PipeWire · 11,5 ms", "Ses yok").
    void setSoundIndicator(const QString &text);

    // Outer (frame) geometry as the platform reports it.
    QSize outerSize() const;
    void setOuterSize(int width, int height);

    // Hooks that the settings store plugs into (load at creation, save at close).
    std::function<void()> loadSettingsHook;
    std::function<void()> saveSettingsHook;
    // Open the note list named in `fileName` as the command-line start does.
    std::function<void(const QString &fileName)> commandLineOpenHook;
    // Commands wired in by the program (windows created after this one).
    std::function<void()> showAboutHook, registerFileTypeHook;

    // --- note list commands ---
    void newList();
    void openList();
    void openFromCommandLine(const QString &fileName);
    void openOutsideTune(const QString &fileName);
    void saveList();
    // The numeric list as a sound file (WAV or FLAC, by the type chosen)
    // and as a MIDI file.
    void saveSound();
    void saveMidi();
    void exportText();
    void selectListLine();
    void listDoubleClicked();
    void changeSelected();
    void listenNewNote();
    void applyNoteChange();
    void cancelChange();
    void listenOldNote();
    void deleteSelected();
    void shiftAll(bool add);
    void continueShiftAll();
    // All + and All - give the window a turn once a piece of the walk has
    // taken `slice`, looking at the clock every `checkEvery` lines (tests
    // make a short walk give a turn after every line).
    void setWalkPacing(Duration slice, int checkEvery)
    {
        m_walkSlice = slice;
        m_walkCheckEvery = std::max(1, checkEvery);
    }
    void resetAllPausesCommand();
    void askTimeStep();

    // --- tuning ---
    // Each note's offset and the ahenk: kept with the settings, given to the
    // sound at once and used by the hover hints and the exports.
    const Tuning &tuning() const { return m_window.NoteTuning; }
    void setTuning(const Tuning &tuning);
    // Opens the tuning dialog (wired in by the program).
    std::function<void()> tuningDialogHook;
    // Sounds a note now, without recording it (the tuning dialog's buttons).
    void listenToNote(int code);

    // --- practising: undo, speed, loop ---
    void undoEdit();
    void redoEdit();
    void setPlaySpeed(int percent);
    void playSlower();
    void playFaster();
    void toggleLoop();
    bool loopOn() const { return m_loopOn; }
    void markLoopStart();
    void markLoopEnd();
    void clearLoopMarks();

    // Runs an action as the menu would: through the general error handler.
    void runMenuCommand(const QString &id) { m_commands->run(id); }
    bool runGuarded(const std::function<void()> &command);
    void setToolVisible(QToolButton *button, bool visible);

    // The steady-clock time of the input event being handled (the key or
    // mouse press that caused the current command), or now.
    TimePoint causeTime() const { return m_cause.get(); }
    // Ends a drag of the window by its pad (any later key or click does too:
    // the window manager may keep the button release to itself).
    void endPadDrag();

    // --- colours, as the settings store and the colour commands see them ---
    WindowColours &colours() { return *m_colours; }
    const WindowColours &colours() const { return *m_colours; }
    void setTimeCaptions(std::int32_t step);

    // --- view scale and colour commands ---
    void scaleBy(int m, int d);
    void setViewScale(int percent);
    void resetViewScale();
    void toggleWindowHeight();
    void runColourCommand(const QString &id);
    void setDefaultColours();
    void centreOnScreen();

signals:
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildPad();
    void buildActions();
    void buildToolBar();
    void buildMenu();
    void firstShow();
    void wireDocumentCommands();
    void wireViewCommands();
    void scaleControls(QWidget *container, int m, int d);
    void fitClientArea();
    // The window's frame as the platform reports it (none before it is shown).
    QMargins windowFrame() const;
    void windowHandleEvent(QEvent *event);
    // Gives the window the outer size asked for before its frame was known.
    void frameBecameKnown(const QMargins &frame);
    void repaintFrame();
    void showError(const QString &text, bool warningIcon = false);
    void stopPlaybackFirst();
    void focusList();
    bool askToStopRecording();
    // The start of the sound and MIDI exports, as of Save: nothing for an
    // empty list, the recording question, then the save dialog's name.
    QString askExportName(const QString &caption, const QString &filter, const QString &suffix);
    void noteMouseEnter(int code);
    void noteMouseLeave(int code);
    void appendRecordedNote(int code, std::int64_t pause, const QString &caption, bool startsRun);
    void buildPracticeActions();
    void buildPlayingEntries(QMenu *run);
    void buildUndoEntries(QMenu *menu);
    void wirePracticeCommands();
    void updateUndoEntries();
    void updateSpeedEntries();
    QString playingStatus() const;
    bool markableLine(qsizetype &k);

    // PlayerHost
    void enterPlaying() override;
    void clearSelections() override;
    void selectVisible(qsizetype i) override;
    void flashButton(int code) override;
    void leavePlaying() override;

    AppState m_state;
    WindowState m_window;
    MainWindowWidgets m_ui;
    SoundSink *m_sound;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<QtEventLoop> m_ownLoop;
    Clock *m_clock;
    EventLoop *m_loop;
    std::unique_ptr<NoteList> m_notes;
    std::unique_ptr<EditHistory> m_history; // listens to m_notes: goes first
    Recorder m_recorder;
    Player m_player;
    // All + / All -: the pieces of a long walk follow each other on the loop.
    Duration m_walkSlice = std::chrono::milliseconds(50);
    int m_walkCheckEvery = 1024;
    std::unique_ptr<Timer> m_walkTimer;
    CauseTime m_cause;
    CommandMap *m_commands = nullptr;  // owned by the window
    KeyDispatcher *m_keys = nullptr;   // owned by the window
    QStringList m_arguments;
    QString m_openFileName;
    QString m_savedHeight;
    NoteListModel *m_listModel = nullptr;
    // Until the window manager's frame is known (the first expose), the
    // outer size asked for and the view scalings applied since then.
    static constexpr int FramePollMs = 25, FramePolls = 40; // up to a second
    bool m_frameKnown = false;
    QTimer *m_frameWatch = nullptr;
    QMargins m_frameSeen;
    QSize m_pendingOuter;
    QList<std::pair<int, int>> m_pendingScales;
    std::array<Action *, NoteCount> m_noteActions{};
    bool m_shownOnce = false;
    static constexpr int PadMoveThreshold = 3; // pixels a click may wobble and stay a click
    bool m_padPressed = false;
    bool m_padDragging = false;
    bool m_regainedInput = false;   // the window manager gave pointer and keyboard back
    TimePoint m_lastDragMove{};     // when the window last moved during a drag
    bool m_systemMove = false;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartWindow;
    std::unique_ptr<WindowColours> m_colours;
    bool m_loopOn = false;
    QList<QAction *> m_speedEntries;
    QAction *m_undoEntry = nullptr;
    QAction *m_redoEntry = nullptr;
    QAction *m_loopEntry = nullptr;
};

} // namespace sev
