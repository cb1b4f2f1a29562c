#pragma once
// The main window: the note pad, the status button, the recording switch,
// the lists, the change panel, the tool bar and the pop-up menu. It builds
// its widgets and wires them; the commands live in objects by topic
// (DocumentCommands, PlaybackCommands, ViewCommands), the work in music/,
// document/ and settings/.
#include "base/TimeBase.h"
#include "music/AppState.h"
#include "music/Metronome.h"
#include "music/NoteTable.h"
#include "music/Player.h"
#include "music/Recorder.h"
#include "settings/Settings.h"
#include "ui/Action.h"
#include "ui/Language.h"
#include "ui/CommandMap.h"
#include "ui/KeyDispatcher.h"
#include "ui/PadButton.h"
#include "ui/WindowColours.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace sev {

class ChangePanel;
class DocumentCommands;
class LearningCommands;
class EditHistory;
class NoteList;
class NoteListModel;
class NoteListView;
class PadDrag;
class PlaybackCommands;
class StatusLine;
class QtEventLoop;
class ToolStrip;
class ViewCommands;
class WindowFrame;
class WorkKeeper;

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
    StatusLine *statusButton = nullptr;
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

class MainWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        SoundSink *sound = nullptr;      // required
        QStringList arguments;           // command-line parameters (program name excluded)
        Clock *clock = nullptr;          // defaults to the steady clock
        EventLoop *loop = nullptr;       // defaults to the Qt event loop
        MetronomeSink *metronome = nullptr; // where the metronome is heard; none: silent
        QString journalFolder;           // the recovery journal's folder (none when empty)
    };

    explicit MainWindow(const Options &options, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppState &state() { return m_state; }
    WindowState &ownState() { return m_window; }
    NoteList &notes() { return *m_notes; }
    EditHistory &history() { return *m_history; }
    // The journal, the question before unsaved work goes, the title.
    WorkKeeper &work() { return *m_work; }
    Recorder &recorder() { return m_recorder; }
    Player &player() { return m_player; }
    SoundSink &sound() { return *m_sound; }
    Clock &clock() { return *m_clock; }
    EventLoop &loop() { return *m_loop; }
    const MainWindowWidgets &ui() const { return m_ui; }
    CommandMap &commands() { return *m_commands; }
    WindowColours &colours() { return *m_colours; }
    const WindowColours &colours() const { return *m_colours; }

    // The commands by topic.
    DocumentCommands &document() { return *m_document; }
    PlaybackCommands &playback() { return *m_playback; }
    LearningCommands &learning() { return *m_learning; }
    ViewCommands &view() { return *m_view; }
    WindowFrame &frame() { return *m_frame; }

    // Creation: outer size, the command-line open, the settings.
    void startUp();

    // Every pad button of the window (note buttons, then the change panel's),
    // the set the button colour commands reach.
    QList<PadButton *> allPadButtons() const;
    Action *action(const QString &id) const { return m_commands->action(id); }
    Action *noteAction(int code) const { return isNoteCode(code) ? m_noteActions[code] : nullptr; }
    QList<Action *> actions() const { return m_commands->actions(); }

    QString statusText() const;
    // A status text as it is (a number, a name) or made from the program's
    // words, made again when the language changes.
    void setStatusText(const QString &text);
    void setStatusText(std::function<QString()> make);
    // The interface's language, kept in the settings; every text follows at once.
    void setLanguage(Language language);
    // The sound output's short state ("PipeWire · 11,5 ms", "Ses yok"),
    // made again when the language changes.
    void setSoundIndicator(std::function<QString()> make);
    void recountLabel();
    void toggleListPane();
    void setToolVisible(QToolButton *button, bool visible);
    // Puts the focus in the list when it can take it.
    void focusList();
    void showError(const QString &text, bool warningIcon = false);

    // Outer (frame) geometry as the platform reports it.
    QSize outerSize() const;
    void setOuterSize(int width, int height);

    // Each note's offset and the ahenk: kept with the settings, given to the
    // sound at once and used by the hover hints and the exports.
    const Tuning &tuning() const { return m_window.NoteTuning; }
    void setTuning(const Tuning &tuning);
    // Sounds a note now, without recording it (the tuning dialog's buttons).
    void listenToNote(int code);

    // Runs an action as the menu would: through the general error handler.
    void runMenuCommand(const QString &id) { m_commands->run(id); }
    bool runGuarded(const std::function<void()> &command);

    // The steady-clock time of the input event being handled (the key or
    // mouse press that caused the current command), or now.
    TimePoint causeTime() const { return m_cause.get(); }
    // Ends a drag of the window by its pad (any later key or click does too:
    // the window manager may keep the button release to itself).
    void endPadDrag();

signals:
    void shown();
    // The settings store answers these: load at creation, save at close.
    void settingsLoadRequested();
    void settingsSaveRequested();
    // Commands the program wires in (windows created after this one).
    void registerFileTypeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildPad();
    void buildNoteActions();
    void buildToolBar();
    void wireWindowCommands();
    void firstShow();
    void appDeactivated();
    void noteMouseEnter(int code);
    void noteMouseLeave(int code);
    // Runs a command of the window through the general error handler.
    void guarded(const std::function<void()> &command);

    AppState m_state;
    WindowState m_window;
    MainWindowWidgets m_ui;
    SoundSink *m_sound;
    MetronomeSink *m_metronome;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<QtEventLoop> m_ownLoop;
    Clock *m_clock;
    EventLoop *m_loop;
    std::unique_ptr<NoteList> m_notes;
    std::unique_ptr<EditHistory> m_history; // listens to m_notes: goes first
    std::unique_ptr<WorkKeeper> m_work;     // listens to both: goes before them
    Recorder m_recorder;
    Player m_player;
    CauseTime m_cause;
    CommandMap *m_commands = nullptr;  // owned by the window
    KeyDispatcher *m_keys = nullptr;   // owned by the window
    QStringList m_arguments;
    NoteListModel *m_listModel = nullptr;
    std::array<Action *, NoteCount> m_noteActions{};
    bool m_shownOnce = false;
    std::unique_ptr<WindowColours> m_colours;
    std::unique_ptr<WindowFrame> m_frame;
    PadDrag *m_padDrag = nullptr;      // owned by the window
    DocumentCommands *m_document = nullptr;  // owned by the window
    PlaybackCommands *m_playback = nullptr;  // owned by the window
    LearningCommands *m_learning = nullptr;  // owned by the window
    ViewCommands *m_view = nullptr;          // owned by the window
};

} // namespace sev
