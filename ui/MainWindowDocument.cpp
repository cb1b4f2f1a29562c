// The note list commands: New, Open, Save, the text export, the selection
// coupling and the editing commands with the change panel.
#include "ui/MainWindow.h"

#include "base/IntText.h"
#include "music/NoteTable.h"
#include "base/ScopeGuard.h"
#include "document/EditHistory.h"
#include "document/Exports.h"
#include "document/MidiFile.h"
#include "document/NoteEdits.h"
#include "document/NoteFile.h"
#include "document/NoteList.h"
#include "document/SoundFile.h"
#include "ui/ChangePanel.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/NoteListView.h"
#include "ui/QtEventLoop.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace sev {

namespace {
// The first three filters are joined with ";;" into the open dialog's filter, while kSoundFilter
// already holds two entries of its own, so the sound save dialog offers WAV and FLAC.
const QString kNoteFilter = QStringLiteral("Zarvelo Nota Listesi (*.Znl *.znl)");
const QString kMidiFilter = QString::fromUtf8("MIDI Dosyası (*.mid *.midi)");
const QString kMusicXmlFilter = QString::fromUtf8("MusicXML Dosyası (*.musicxml *.xml *.mxl)");
const QString kSoundFilter = QString::fromUtf8("WAV Ses Dosyası (*.wav);;FLAC Ses Dosyası (*.flac)");
const QString kTextFilter = QStringLiteral("Metin Belgesi (*.txt)");
// The note commands that find no line to work on say so with one text.
const QString kNothingToChange = QString::fromUtf8("Listede Değiştirilecek Nota Bulunamadı...");

// The status after a tune from outside opened with today's mapping.
QString openedText(const QString &fileName, int moved)
{
    // Any path for which isMidiPath is false is named MusicXML here; moved is the count of notes
    // that the mapping had to move.
    return QString::fromUtf8("%1 Açıldı... Taşınan Nota: %2")
        .arg(isMidiPath(fileName) ? QStringLiteral("MIDI") : QStringLiteral("MusicXML"))
        .arg(moved);
}

QString recordingQuestion()
{
    return QString::fromUtf8("Şu An Kayıt Modundasınız.\r\rKayıt İşlemini Otomatik Durdurmak ve "
                             "İşleme Devam Etmek İstiyormusunuz.");
}
} // namespace

// There is always a single Ok button under the title "Hata"; warningIcon only picks the warning
// icon over the error icon.
void MainWindow::showError(const QString &text, bool warningIcon)
{
    dialogs().messageBox(this, text, QStringLiteral("Hata"), MsgButtons::Ok,
                         warningIcon ? MsgIcon::Warning : MsgIcon::Error);
}

void MainWindow::stopPlaybackFirst()
{
    // A command that changes the lists first ends a running all-notes walk
    // (it must not go on over a list that changed under it), then playback.
    m_notes->endWalk();
    if (m_player.playing())
        stopPlayback();
}

// The list only takes the focus when both it and the pad are enabled, so the focus stays where it
// is while the change panel is open (the pad is disabled) or while playback runs (the list is
// disabled).
void MainWindow::focusList()
{
    if (m_ui.noteListView->isEnabled() && m_ui.pad->isEnabled())
        m_ui.noteListView->setFocus(Qt::OtherFocusReason);
}

// Returns true at once when no recording runs; otherwise asks, and only a Yes stops the recording
// and returns true. On No the recording goes on and the caller drops its command.
bool MainWindow::askToStopRecording()
{
    if (m_state.FreeMode)
        return true;
    ModalScope modal;
    const MsgResult r = dialogs().messageBox(this, recordingQuestion(), QStringLiteral("UYARI"),
                                             MsgButtons::YesNo, MsgIcon::Warning);
    if (r != MsgResult::Yes)
        return false;
    stopRecording();
    return true;
}

// ------------------------------------------------------------ New, Open, Save

void MainWindow::newList()
{
    // Only a non-empty list asks for confirmation; an empty one is cleared without a question.
    if (m_notes->count() > 0) {
        ModalScope modal;
        const MsgResult r = dialogs().messageBox(
            this, QString::fromUtf8("Listedeki Notalar Temizlenecek. Devam mı?"), QStringLiteral("Yeni"),
            MsgButtons::YesNo, MsgIcon::Information);
        if (r != MsgResult::Yes)
            return;
    }
    stopPlaybackFirst();
    stopRecording();
    m_notes->clear();
    recountLabel();
    focusList();
}

// Serves both the menu and the command line: with CommandLineOpen set, the name comes from
// m_openFileName, there is no recording question and no dialog, and the focus is left where it is.
void MainWindow::openList()
{
    if (!m_window.CommandLineOpen && !askToStopRecording())
        return;
    QString fileName = m_openFileName;
    if (!m_window.CommandLineOpen) {
        FileDialogRequest req{QString::fromUtf8("Aç"), kNoteFilter + QStringLiteral(";;") + kMidiFilter + QStringLiteral(";;") + kMusicXmlFilter,
                              QStringLiteral("znl"), QString()};
        ModalScope modal;
        fileName = dialogs().openFileName(this, req);
        if (fileName.isEmpty())
            return;
    }
    stopPlaybackFirst();
    // MIDI and MusicXML paths take their own route with its part choice and tuning question, and
    // return before openAnyFile.
    if (isOutsideTunePath(fileName)) {
        openOutsideTune(fileName);
        if (!m_window.CommandLineOpen)
            focusList();
        return;
    }
    // The window is disabled while the file loads; the catch enables it again before rethrowing,
    // so a failed open does not leave the window dead.
    setEnabled(false);
    int moved = 0;
    try {
        moved = openAnyFile(*m_notes, fileName, m_window.NoteTuning);
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    recountLabel();
    if (isOutsideTunePath(fileName))
        setStatusText(openedText(fileName, moved));
    if (!m_window.CommandLineOpen)
        focusList();
}

// Reads the tune, maps it to the nearest notes of the current tuning, and fits a tuning to it,
// then either takes one result silently or shows today's mapping and asks about the fitted one.
void MainWindow::openOutsideTune(const QString &fileName)
{
    // Opened with today's mapping; the fitted tuning, when the user takes
    // it, is one step on top, so that undo gives today's mapping back.
    const auto chosen = readWrittenNotes(fileName, [this](const QList<ScorePart> &parts) {
        // Numbered, so that two parts of one name stay two choices.
        QStringList items;
        // For a part named "Saz" and an unnamed part with id "P2", the items are "1. Saz" and "2.
        // P2"; an empty name falls back to the id.
        for (qsizetype i = 0; i < parts.size(); ++i)
            items.append(QStringLiteral("%1. %2").arg(i + 1).arg(parts[i].name.isEmpty() ? parts[i].id : parts[i].name));
        return dialogs().chooseItem(this, QString::fromUtf8("Aç"),
                                    QString::fromUtf8("Notada birden çok bölüm var. Hangisi açılsın?"), items);
    });
    // When readWrittenNotes gives nothing back, the list and the status stay as they were.
    if (!chosen)
        return;
    const std::vector<WrittenNote> &notes = *chosen;
    const Tuning current = m_window.NoteTuning;
    MappedTune today = mapToNearest(notes, current);
    const int moved = today.moved;
    const PadFit fit = bestFit(notes, current);
    if (fit.tune.noteLines == today.noteLines || fit.tuning == current) {
        // Nothing to ask: today's mapping is as good, or the tuning is the
        // fitted one already.
        const bool fitted = fit.tune.noteLines != today.noteLines;
        // With equal lines today's mapping is taken and the status names the opened file; with
        // different lines but the same tuning the fitted lines go in directly, with no separate
        // retune step.
        m_notes->assign(fitted ? fit.tune.noteLines : std::move(today.noteLines));
        recountLabel();
        setStatusText(fitted ? fitText(fit) : openedText(fileName, moved));
        return;
    }
    // Today's mapping goes into the list before the question, so the list shows it during the
    // dialog and a No needs nothing more.
    m_notes->assign(std::move(today.noteLines));
    recountLabel();
    MsgResult answer;
    {
        ModalScope modal;
        answer = dialogs().messageBox(
            this,
            QString::fromUtf8("Ezgi sazın perdelerine uyduruldu:\r%1\r\rUydurulan akort (ahenk ve perdeler) "
                              "alınsın mı? Hayır derseniz her nota bugünkü akortta en yakın notaya taşınır.")
                .arg(fitText(fit)),
            QStringLiteral("UYARI"), MsgButtons::YesNo, MsgIcon::Warning);
    }
    if (answer != MsgResult::Yes) {
        setStatusText(openedText(fileName, moved));
        return;
    }
    // The history gets the fitted lines with both the old and the fitted tuning, as one step.
    m_history->retune(fit.tune.noteLines, current, fit.tuning);
    setStatusText(fitText(fit));
}

// Only stores the name; openList reads it only while m_window.CommandLineOpen is set, which this
// method does not set.
void MainWindow::openFromCommandLine(const QString &fileName)
{
    m_openFileName = fileName;
    openList();
}

// An empty list is not saved and shows no message.
void MainWindow::saveList()
{
    if (m_notes->count() == 0)
        return;
    if (!askToStopRecording())
        return;
    FileDialogRequest req{QStringLiteral("Kaydet"), kNoteFilter, QStringLiteral("znl"), QString()};
    QString fileName;
    {
        ModalScope modal;
        fileName = dialogs().saveFileName(this, req);
    }
    if (fileName.isEmpty())
        return;
    saveNoteFile(*m_notes, fileName);
    focusList();
}

// Returns an empty name when the list is empty, when the user declines to stop recording, or when
// the dialog is cancelled; saveSound and saveMidi treat an empty name as an end.
QString MainWindow::askExportName(const QString &caption, const QString &filter, const QString &suffix)
{
    if (m_notes->count() == 0 || !askToStopRecording())
        return {};
    FileDialogRequest req{caption, filter, suffix, QString()};
    ModalScope modal;
    return dialogs().saveFileName(this, req);
}

void MainWindow::saveSound()
{
    const QString fileName = askExportName(QString::fromUtf8("Ses Dosyası Olarak Kaydet"), kSoundFilter,
                                           QStringLiteral("wav"));
    if (fileName.isEmpty())
        return;
    // A long tune takes a few seconds to render on this thread, which a
    // running playback also needs: it ends first.
    stopPlaybackFirst();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor is given back by the guard's lambda rather than by a line after the save, so the
    // override is undone also when saveSoundFile throws.
    const ScopeGuard cursor([] { QApplication::restoreOverrideCursor(); });
    // A name for which soundFormatOf finds no format is written as WAV.
    saveSoundFile(*m_notes, fileName, soundFormatOf(fileName).value_or(SoundFormat::Wav), m_window.NoteTuning);
    focusList();
}

void MainWindow::saveMidi()
{
    const QString fileName = askExportName(QStringLiteral("MIDI Olarak Kaydet"),
                                           QString::fromUtf8("MIDI Dosyası (*.mid)"), QStringLiteral("mid"));
    if (fileName.isEmpty())
        return;
    saveMidiFile(*m_notes, fileName, m_window.NoteTuning);
    focusList();
}

// Tests visibleCount, not count, so a list with no visible lines exports nothing; recording stops
// without the question the save commands ask.
void MainWindow::exportText()
{
    if (m_notes->visibleCount() == 0)
        return;
    stopRecording();
    FileDialogRequest req{QString::fromUtf8("Nota Göründüğü Gibi Kaydet"), kTextFilter, QStringLiteral("txt"),
                          QString()};
    QString fileName;
    {
        ModalScope modal;
        fileName = dialogs().saveFileName(this, req);
    }
    if (fileName.isEmpty())
        return;
    exportVisibleList(*m_notes, fileName);
}

void MainWindow::selectListLine()
{
    // The view's selection is copied into the list's position as it is, -1 when no line is
    // selected.
    m_notes->setPosition(m_ui.noteListView->selectedIndex());
}

// -------------------------------------------------------------- editing

void MainWindow::changeSelected()
{
    // The empty-list test comes before anything is stopped; playback and recording end before the
    // missing selection is reported.
    const qsizetype k = m_ui.noteListView->selectedIndex();
    if (m_notes->visibleCount() == 0) {
        showError(kNothingToChange);
        return;
    }
    stopPlaybackFirst();
    stopRecording();
    if (k < 0) {
        showError(QString::fromUtf8("Seçili Nota Bulunamadı..."));
        return;
    }
    m_notes->setPosition(k);
    // The pad stays disabled until applyNoteChange or cancelChange enables it again, and focusList
    // and pressNote move no focus to it meanwhile.
    m_ui.pad->setEnabled(false);
    m_ui.changePanel->open(m_notes->displayLineAt(k));
}

void MainWindow::applyNoteChange()
{
    // The line is the one selected at apply time; play refuses to start while the panel is open,
    // so nothing moves the selection in between.
    const qsizetype k = m_ui.noteListView->selectedIndex();
    // The walk ends before the change so it does not go on over a list whose line changed.
    m_notes->endWalk();
    m_history->applyChange(k, m_ui.changePanel->newNoteText());
    m_ui.changePanel->hide();
    m_ui.pad->setEnabled(true);
}

void MainWindow::cancelChange()
{
    // Also used by undo and redo to close an open panel before they change the lists.
    m_ui.pad->setEnabled(true);
    m_ui.changePanel->hide();
}

void MainWindow::listenNewNote()
{
    m_sound->playNoteSound(m_ui.changePanel->newNoteIndex(), causeTime());
}

void MainWindow::listenOldNote()
{
    const QString caption = m_ui.changePanel->changedLine();
    // For a line ending as "Do (05)", the two characters before the closing sign are "05"; a
    // caption shorter than three characters is read from its start.
    const QString code = caption.size() < 3 ? caption.left(2) : caption.mid(caption.size() - 3, 2);
    m_sound->playNoteSound(readIntStrict(code), causeTime());
}

void MainWindow::listDoubleClicked()
{
    const qsizetype k = m_ui.noteListView->selectedIndex();
    // Puts the clicked line into the panel without opening it, so that listenOldNote reads its
    // code from there.
    m_ui.changePanel->setChangedLine(m_notes->displayLineAt(k));
    listenOldNote();
}

void MainWindow::deleteSelected()
{
    const qsizetype k = m_ui.noteListView->selectedIndex();
    if (m_notes->visibleCount() == 0) {
        showError(QString::fromUtf8("Listede Hiçbir Nota Bulunamadı..."), true);
        return;
    }
    if (k < 0) {
        showError(QString::fromUtf8("Silinecek Notayı Seçmelisiniz..."));
        return;
    }
    stopPlaybackFirst();
    stopRecording();
    m_history->deleteLine(k);
    // The selection is cleared after the delete, so a second delete needs a new selection.
    m_ui.noteListView->setSelectedIndex(-1);
    recountLabel();
}

void MainWindow::shiftAll(bool add)
{
    // Tests count, where changeSelected and deleteSelected test visibleCount.
    if (m_notes->count() == 0) {
        showError(kNothingToChange);
        return;
    }
    stopPlaybackFirst();
    stopRecording();
    // The step is read at every line: the user may set a new one between
    // two pieces of a long walk, and the lines after that take it.
    m_history->beginShiftAll(add ? PauseShift::Add : PauseShift::Subtract, [this] { return m_window.TimeStep; });
    continueShiftAll();
}

void MainWindow::continueShiftAll()
{
    // A walk over a long list gives the window a turn every m_walkSlice, so
    // it never holds the window much longer than that; a short list is one
    // pass.
    const TimePoint until = m_clock->now() + m_walkSlice;
    // With m_walkCheckEvery at 50, the clock is read only at the 50th, 100th, 150th line and so on
    // of a piece; the lambda returning true ends the piece.
    int lines = 0;
    const bool more = m_history->advanceShiftAll([&] {
        if (++lines < m_walkCheckEvery)
            return false;
        lines = 0;
        return m_clock->now() >= until;
    });
    if (!more)
        return;
    // The timer is made on the first long walk and kept for later ones; each start queues the next
    // piece.
    if (!m_walkTimer)
        m_walkTimer = m_loop->makeTimer([this] { continueShiftAll(); });
    m_walkTimer->start(m_clock->now());
}

void MainWindow::resetAllPausesCommand()
{
    // Playback and recording end before the empty-list test here, unlike shiftAll.
    stopPlaybackFirst();
    stopRecording();
    if (m_notes->count() == 0) {
        showError(kNothingToChange);
        return;
    }
    m_history->resetAllPauses();
}

void MainWindow::askTimeStep()
{
    stopRecording();
    QString text;
    {
        ModalScope modal;
        text = dialogs().inputBox(this, QString::fromUtf8("SABİT DEĞİŞİMİ"),
                                  QString::fromUtf8("Sabit Artırma-Azaltma Sayısını 1 - 1000 Arası Giriniz."),
                                  QString::number(m_window.TimeStep));
    }
    // A value outside 1 to 1000 becomes 1, not the nearest bound: "1500" gives 1, "250" gives 250.
    std::int32_t step = readIntOr(text, 1);
    if (step < 1 || step > 1000)
        step = 1;
    m_window.TimeStep = step;
    // Renames the pause commands to show the new step.
    setTimeCaptions(step);
}

void MainWindow::wireDocumentCommands()
{
    action(QStringLiteral("open-list"))->setHandler([this] { openList(); });
    action(QStringLiteral("export-text"))->setHandler([this] { exportText(); });
    action(QStringLiteral("change-note"))->setHandler([this] { changeSelected(); });
    action(QStringLiteral("delete-selected"))->setHandler([this] { deleteSelected(); });
    action(QStringLiteral("all-pauses-plus"))->setHandler([this] { shiftAll(true); });
    action(QStringLiteral("all-pauses-minus"))->setHandler([this] { shiftAll(false); });
    action(QStringLiteral("reset-all-pauses"))->setHandler([this] { resetAllPausesCommand(); });
    action(QStringLiteral("time-step"))->setHandler([this] { askTimeStep(); });
    // The command line open goes through openFromCommandLine and so through openList.
    commandLineOpenHook = [this](const QString &name) { openFromCommandLine(name); };

    // Each change panel signal runs its handler inside runCommand, with the handler's member
    // pointer captured by value in the lambda.
    auto wire = [this](void (ChangePanel::*signal)(), void (MainWindow::*handler)()) {
        connect(m_ui.changePanel, signal, this, [this, handler] { runCommand(this, [this, handler] { (this->*handler)(); }); });
    };
    wire(&ChangePanel::listenNewRequested, &MainWindow::listenNewNote);
    wire(&ChangePanel::applyRequested, &MainWindow::applyNoteChange);
    wire(&ChangePanel::cancelRequested, &MainWindow::cancelChange);
    wire(&ChangePanel::listenOldRequested, &MainWindow::listenOldNote);
    connect(m_ui.noteListView, &NoteListView::itemSelected, this, [this] { runCommand(this, [this] { selectListLine(); }); });
    connect(m_ui.noteListView, &NoteListView::itemDoubleClicked, this,
            [this] { runCommand(this, [this] { listDoubleClicked(); }); });
}

} // namespace sev
