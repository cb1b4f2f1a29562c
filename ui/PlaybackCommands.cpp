#include "ui/PlaybackCommands.h"

#include "document/EditHistory.h"
#include "document/NoteList.h"
#include "music/NoteLine.h"
#include "music/NoteTable.h"
#include "music/PlaySpeed.h"
#include "ui/ChangePanel.h"
#include "ui/ColorConv.h"
#include "ui/CommandMap.h"
#include "ui/Language.h"
#include "ui/Dialogs.h"
#include "ui/DocumentCommands.h"
#include "ui/LearningCommands.h"
#include "ui/MainWindow.h"
#include "ui/StatusLine.h"
#include "ui/NoteListView.h"
#include "ui/QtEventLoop.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace sev {

namespace {
// The status texts, worded again whenever the language changes.
std::function<QString()> status(const char *text)
{
    return [text] { return PlaybackCommands::tr(text); };
}
//: The status while notes are recorded; clicking the status stops it.
const char *const kRecording = QT_TRANSLATE_NOOP("sev::PlaybackCommands", "Kayıt yapılıyor... DUR");
const char *const kFree = QT_TRANSLATE_NOOP("sev::PlaybackCommands", "Serbest...(Kayıt Yok)");
const char *const kRecordingDone = QT_TRANSLATE_NOOP("sev::PlaybackCommands", "Kayıt İşlemi Tamamlandı");
const char *const kStopped = QT_TRANSLATE_NOOP("sev::PlaybackCommands", "İşlem Durduruldu...");
const char *const kPlayDone = QT_TRANSLATE_NOOP("sev::PlaybackCommands", "İşlem Tamamlandı...");

// Shortcut values (Ctrl 0x4000, Shift 0x2000 on the virtual-key code): the
// function keys beside the playing keys Ctrl+F9..F11, which no note key and
// no other command uses.
constexpr quint16 kMarkStartKey = 0x4000 | 0x74;  // Ctrl+F5
constexpr quint16 kMarkEndKey = 0x4000 | 0x75;    // Ctrl+F6
constexpr quint16 kSlowerKey = 0x4000 | 0x76;     // Ctrl+F7
constexpr quint16 kFasterKey = 0x4000 | 0x77;     // Ctrl+F8
constexpr quint16 kLoopKey = 0x4000 | 0x7B;       // Ctrl+F12
} // namespace

PlaybackCommands::PlaybackCommands(MainWindow &window) : QObject(&window), m_w(window)
{
    wire();
}

void PlaybackCommands::wire()
{
    const MainWindowWidgets &ui = m_w.ui();
    connect(ui.autoRecord, &QCheckBox::clicked, this, [this] { m_w.runGuarded([this] { autoRecordClicked(); }); });
    connect(ui.statusButton, &QPushButton::clicked, this, [this] { m_w.runGuarded([this] { stopRecording(); }); });
}

// ------------------------------------------------------------ playing notes

void PlaybackCommands::resetButtonStyles()
{
    for (PadButton *b : m_w.ui().noteButtons)
        b->setTextStyle(PadButton::TextStyle::Normal);
}

void PlaybackCommands::resetButtonColors()
{
    for (PadButton *b : m_w.ui().noteButtons)
        b->setFaceColor(m_w.ownState().ButtonBaseColor);
}

void PlaybackCommands::pressNote(Action *action, PadButton *button)
{
    const TimePoint cause = m_w.causeTime();
    if (m_w.learning().takePress(action->tag() - 1, button, cause))
        return; // a lesson's note: judged there, not recorded
    AppState &state = m_w.state();
    resetButtonStyles();
    // While the change panel is open the pad cannot take the focus; the note
    // still sounds and is recorded, and the focus stays in the panel.
    if (m_w.ui().pad->isEnabled() && button->isVisible())
        button->setFocus(Qt::OtherFocusReason);
    const bool recording = m_w.ui().autoRecord->isChecked();
    m_w.setStatusText(status(recording ? kRecording : kFree));
    state.FreeMode = !recording;
    const int code = action->tag() - 1;
    button->setTextStyle(PadButton::TextStyle::Raised);
    m_w.sound().playNoteSound(code, cause); // the sound comes before any bookkeeping
    if (!recording)
        return;
    // A press that finds no counting running starts a recording: its notes
    // up to the last are one step of the undo history.
    Recorder &recorder = m_w.recorder();
    if (recorder.inCountIn(cause))
        return; // before a count-in's end a note sounds but is not recorded
    const bool startsRun = !recorder.counting() || recorder.armed();
    const std::int64_t pause = recorder.takePause(cause);
    appendRecordedNote(code, pause, action->caption(), startsRun);
    recorder.pressRecorded(cause);
}

void PlaybackCommands::appendRecordedNote(int code, std::int64_t pause, const QString &caption, bool startsRun)
{
    m_w.history().appendRecorded(NoteLine::make(code, pause),
                                 caption + QStringLiteral(" (") + codeText(code) + QLatin1Char(')'), startsRun);
    m_w.recountLabel();
}

void PlaybackCommands::stopRecording()
{
    AppState &state = m_w.state();
    if (!m_w.ui().autoRecord->isChecked()) {
        m_w.setStatusText(status(kFree));
        resetButtonStyles();
        state.FreeMode = true;
    } else if (!state.FreeMode) {
        state.FreeMode = true;
        m_w.setStatusText(status(kRecordingDone));
        resetButtonStyles();
    }
}

void PlaybackCommands::autoRecordClicked()
{
    if (m_w.ui().autoRecord->isChecked())
        m_w.state().FreeMode = true;
}

void PlaybackCommands::deactivated()
{
    m_w.state().FreeMode = true;
    m_w.setStatusText(status(kStopped));
}

bool PlaybackCommands::askToStopRecording()
{
    if (m_w.state().FreeMode)
        return true;
    ModalScope modal;
    const MsgResult r = dialogs().messageBox(
        &m_w,
        tr("Şu An Kayıt Modundasınız.\r\rKayıt İşlemini Otomatik Durdurmak ve İşleme Devam Etmek "
           "İstiyormusunuz."),
        tr("UYARI"), MsgButtons::YesNo, MsgIcon::Warning);
    if (r != MsgResult::Yes)
        return false;
    stopRecording();
    return true;
}

// ------------------------------------------------------------------ player

void PlaybackCommands::play()
{
    // Apply works on the selected line, which the player would move: no
    // playback while the change panel is open.
    if (m_w.ui().changePanel->isVisible() || m_w.player().playing())
        return;
    m_w.ui().noteListView->setFocus(Qt::OtherFocusReason);
    NoteList &notes = m_w.notes();
    if (notes.count() == 0)
        return;
    m_w.player().setLoop(m_loopOn, notes.marks().start, notes.marks().end);
    if (!m_w.learning().beforePlayback())
        return;
    m_w.player().play(notes, *this);
}

std::function<QString()> PlaybackCommands::playingStatus() const
{
    // The speed and the loop show while they differ from a plain playback.
    const int speed = m_w.player().speed();
    const bool loop = m_loopOn;
    return [speed, loop] {
        if (speed == kNormalSpeed && !loop)
            return tr("Notalar Çalınıyor...");
        //: %1 is the playing speed in percent, shown as %100
        return (loop ? tr("Notalar Çalınıyor... (%%1, Döngü)") : tr("Notalar Çalınıyor... (%%1)")).arg(speed);
    };
}

void PlaybackCommands::stopPlayback()
{
    m_w.learning().stopLesson();
    m_w.player().requestStop();
    resetButtonStyles();
}

void PlaybackCommands::stopPlaybackFirst()
{
    m_w.notes().endWalk();
    if (m_w.player().playing())
        stopPlayback();
}

void PlaybackCommands::enterPlaying()
{
    const MainWindowWidgets &ui = m_w.ui();
    m_w.setStatusText(playingStatus());
    m_w.ownState().ButtonBaseColor = ui.noteButtons[0]->faceColor();
    m_w.repaint();
    showPlayingControls(true);
}

void PlaybackCommands::showPlayingControls(bool playing)
{
    // The button that comes into view first, so the tool bar never shows
    // neither.
    const MainWindowWidgets &ui = m_w.ui();
    m_w.setToolVisible(playing ? ui.stopButton : ui.playButton, true);
    m_w.setToolVisible(playing ? ui.playButton : ui.stopButton, false);
    ui.newButton->setEnabled(!playing);
    ui.openButton->setEnabled(!playing);
    ui.saveButton->setEnabled(!playing);
    for (int code = 0; code < NoteCount; ++code)
        m_w.noteAction(code)->setEnabled(!playing);
    ui.noteListView->setEnabled(!playing);
}

void PlaybackCommands::clearSelections()
{
    m_w.notes().setPosition(-1);
    m_w.ui().noteListView->setSelectedIndex(-1);
}

void PlaybackCommands::selectVisible(qsizetype i)
{
    m_w.ui().noteListView->setSelectedIndex(static_cast<int>(i));
}

void PlaybackCommands::flashButton(int code)
{
    resetButtonColors();
    m_w.ui().noteButtons[code]->setFaceColor(clWhite);
}

void PlaybackCommands::leavePlaying()
{
    showPlayingControls(false);
    resetButtonColors();
    m_w.setStatusText(status(kPlayDone));
}

// ------------------------------------------------------------------ speed

void PlaybackCommands::buildPlayingEntries(QMenu *run)
{
    CommandMap &c = m_w.commands();
    run->addSeparator();
    QMenu *speed = c.addSubMenu(run, "menu-play-speed", QT_TRANSLATE_NOOP("sev::Menu", "Çalma Hızı"), -1);
    for (int percent : kPlaySpeeds) {
        const QByteArray name = "menu-speed-" + QByteArray::number(percent);
        QAction *qa = c.addEntry(speed, name.constData(), percentText(percent), -1, 0,
                                 [this, percent] { setPlaySpeed(percent); });
        setLiveText(qa, "text", [percent] { return percentText(percent); });
        qa->setCheckable(true);
        m_speedEntries << qa;
    }
    speed->addSeparator();
    c.addEntry(speed, "menu-play-slower", QT_TRANSLATE_NOOP("sev::Menu", "Yavaşlat"), -1, kSlowerKey, [this] { playSlower(); });
    c.addEntry(speed, "menu-play-faster", QT_TRANSLATE_NOOP("sev::Menu", "Hızlandır"), -1, kFasterKey, [this] { playFaster(); });
    connect(speed, &QMenu::aboutToShow, this, [this] { updateSpeedEntries(); });

    run->addSeparator();
    m_loopEntry = c.addEntry(run, "menu-loop", QT_TRANSLATE_NOOP("sev::Menu", "Döngü"), -1, kLoopKey, [this] { toggleLoop(); });
    m_loopEntry->setCheckable(true);
    c.addEntry(run, "menu-loop-start", QT_TRANSLATE_NOOP("sev::Menu", "Döngü Başını İşaretle"), -1, kMarkStartKey,
               [this] { markLoopStart(); });
    c.addEntry(run, "menu-loop-end", QT_TRANSLATE_NOOP("sev::Menu", "Döngü Sonunu İşaretle"), -1, kMarkEndKey,
               [this] { markLoopEnd(); });
    c.addEntry(run, "menu-loop-clear", QT_TRANSLATE_NOOP("sev::Menu", "Döngü İşaretlerini Kaldır"), -1, 0,
               [this] { clearLoopMarks(); });
    updateSpeedEntries();
}

void PlaybackCommands::setPlaySpeed(int percent)
{
    Player &player = m_w.player();
    player.setSpeed(percent);
    m_w.ownState().PlaySpeed = player.speed();
    updateSpeedEntries();
    if (player.playing())
        m_w.setStatusText(playingStatus());
    emit practiceChanged();
}

void PlaybackCommands::playSlower()
{
    setPlaySpeed(slowerSpeed(m_w.player().speed()));
}

void PlaybackCommands::playFaster()
{
    setPlaySpeed(fasterSpeed(m_w.player().speed()));
}

void PlaybackCommands::updateSpeedEntries()
{
    for (int i = 0; i < m_speedEntries.size(); ++i)
        m_speedEntries[i]->setChecked(kPlaySpeeds[std::size_t(i)] == m_w.player().speed());
}

// ------------------------------------------------------------------- loop

void PlaybackCommands::toggleLoop()
{
    m_loopOn = !m_loopOn;
    m_loopEntry->setChecked(m_loopOn);
    // Switched off while looping, playback ends at the end of the passage.
    const NoteList &notes = m_w.notes();
    m_w.player().setLoop(m_loopOn, notes.marks().start, notes.marks().end);
    if (m_w.player().playing())
        m_w.setStatusText(playingStatus());
    emit practiceChanged();
}

bool PlaybackCommands::markableLine(qsizetype &k)
{
    k = m_w.ui().noteListView->selectedIndex();
    if (m_w.notes().visibleCount() == 0) {
        m_w.showError(tr("Listede Hiçbir Nota Bulunamadı..."), true);
        return false;
    }
    if (k < 0) {
        m_w.showError(tr("Seçili Nota Bulunamadı..."));
        return false;
    }
    return true;
}

void PlaybackCommands::markLoopStart()
{
    qsizetype k = -1;
    if (markableLine(k))
        m_w.notes().setStartMark(k);
}

void PlaybackCommands::markLoopEnd()
{
    qsizetype k = -1;
    if (markableLine(k))
        m_w.notes().setEndMark(k);
}

void PlaybackCommands::clearLoopMarks()
{
    m_w.notes().setMarks({});
}

} // namespace sev
