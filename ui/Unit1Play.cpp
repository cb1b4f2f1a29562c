// Playing notes, recording them and playing the list back.
#include "ui/Unit1.h"

#include "core/NoteTable.h"
#include "document/NoteList.h"
#include "ui/ColorConv.h"
#include "ui/ErrorHandler.h"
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

// The status line is the DURUMM label; every status message in this file passes through this pair.
QString TForm1::statusText() const { return DURUMM->text(); }
void TForm1::setStatusText(const QString &text) { DURUMM->setText(text); }

// Every pad button in N goes back to the Normal text style, so at most the button pressed next is
// shown Raised.
void TForm1::resetButtonStyles()
{
    for (RzButton *b : N)
        b->setTextStyle(RzButton::TextStyle::Normal);
}

// Button faces go back to m_state.ButtonBaseColor, which enterPlaying takes from N[0] before
// playback starts painting buttons white.
void TForm1::resetButtonColors()
{
    for (RzButton *b : N)
        b->setFaceColor(m_state.ButtonBaseColor);
}

// Called after each appended note, so the count shown always matches m_notes->count().
void TForm1::recountLabel()
{
    Label5->setText(QString::fromUtf8("Toplam Nota Sayısı : ") + QString::number(m_notes->count()));
    Label5->adjustSize();
}

void TForm1::pressNote(Action *action, RzButton *button)
{
    // The time point is read before any interface work, so both the sound and the recorded pause
    // refer to the moment of the press.
    const TimePoint cause = causeTime();
    resetButtonStyles();
    // While the change panel is open the pad cannot take the focus; the note
    // still sounds and is recorded, and the focus stays in the panel.
    if (Kontroller->isEnabled() && button->isVisible())
        button->setFocus(Qt::OtherFocusReason);
    // FreeMode is false only while notes are pressed with recording on; stopRecording reads it to
    // tell whether a recording actually took place.
    const bool recording = oto_kayit->isChecked();
    if (recording) {
        setStatusText(kRecording);
        m_state.FreeMode = false;
    } else {
        setStatusText(kFree);
        m_state.FreeMode = true;
    }
    // Action tags start at 1 and note codes at 0: tag 1 plays code 0, which also indexes N and
    // m_noteActions.
    const int code = action->tag() - 1;
    button->setTextStyle(RzButton::TextStyle::Raised);
    m_sound->playNoteSound(code, cause); // the sound comes before any bookkeeping
    if (!recording)
        return;
    // takePause and pressRecorded get the same time point, and the pause is read before this press
    // is handed to the recorder.
    const std::int64_t pause = m_recorder.takePause(cause);
    appendRecordedNote(code, pause, action->caption());
    m_recorder.pressRecorded(cause);
}

void TForm1::appendRecordedNote(int code, std::int64_t pause, const QString &caption)
{
    // The stored line is "code=pause" and the shown line is "caption (code)"; for a code text X, a
    // pause of 250 and caption C they become "X=250" and "C (X)".
    const QString codeStr = codeText(code);
    m_notes->append(codeStr + QLatin1Char('=') + QString::number(pause),
                    caption + QStringLiteral(" (") + codeStr + QLatin1Char(')'));
    recountLabel();
}

void TForm1::stopRecording()
{
    // Three cases: recording off always shows the free status; recording on after notes were
    // pressed shows the finished status; recording on with no press since then changes nothing.
    if (!oto_kayit->isChecked()) {
        setStatusText(kFree);
        resetButtonStyles();
        m_state.FreeMode = true;
    } else if (!m_state.FreeMode) {
        m_state.FreeMode = true;
        setStatusText(kRecordingDone);
        resetButtonStyles();
    }
}

void TForm1::oto_kayitClick()
{
    // Ticking the box sets FreeMode, so stopRecording reports a finished recording only once a
    // note has been pressed after that.
    if (oto_kayit->isChecked())
        m_state.FreeMode = true;
}

void TForm1::HintlerDeactivate()
{
    m_state.FreeMode = true;
    setStatusText(kStopped);
}

void TForm1::noteMouseEnter(int code)
{
    // N and m_noteActions share the note code as index, so the tooltip shows the shortcut of the
    // same note.
    RzButton *b = N[code];
    b->setToolTip(QStringLiteral("Kısayol -> ") + QString::number(m_noteActions[code]->shortcut()));
    QFont f = b->font();
    f.setBold(true);
    f.setUnderline(true);
    b->setFont(f);
}

void TForm1::noteMouseLeave(int code)
{
    // Undoes exactly the bold and underline set by noteMouseEnter, keeping the rest of the font.
    RzButton *b = N[code];
    QFont f = b->font();
    f.setBold(false);
    f.setUnderline(false);
    b->setFont(f);
}

// ------------------------------------------------------------------ player

void TForm1::PLAY_Click()
{
    // Apply works on the selected line, which the player would move: no
    // playback while the change panel is open.
    if (Panel1->isVisible() || m_player.playing())
        return;
    // The list gets the focus even when it is empty; playback then starts only with at least one
    // note.
    ListBox1->setFocus(Qt::OtherFocusReason);
    if (m_notes->count() == 0)
        return;
    m_player.play(*m_notes, *this);
}

void TForm1::PAUSE_Click()
{
    // Only a flag is set here; nothing in this method stops the player directly.
    m_state.StopPlayback = true;
    resetButtonStyles();
}

void TForm1::enterPlaying()
{
    setStatusText(kPlaying);
    // The base colour is captured before any flash, so resetButtonColors in leavePlaying restores
    // the faces as they were.
    m_state.ButtonBaseColor = N[0]->faceColor();
    // repaint() paints at once, so the playing status is on screen before playback begins.
    repaint();
    setToolVisible(PAUSE_, true);
    setToolVisible(PLAY_, false);
    // File commands, note actions and the list are disabled until leavePlaying enables them again.
    newButton->setEnabled(false);
    openButton->setEnabled(false);
    saveButton->setEnabled(false);
    for (Action *a : m_noteActions)
        a->setEnabled(false);
    ListBox1->setEnabled(false);
}

void TForm1::clearSelections()
{
    // The document position and the list selection are both set to -1, so neither keeps a stale
    // line.
    m_notes->setPosition(-1);
    ListBox1->setSelectedIndex(-1);
}

void TForm1::selectVisible(qsizetype i)
{
    ListBox1->setSelectedIndex(static_cast<int>(i));
}

void TForm1::flashButton(int code)
{
    // All faces are reset first, so only the button of the current code is white.
    resetButtonColors();
    N[code]->setFaceColor(clWhite);
}

void TForm1::showPlayCounter(std::int64_t value)
{
    // The timer label is written a thousand times a second and never shown:
    // while hidden it keeps the number and takes the text when it is shown.
    m_timerValue = value;
    if (lblTimer->isVisible())
        lblTimer->setText(QString::number(value));
}

void TForm1::leavePlaying()
{
    // Reverses every change of enterPlaying, then restores the button faces and reports
    // completion.
    setToolVisible(PLAY_, true);
    setToolVisible(PAUSE_, false);
    newButton->setEnabled(true);
    openButton->setEnabled(true);
    saveButton->setEnabled(true);
    for (Action *a : m_noteActions)
        a->setEnabled(true);
    ListBox1->setEnabled(true);
    resetButtonColors();
    setStatusText(kPlayDone);
}

} // namespace sev
