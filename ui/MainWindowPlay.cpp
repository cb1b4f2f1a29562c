// Playing notes, recording them and playing the list back.
#include "ui/MainWindow.h"

#include "ui/ChangePanel.h"
#include "music/NoteTable.h"
#include "music/Tuning.h"
#include "document/EditHistory.h"
#include "document/NoteList.h"
#include "ui/ColorConv.h"
#include "settings/VirtualKeys.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyLabels.h"
#include "ui/NoteListView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace sev {

namespace {
const QString kRecording = QString::fromUtf8("Kayıt yapılıyor... DUR");
const QString kFree = QString::fromUtf8("Serbest...(Kayıt Yok)");
const QString kRecordingDone = QString::fromUtf8("Kayıt İşlemi Tamamlandı");
const QString kStopped = QString::fromUtf8("İşlem Durduruldu...");
const QString kPlaying = QString::fromUtf8("Notalar Çalınıyor...");
const QString kPlayDone = QString::fromUtf8("İşlem Tamamlandı...");
} // namespace

QString MainWindow::statusText() const { return m_ui.statusButton->text(); }
void MainWindow::setStatusText(const QString &text) { m_ui.statusButton->setText(text); }
void MainWindow::setSoundIndicator(const QString &text) { m_ui.soundIndicator->setText(text); }

void MainWindow::resetButtonStyles()
{
    for (PadButton *b : m_ui.noteButtons)
        b->setTextStyle(PadButton::TextStyle::Normal);
}

void MainWindow::resetButtonColors()
{
    for (PadButton *b : m_ui.noteButtons)
        b->setFaceColor(m_window.ButtonBaseColor);
}

void MainWindow::recountLabel()
{
    m_ui.noteCountLabel->setText(QString::fromUtf8("Toplam Nota Sayısı : ") + QString::number(m_notes->count()));
    m_ui.noteCountLabel->adjustSize();
}

void MainWindow::pressNote(Action *action, PadButton *button)
{
    const TimePoint cause = causeTime();
    resetButtonStyles();
    // While the change panel is open the m_ui.pad cannot take the focus; the note
    // still sounds and is recorded, and the focus stays in the panel.
    if (m_ui.pad->isEnabled() && button->isVisible())
        button->setFocus(Qt::OtherFocusReason);
    const bool recording = m_ui.autoRecord->isChecked();
    if (recording) {
        setStatusText(kRecording);
        m_state.FreeMode = false;
    } else {
        setStatusText(kFree);
        m_state.FreeMode = true;
    }
    const int code = action->tag() - 1;
    button->setTextStyle(PadButton::TextStyle::Raised);
    m_sound->playNoteSound(code, cause); // the sound comes before any bookkeeping
    if (!recording)
        return;
    // A press that finds no counting running starts a recording: its notes
    // up to the last are one step of the undo history.
    const bool startsRun = !m_recorder.counting();
    const std::int64_t pause = m_recorder.takePause(cause);
    appendRecordedNote(code, pause, action->caption(), startsRun);
    m_recorder.pressRecorded(cause);
}

void MainWindow::appendRecordedNote(int code, std::int64_t pause, const QString &caption, bool startsRun)
{
    const QString codeStr = codeText(code);
    m_history->appendRecorded(codeStr + QLatin1Char('=') + QString::number(pause),
                              caption + QStringLiteral(" (") + codeStr + QLatin1Char(')'), startsRun);
    recountLabel();
}

void MainWindow::stopRecording()
{
    if (!m_ui.autoRecord->isChecked()) {
        setStatusText(kFree);
        resetButtonStyles();
        m_state.FreeMode = true;
    } else if (!m_state.FreeMode) {
        m_state.FreeMode = true;
        setStatusText(kRecordingDone);
        resetButtonStyles();
    }
}

void MainWindow::autoRecordClicked()
{
    if (m_ui.autoRecord->isChecked())
        m_state.FreeMode = true;
}

void MainWindow::appDeactivated()
{
    m_state.FreeMode = true;
    setStatusText(kStopped);
}

void MainWindow::noteMouseEnter(int code)
{
    PadButton *b = m_ui.noteButtons[code];
    // The note's pitch as the tuning makes it, then its key: the stored
    // value and the key as the user's layout labels it.
    const quint16 key = m_noteActions[code]->shortcut();
    b->setToolTip(pitchText(m_window.NoteTuning, code) + QLatin1Char('\n') + QStringLiteral("Kısayol -> ")
                  + QString::number(key) + QStringLiteral(" (") + shortcutText(key, keyLabels()) + QLatin1Char(')'));
    QFont f = b->font();
    f.setBold(true);
    f.setUnderline(true);
    b->setFont(f);
}

void MainWindow::setTuning(const Tuning &tuning)
{
    m_window.NoteTuning = tuning;
    m_sound->setTuning(tuning);
    // A hint that shows now would name the old pitch until the next hover.
    for (int code = 0; code < NoteCount; ++code)
        if (m_ui.noteButtons[code]->underMouse())
            noteMouseEnter(code);
}

void MainWindow::listenToNote(int code)
{
    // Asked for from another window (the tuning dialog), whose clicks the
    // window's key dispatcher does not time: the cause is now. A cause the
    // dispatcher still holds (a right click whose release went to the menu)
    // would be long past, and a note that late is dropped.
    m_sound->playNoteSound(code, m_clock->now());
}

void MainWindow::noteMouseLeave(int code)
{
    PadButton *b = m_ui.noteButtons[code];
    QFont f = b->font();
    f.setBold(false);
    f.setUnderline(false);
    b->setFont(f);
}

// ------------------------------------------------------------------ player

void MainWindow::play()
{
    // Apply works on the selected line, which the player would move: no
    // playback while the change panel is open.
    if (m_ui.changePanel->isVisible() || m_player.playing())
        return;
    m_ui.noteListView->setFocus(Qt::OtherFocusReason);
    if (m_notes->count() == 0)
        return;
    m_player.setLoop(m_loopOn, m_notes->marks().start, m_notes->marks().end);
    m_player.play(*m_notes, *this);
}

QString MainWindow::playingStatus() const
{
    // The speed and the loop show while they differ from a plain playback.
    const int speed = m_player.speed();
    if (speed == kNormalSpeed && !m_loopOn)
        return kPlaying;
    QString text = kPlaying + QStringLiteral(" (%") + QString::number(speed);
    if (m_loopOn)
        text += QString::fromUtf8(", Döngü");
    return text + QLatin1Char(')');
}

void MainWindow::stopPlayback()
{
    m_player.requestStop();
    resetButtonStyles();
}

void MainWindow::enterPlaying()
{
    setStatusText(playingStatus());
    m_window.ButtonBaseColor = m_ui.noteButtons[0]->faceColor();
    repaint();
    setToolVisible(m_ui.stopButton, true);
    setToolVisible(m_ui.playButton, false);
    m_ui.newButton->setEnabled(false);
    m_ui.openButton->setEnabled(false);
    m_ui.saveButton->setEnabled(false);
    for (Action *a : m_noteActions)
        a->setEnabled(false);
    m_ui.noteListView->setEnabled(false);
}

void MainWindow::clearSelections()
{
    m_notes->setPosition(-1);
    m_ui.noteListView->setSelectedIndex(-1);
}

void MainWindow::selectVisible(qsizetype i)
{
    m_ui.noteListView->setSelectedIndex(static_cast<int>(i));
}

void MainWindow::flashButton(int code)
{
    resetButtonColors();
    m_ui.noteButtons[code]->setFaceColor(clWhite);
}

void MainWindow::leavePlaying()
{
    setToolVisible(m_ui.playButton, true);
    setToolVisible(m_ui.stopButton, false);
    m_ui.newButton->setEnabled(true);
    m_ui.openButton->setEnabled(true);
    m_ui.saveButton->setEnabled(true);
    for (Action *a : m_noteActions)
        a->setEnabled(true);
    m_ui.noteListView->setEnabled(true);
    resetButtonColors();
    setStatusText(kPlayDone);
}

} // namespace sev
