#pragma once
// The main window: the note pad, the status button, the recording switch,
// the lists, the change panel, the tool bar and the pop-up menu. It wires
// the toolkit-free pieces (recorder, player, note list, settings) to Qt and
// stays a dispatcher: the work is done in core/, document/ and settings/.
#include "core/AppState.h"
#include "core/Player.h"
#include "core/Recorder.h"
#include "core/TimeBase.h"
#include "settings/Settings.h"
#include "ui/Action.h"
#include "ui/RzButton.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace sev {

class KeyDispatcher;
class ToolStrip;
class NoteList;
class NoteListModel;
class NoteListView;
class QtEventPump;

class TForm1 : public QWidget, public SettingsTarget, private PlayerHost {
    Q_OBJECT
public:
    struct Options {
        SoundSink *sound = nullptr;      // required
        QStringList arguments;           // command-line parameters (program name excluded)
        Clock *clock = nullptr;          // defaults to the steady clock
        EventPump *pump = nullptr;       // defaults to the Qt event pump
    };

    explicit TForm1(const Options &options, QWidget *parent = nullptr);
    ~TForm1() override;

    AppState &state() { return m_state; }
    NoteList &notes() { return *m_notes; }
    Recorder &recorder() { return m_recorder; }
    Player &player() { return m_player; }
    Clock &clock() { return *m_clock; }
    EventPump &pump() { return *m_pump; }

    // Creation step: outer size, the command-line open, the settings.
    void FormCreate();

    // --- controls, under the names the whole program uses ---
    QWidget *CoolBar1 = nullptr;
    ToolStrip *ToolBar1 = nullptr;
    QWidget *Kontroller = nullptr;
    std::array<RzButton *, 14> N{};
    QCheckBox *oto_kayit = nullptr;
    QPushButton *DURUMM = nullptr;
    QLabel *lblTimer = nullptr;
    QFrame *Bevel2 = nullptr;
    NoteListView *ListBox1 = nullptr;
    QLabel *Label5 = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    // change panel
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    RzButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
             *SpeedButton4 = nullptr;
    // tool bar buttons
    QToolButton *ToolButton2 = nullptr, *PLAY_ = nullptr, *PAUSE_ = nullptr, *RzButton1 = nullptr,
                *newButton = nullptr, *openButton = nullptr, *saveButton = nullptr, *bilgi = nullptr;
    QMenu *kisayol_menusu = nullptr;

    // Every TRzButton of the window, in the order the window owns them.
    QList<RzButton *> allRzButtons() const;
    Action *action(const QString &name) const { return m_actions.value(name); }
    Action *noteAction(int code) const { return code >= 0 && code < 14 ? m_noteActions[code] : nullptr; }
    QList<Action *> actions() const { return m_actionList; }
    KeyDispatcher &keyDispatcher() { return *m_keys; }

    // --- operations ---
    void pressNote(Action *action, RzButton *button);
    void stopRecording();
    void resetButtonStyles();
    void resetButtonColors();
    void oto_kayitClick();
    void HintlerDeactivate();
    void PLAY_Click();
    void PAUSE_Click();
    void mnliste();
    void KontrollerDblClick();
    void recountLabel();
    QString statusText() const;
    // The running wait-cycle count written to the hidden timer label.
    std::int64_t timerValue() const { return m_timerValue; }
    void setStatusText(const QString &text);

    // Outer (frame) geometry as the platform reports it.
    QSize outerSize() const;
    void setOuterSize(int width, int height);

    // Hooks that the settings store plugs into (load at creation, save at close).
    std::function<void()> loadSettingsHook;
    std::function<void()> saveSettingsHook;
    // Open the note list named in `fileName` as the command-line start does.
    std::function<void(const QString &fileName)> commandLineOpenHook;
    // Commands wired in by the program (windows created after this one).
    std::function<void()> bilgiClick, DosyaTrTanmla1Click;

    // --- note list commands ---
    void newClick();
    void mndosyaacExecute();
    void openFromCommandLine(const QString &fileName);
    void saveClick();
    void mnnotadonusturExecute();
    void ListBox1Click();
    void ListBox1DblClick();
    void mndegistirExecute();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void mnsilExecute();
    void shiftAll(bool add);
    void mntumsifirlaExecute();
    void mnayarlarExecute();

    // Runs the command bound to a 16-bit shortcut value: pop-up menu entries
    // first, then the window's actions. False when nothing matched.
    bool dispatchShortcut(quint16 value);
    bool isShortcutBound(quint16 value) const;
    // Runs an action as the menu would: through the general error handler.
    void runMenuCommand(const QString &actionName);
    bool runGuarded(const std::function<void()> &command);
    void popupMenu(const QPoint &globalPos);
    void setToolVisible(QToolButton *button, bool visible);

    // The steady-clock time of the input event being handled (the key or
    // mouse press that caused the current command), or now.
    TimePoint causeTime() const;
    void setCauseTime(TimePoint t) { m_cause = t; m_hasCause = true; }
    // Ends a drag of the window by its pad (any later key or click does too:
    // the window manager may keep the button release to itself).
    void endPadDrag();
    void clearCauseTime() { m_hasCause = false; }

    // --- colours, as the settings store and the colour commands see them ---
    TColor windowColor() const override { return m_windowColor; }
    void setWindowColor(TColor c) override;
    TColor panel1Color() const override { return m_panel1Color; }
    void setPanel1Color(TColor c) override;
    TColor panel2Color() const { return m_panel2Color; }
    void setPanel2Color(TColor c) override;
    TColor kontrollerColor() const override { return m_kontrollerColor; }
    void setKontrollerColor(TColor c) override;
    TColor listColor() const override { return m_listColor; }
    void setListColor(TColor c) override;
    TColor listTextColor() const override { return m_listTextColor; }
    void setListTextColor(TColor c) override;
    TColor noteButtonTextColor() const override;
    TColor noteButtonFaceColor() const override;
    void setAllButtonsTextColor(TColor c) override;
    void setAllButtonsFaceColor(TColor c) override;
    void setTimeCaptions(std::int32_t step) override;

    // --- view scale and colour commands ---
    void ScaleBy(int m, int d);
    void mnScale(int percent);   // mn80 .. mn200
    void mn100();
    void mnbk();
    void runColourCommand(const QString &actionName);
    void mnvarsayilanExecute();
    void centreOnScreen();
    QList<QColor> &customColors();

signals:
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildPad();
    void buildChangePanel();
    void buildActions();
    void buildToolBar();
    void buildMenu();
    void FormShow();
    struct MenuEntry {
        QAction *qaction;
        Action *linked;              // entry linked to an action, or
        quint16 shortcut;            // its own shortcut and handler
        std::function<void()> run;
    };
    QAction *addMenuEntry(QMenu *menu, const char *name, const QString &caption, int image,
                          quint16 shortcut, std::function<void()> run);
    QAction *addMenuEntry(QMenu *menu, const char *name, Action *linked,
                          const QString &ownCaption = QString());
    void runMenuEntry(QAction *qa);
    struct ShortcutTarget {
        const MenuEntry *entry = nullptr;
        Action *action = nullptr;
    };
    ShortcutTarget findShortcut(quint16 value) const;
    void wireDocumentCommands();
    void wireViewCommands();
    void scaleControls(QWidget *container, int m, int d);
    TColor pickColor(TColor start);
    void repaintFrame();
    void showError(const QString &text, bool warningIcon = false);
    void stopPlaybackFirst();
    void focusList();
    bool askToStopRecording();
    void noteMouseEnter(int code);
    void noteMouseLeave(int code);
    void appendRecordedNote(int code, std::int64_t pause, const QString &caption);

    // PlayerHost
    void enterPlaying() override;
    void clearSelections() override;
    void selectVisible(qsizetype i) override;
    void flashButton(int code) override;
    void showPlayCounter(std::int64_t value) override;
    void leavePlaying() override;

    AppState m_state;
    SoundSink *m_sound;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<QtEventPump> m_ownPump;
    Clock *m_clock;
    EventPump *m_pump;
    std::unique_ptr<NoteList> m_notes;
    Recorder m_recorder;
    Player m_player;
    std::unique_ptr<KeyDispatcher> m_keys;
    QStringList m_arguments;
    QString m_openFileName;
    QString m_bkHeight;
    std::int64_t m_timerValue = 0;
    NoteListModel *m_listModel = nullptr;
    QSize m_wantedOuter;
    QList<QColor> m_customColors;
    QHash<QString, Action *> m_actions;
    QList<MenuEntry> m_menuEntries;
    QList<Action *> m_actionList;
    std::array<Action *, 14> m_noteActions{};
    bool m_shownOnce = false;
    bool m_padDragging = false;
    bool m_systemMove = false;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartWindow;
    TColor m_windowColor = clBtnFace;
    TColor m_panel1Color = clBtnFace;
    TColor m_panel2Color = clBtnFace;
    TColor m_kontrollerColor = clSilver;
    TColor m_listColor = 13154717;
    TColor m_listTextColor = clWindowText;
    TimePoint m_cause{};
    bool m_hasCause = false;
};

} // namespace sev
