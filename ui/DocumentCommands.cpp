/*
 * Carries the window's document commands: new, open, save and export, editing the selected line
 * through the change panel, shifting pauses, and undo and redo. The constructor adds the undo and
 * redo actions, then wire() attaches handlers by id to actions already in the command map and
 * connects the change panel's and list view's signals. Edits go through EditHistory, whose changed
 * callback keeps the undo and redo actions enabled or disabled to match. Most commands stop
 * playback and recording before they touch the list. A long pause shift runs in time slices,
 * resumed by a timer.
 */
#include "ui/DocumentCommands.h"

#include "base/IntText.h"
#include "base/ScopeGuard.h"
#include "document/EditHistory.h"
#include "document/Exports.h"
#include "document/MidiFile.h"
#include "document/NoteEdits.h"
#include "document/NoteFile.h"
#include "document/NoteList.h"
#include "document/SoundFile.h"
#include "ui/ChangePanel.h"
#include "ui/CommandMap.h"
#include "ui/Dialogs.h"
#include "ui/LearningCommands.h"
#include "ui/MetronomeCommands.h"
#include "ui/MainWindow.h"
#include "ui/ViewCommands.h"
#include "ui/WorkKeeper.h"
#include "ui/NoteListView.h"
#include "ui/PlaybackCommands.h"
#include "ui/QtEventLoop.h"

#include <QApplication>
#include <QMenu>

namespace sev {

namespace {
// The file dialogs' filters: a description each, then the patterns, which
// stay as they are in every language.
QString noteFilter() { return DocumentCommands::tr("Sevrinto Nota Listesi (*.Znl *.znl)"); }
QString midiFilter() { return DocumentCommands::tr("MIDI Dosyası (*.mid *.midi)"); }
QString musicXmlFilter() { return DocumentCommands::tr("MusicXML Dosyası (*.musicxml *.xml *.mxl)"); }
// Two types joined by ";;" let the save dialog give the name the extension of whichever type is
// chosen.
QString soundFilter() { return DocumentCommands::tr("WAV Ses Dosyası (*.wav);;FLAC Ses Dosyası (*.flac)"); }
QString textFilter() { return DocumentCommands::tr("Metin Belgesi (*.txt)"); }
// The note commands that find no line to work on say so with one text.
QString nothingToChange() { return DocumentCommands::tr("Listede Değiştirilecek Nota Bulunamadı..."); }

// Shortcut values (Ctrl 0x4000, Shift 0x2000 on the virtual-key code): the
// usual keys of undo and redo.
constexpr quint16 kUndoKey = 0x4000 | 'Z';        // Ctrl+Z
// Redo has two keys; both actions run the same handler.
constexpr quint16 kRedoKey = 0x4000 | 'Y';        // Ctrl+Y
// 0x6000 is Ctrl (0x4000) together with Shift (0x2000).
constexpr quint16 kRedoShiftKey = 0x6000 | 'Z';   // Ctrl+Shift+Z

// The status after a tune from outside opened with today's mapping.
std::function<QString()> openedText(const QString &fileName, int moved)
{
    // Any path that isMidiPath rejects is named MusicXML. The kind and count are copied into the
    // returned function, so the status can be built again later.
    const QString kind = isMidiPath(fileName) ? QStringLiteral("MIDI") : QStringLiteral("MusicXML");
    //: %1 is the file's kind (MIDI, MusicXML), %2 how many notes moved to the nearest note of the pad.
    return [kind, moved] { return DocumentCommands::tr("%1 Açıldı... Taşınan Nota: %2").arg(kind).arg(moved); };
}

// The status after a tune was fitted to the pad.
std::function<QString()> fittedText(const PadFit &fit)
{
    // The fit is copied into the lambda, so the status text does not depend on the caller's
    // object.
    return [fit] { return fitText(fit); };
}
} // namespace

// Every id that wire() handles must already be in the command map; only undo, redo and redo-shift
// are added here.
DocumentCommands::DocumentCommands(MainWindow &window) : QObject(&window), m_w(window)
{
    CommandMap &c = m_w.commands();
    c.add("undo", QT_TRANSLATE_NOOP("sev::Menu", "Geri Al"), "Nota_islemleri", kUndoKey);
    c.add("redo", QT_TRANSLATE_NOOP("sev::Menu", "Yinele"), "Nota_islemleri", kRedoKey);
    // The second key of redo belongs to no menu entry.
    c.add("redo-shift", QT_TRANSLATE_NOOP("sev::Menu", "Yinele"), "", kRedoShiftKey);
    // wire() comes after the adds because it sets handlers on these three actions.
    wire();
}

DocumentCommands::~DocumentCommands() = default;

void DocumentCommands::wire()
{
    // action() gives null for an id that is not in the map, and setHandler is then called on it,
    // so each id below must exist.
    auto handle = [this](const char *id, std::function<void()> run) {
        m_w.action(QString::fromLatin1(id))->setHandler(std::move(run));
    };
    handle("open-list", [this] { openList(); });
    handle("export-text", [this] { exportText(); });
    handle("change-note", [this] { changeSelected(); });
    handle("delete-selected", [this] { deleteSelected(); });
    handle("all-pauses-plus", [this] { shiftAll(true); });
    handle("all-pauses-minus", [this] { shiftAll(false); });
    handle("reset-all-pauses", [this] { resetAllPauses(); });
    handle("time-step", [this] { askTimeStep(); });
    handle("undo", [this] { undoEdit(); });
    handle("redo", [this] { redoEdit(); });
    handle("redo-shift", [this] { redoEdit(); });

    const MainWindowWidgets &ui = m_w.ui();
    // Signal slots do not pass through the command map's runCommand, so each one is wrapped in the
    // window's runGuarded.
    auto guarded = [this](void (DocumentCommands::*command)()) {
        return [this, command] { m_w.runGuarded([this, command] { (this->*command)(); }); };
    };
    connect(ui.changePanel, &ChangePanel::listenNewRequested, this, guarded(&DocumentCommands::listenNewNote));
    connect(ui.changePanel, &ChangePanel::applyRequested, this, guarded(&DocumentCommands::applyNoteChange));
    connect(ui.changePanel, &ChangePanel::cancelRequested, this, guarded(&DocumentCommands::cancelChange));
    connect(ui.changePanel, &ChangePanel::listenOldRequested, this, guarded(&DocumentCommands::listenOldNote));
    connect(ui.noteListView, &NoteListView::itemSelected, this, guarded(&DocumentCommands::selectListLine));
    connect(ui.noteListView, &NoteListView::itemDoubleClicked, this,
            guarded(&DocumentCommands::listDoubleClicked));

    EditHistory &history = m_w.history();
    // Gives the history a getter and a setter for the list's selected row, converting between
    // qsizetype and int.
    history.setSelectionAccess([this] { return qsizetype(m_w.ui().noteListView->selectedIndex()); },
                               [this](qsizetype row) { m_w.ui().noteListView->setSelectedIndex(int(row)); });
    // Keeps the undo and redo actions' enabled state in step with every change to the history.
    history.setChangedCallback([this] { updateUndoEntries(); });
    history.setTuningAccess([this](const Tuning &t) { m_w.setTuning(t); });
    // Called once so the actions are right before the first edit.
    updateUndoEntries();
}

// ------------------------------------------------------------ New, Open, Save

void DocumentCommands::newList()
{
    NoteList &notes = m_w.notes();
    // A modified list asks through the work keeper. An unmodified, non-empty list asks Yes/No
    // here. An empty, unmodified list is cleared without asking.
    if (m_w.history().isModified()) {
        if (!m_w.work().mayDiscardWork())
            return;
    } else if (notes.count() > 0) {
        ModalScope modal;
        const MsgResult r = dialogs().messageBox(
            &m_w, tr("Listedeki Notalar Temizlenecek. Devam mı?"), tr("Yeni"),
            MsgButtons::YesNo, MsgIcon::Information);
        if (r != MsgResult::Yes)
            return;
    }
    // Playback and recording end before the list they read is cleared.
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    notes.clear();
    m_w.recountLabel();
    m_w.focusList();
}

void DocumentCommands::openList()
{
    WindowState &window = m_w.ownState();
    // When opening from the command line, recording is not asked about and the file dialog is
    // skipped; the name comes from m_openFileName.
    if (!window.CommandLineOpen && !m_w.playback().askToStopRecording())
        return;
    // Unsaved work is checked even for a command-line open.
    if (!m_w.work().mayDiscardWork())
        return;
    QString fileName = m_openFileName;
    if (!window.CommandLineOpen) {
        // The three types are offered in one dialog; a name typed without an extension gets "znl".
        FileDialogRequest req{tr("Aç"),
                              noteFilter() + QStringLiteral(";;") + midiFilter() + QStringLiteral(";;") +
                                  musicXmlFilter(),
                              QStringLiteral("znl"), QString()};
        ModalScope modal;
        fileName = dialogs().openFileName(&m_w, req);
        if (fileName.isEmpty())
            return;
    }
    m_w.playback().stopPlaybackFirst();
    // Tunes from outside take their own path, which maps them to the pad; every other file goes
    // through openAnyFile.
    if (isOutsideTunePath(fileName)) {
        openOutsideTune(fileName);
        if (!window.CommandLineOpen)
            m_w.focusList();
        return;
    }
    m_w.setEnabled(false);
    // The guard re-enables the window even if openAnyFile throws, so a failed load never leaves it
    // disabled.
    const ScopeGuard enable([this] { m_w.setEnabled(true); });
    const int moved = openAnyFile(m_w.notes(), fileName, window.NoteTuning);
    m_w.setEnabled(true);
    m_w.recountLabel();
    if (isOutsideTunePath(fileName))
        m_w.setStatusText(openedText(fileName, moved));
    else
        m_w.work().fileOpened(fileName);
    if (!window.CommandLineOpen)
        m_w.focusList();
}

void DocumentCommands::openOutsideTune(const QString &fileName)
{
    // Opened with today's mapping; the fitted tuning, when the user takes
    // it, is one step on top, so that undo gives today's mapping back.
    const auto chosen = readWrittenNotes(fileName, [this](const QList<ScorePart> &parts) {
        // Numbered, so that two parts of one name stay two choices.
        QStringList items;
        for (qsizetype i = 0; i < parts.size(); ++i)
            items.append(QStringLiteral("%1. %2").arg(i + 1).arg(parts[i].name.isEmpty() ? parts[i].id : parts[i].name));
        return dialogs().chooseItem(&m_w, tr("Aç"), tr("Notada birden çok bölüm var. Hangisi açılsın?"), items);
    });
    // An empty result, such as a cancelled part choice, leaves the list as it was.
    if (!chosen)
        return;
    const std::vector<WrittenNote> &written = *chosen;
    NoteList &notes = m_w.notes();
    const Tuning current = m_w.tuning();
    // Two candidates: every note moved to the nearest note of the current tuning, and the best
    // fit, which brings its own tuning.
    MappedTune today = mapToNearest(written, current);
    const int moved = today.moved;
    const PadFit fit = bestFit(written, current);
    if (fit.tune.noteLines == today.noteLines || fit.tuning == current) {
        // Nothing to ask: today's mapping is as good, or the tuning is the
        // fitted one already.
        const bool fitted = fit.tune.noteLines != today.noteLines;
        notes.assign(fitted ? fit.tune.noteLines : std::move(today.noteLines));
        m_w.recountLabel();
        m_w.setStatusText(fitted ? fittedText(fit) : openedText(fileName, moved));
        return;
    }
    notes.assign(std::move(today.noteLines));
    m_w.recountLabel();
    MsgResult answer;
    {
        ModalScope modal;
        answer = dialogs().messageBox(
            &m_w,
            tr("Ezgi sazın perdelerine uyduruldu:\r%1\r\rUydurulan akort (ahenk ve perdeler) alınsın mı? Hayır "
               "derseniz her nota bugünkü akortta en yakın notaya taşınır.")
                .arg(fitText(fit)),
            tr("UYARI"), MsgButtons::YesNo, MsgIcon::Warning);
    }
    if (answer != MsgResult::Yes) {
        m_w.setStatusText(openedText(fileName, moved));
        return;
    }
    // Passes the old and new tuning, so undo restores both the lines and the current tuning.
    m_w.history().retune(fit.tune.noteLines, current, fit.tuning);
    m_w.setStatusText(fittedText(fit));
}

void DocumentCommands::openFromCommandLine(const QString &fileName)
{
    // openList reads this name only while the window state's CommandLineOpen is set; otherwise the
    // dialog's choice replaces it.
    m_openFileName = fileName;
    openList();
}

void DocumentCommands::saveList()
{
    // An empty list is never saved, and nothing is asked.
    if (m_w.notes().count() == 0)
        return;
    if (!m_w.playback().askToStopRecording())
        return;
    // The dialog opens on the current file name, so saving again offers the same file.
    FileDialogRequest req{tr("Kaydet"), noteFilter(), QStringLiteral("znl"), m_w.work().fileName()};
    QString fileName;
    {
        ModalScope modal;
        fileName = dialogs().saveFileName(&m_w, req);
    }
    if (fileName.isEmpty())
        return;
    saveNoteFile(m_w.notes(), fileName);
    // Recorded only after the file is written.
    m_w.work().fileSaved(fileName);
    m_w.focusList();
}

QString DocumentCommands::askExportName(const QString &caption, const QString &filter, const QString &suffix)
{
    // An empty list, a refusal to stop recording, or a cancelled dialog all give an empty name,
    // which callers treat as cancel.
    if (m_w.notes().count() == 0 || !m_w.playback().askToStopRecording())
        return {};
    FileDialogRequest req{caption, filter, suffix, QString()};
    ModalScope modal;
    return dialogs().saveFileName(&m_w, req);
}

void DocumentCommands::saveSound()
{
    const QString fileName = askExportName(tr("Ses Dosyası Olarak Kaydet"), soundFilter(),
                                           QStringLiteral("wav"));
    if (fileName.isEmpty())
        return;
    // A long tune takes a few seconds to render on this thread, which a
    // running playback also needs: it ends first.
    m_w.playback().stopPlaybackFirst();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor even if rendering throws.
    const ScopeGuard cursor([] { QApplication::restoreOverrideCursor(); });
    // The format follows the chosen extension; one that soundFormatOf does not know falls back to
    // WAV.
    saveSoundFile(m_w.notes(), fileName, soundFormatOf(fileName).value_or(SoundFormat::Wav), m_w.tuning(),
                  m_w.learning().metronome().exportPlan());
    m_w.focusList();
}

void DocumentCommands::saveMidi()
{
    // A single type, so a name typed without an extension gets "mid".
    const QString fileName = askExportName(tr("MIDI Olarak Kaydet"), tr("MIDI Dosyası (*.mid)"),
                                           QStringLiteral("mid"));
    if (fileName.isEmpty())
        return;
    saveMidiFile(m_w.notes(), fileName, m_w.tuning());
    m_w.focusList();
}

void DocumentCommands::exportText()
{
    // Counts visible lines, so a list whose lines are all hidden exports nothing.
    if (m_w.notes().visibleCount() == 0)
        return;
    m_w.playback().stopRecording();
    FileDialogRequest req{tr("Nota Göründüğü Gibi Kaydet"), textFilter(), QStringLiteral("txt"),
                          QString()};
    QString fileName;
    {
        ModalScope modal;
        fileName = dialogs().saveFileName(&m_w, req);
    }
    if (fileName.isEmpty())
        return;
    exportVisibleList(m_w.notes(), fileName);
}

void DocumentCommands::selectListLine()
{
    m_w.notes().setPosition(m_w.ui().noteListView->selectedIndex());
    // The list position and the work keeper's selection both follow the clicked row.
    m_w.work().selectionChanged(m_w.ui().noteListView->selectedIndex());
}

// -------------------------------------------------------------- editing

void DocumentCommands::changeSelected()
{
    const MainWindowWidgets &ui = m_w.ui();
    // The index is -1 when no line is selected.
    const qsizetype k = ui.noteListView->selectedIndex();
    // The empty check comes before playback stops; the selection check comes after, so a missing
    // selection still stops playback.
    if (m_w.notes().visibleCount() == 0) {
        m_w.showError(nothingToChange());
        return;
    }
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    if (k < 0) {
        m_w.showError(tr("Seçili Nota Bulunamadı..."));
        return;
    }
    m_w.notes().setPosition(k);
    // The pad stays disabled while the panel is open; applying or cancelling enables it again.
    ui.pad->setEnabled(false);
    ui.changePanel->open(m_w.notes().displayLineAt(k));
}

void DocumentCommands::applyNoteChange()
{
    const MainWindowWidgets &ui = m_w.ui();
    const qsizetype k = ui.noteListView->selectedIndex();
    // Any walk over the list ends before the selected line is changed.
    m_w.notes().endWalk();
    // The change goes through the history, so undo can take it back.
    m_w.history().applyChange(k, ui.changePanel->newNoteText());
    ui.changePanel->hide();
    ui.pad->setEnabled(true);
}

void DocumentCommands::cancelChange()
{
    m_w.ui().pad->setEnabled(true);
    m_w.ui().changePanel->hide();
}

void DocumentCommands::listenNewNote()
{
    m_w.sound().playNoteSound(m_w.ui().changePanel->newNoteIndex(), m_w.causeTime());
}

void DocumentCommands::listenOldNote()
{
    // The code in the shown line's parentheses, as a change reads it.
    const QString code = codeOfItem(m_w.ui().changePanel->changedLine());
    m_w.sound().playNoteSound(readIntStrict(code), m_w.causeTime());
}

void DocumentCommands::listDoubleClicked()
{
    const qsizetype k = m_w.ui().noteListView->selectedIndex();
    // A double-click loads the line into the panel first, because listenOldNote reads the panel's
    // line.
    m_w.ui().changePanel->setChangedLine(m_w.notes().displayLineAt(k));
    listenOldNote();
}

void DocumentCommands::deleteSelected()
{
    const qsizetype k = m_w.ui().noteListView->selectedIndex();
    if (m_w.notes().visibleCount() == 0) {
        m_w.showError(tr("Listede Hiçbir Nota Bulunamadı..."), true);
        return;
    }
    if (k < 0) {
        m_w.showError(tr("Silinecek Notayı Seçmelisiniz..."));
        return;
    }
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    m_w.history().deleteLine(k);
    // The deleted row is gone, so the selection is cleared rather than left on the row that moved
    // up.
    m_w.ui().noteListView->setSelectedIndex(-1);
    m_w.recountLabel();
}

void DocumentCommands::shiftAll(bool add)
{
    // Counts all lines, hidden ones too, unlike changeSelected.
    if (m_w.notes().count() == 0) {
        m_w.showError(nothingToChange());
        return;
    }
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    // The step is read at every line: the user may set a new one between
    // two pieces of a long walk, and the lines after that take it.
    m_w.history().beginShiftAll(add ? PauseShift::Add : PauseShift::Subtract,
                                [this] { return m_w.ownState().TimeStep; });
    continueShiftAll();
}

void DocumentCommands::continueShiftAll()
{
    // A walk over a long list gives the window a turn every m_walkSlice, so
    // it never holds the window much longer than that; a short list is one
    // pass.
    Clock &clock = m_w.clock();
    // Each slice runs until this point in time is reached.
    const TimePoint until = clock.now() + m_walkSlice;
    int lines = 0;
    const bool more = m_w.history().advanceShiftAll([&] {
        // The clock is read only on every m_walkCheckEvery-th line; the predicate returns true to
        // end the slice, and the counter starts again.
        if (++lines < m_walkCheckEvery)
            return false;
        lines = 0;
        return clock.now() >= until;
    });
    // The walk is finished, so no timer is started.
    if (!more)
        return;
    // The timer is made once and reused for every later slice.
    if (!m_walkTimer)
        m_walkTimer = m_w.loop().makeTimer([this] { continueShiftAll(); });
    m_walkTimer->start(clock.now());
}

void DocumentCommands::resetAllPauses()
{
    // Here playback and recording stop before the empty check, so an empty list still stops them.
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    if (m_w.notes().count() == 0) {
        m_w.showError(nothingToChange());
        return;
    }
    m_w.history().resetAllPauses();
}

void DocumentCommands::askTimeStep()
{
    m_w.playback().stopRecording();
    QString text;
    {
        ModalScope modal;
        text = dialogs().inputBox(&m_w, tr("SABİT DEĞİŞİMİ"),
                                  tr("Sabit Artırma-Azaltma Sayısını 1 - 1000 Arası Giriniz."),
                                  QString::number(m_w.ownState().TimeStep));
    }
    // Anything that is not a number gives 1, and so does anything outside 1 to 1000: "abc", "0"
    // and "1500" give 1, and "250" gives 250.
    std::int32_t step = readIntOr(text, 1);
    if (step < 1 || step > 1000)
        step = 1;
    m_w.ownState().TimeStep = step;
    // The four pause captions show the new step.
    setTimeCaptions(step);
}

void DocumentCommands::setTimeCaptions(std::int32_t step)
{
    // Live captions: the step stays, the words follow the language.
    const std::pair<const char *, QString TimeCaptions::*> captions[] = {
        {"pause-plus", &TimeCaptions::pausePlus},
        {"pause-minus", &TimeCaptions::pauseMinus},
        {"all-pauses-plus", &TimeCaptions::allPausesPlus},
        {"all-pauses-minus", &TimeCaptions::allPausesMinus},
    };
    for (const auto &[id, caption] : captions)
        setLiveText(m_w.action(QString::fromLatin1(id)), "caption",
                    [step, caption = caption] { return timeCaptions(step).*caption; });
}

// ------------------------------------------------------------ undo, redo

void DocumentCommands::buildUndoEntries(QMenu *menu)
{
    // Linked entries, so they follow the actions' enabled state and captions.
    m_w.commands().addEntry(menu, m_w.action(QStringLiteral("undo")));
    m_w.commands().addEntry(menu, m_w.action(QStringLiteral("redo")));
}

void DocumentCommands::updateUndoEntries()
{
    const EditHistory &history = m_w.history();
    m_w.action(QStringLiteral("undo"))->setEnabled(history.canUndo());
    m_w.action(QStringLiteral("redo"))->setEnabled(history.canRedo());
    // The second redo key is enabled and disabled together with redo.
    m_w.action(QStringLiteral("redo-shift"))->setEnabled(history.canRedo());
}

void DocumentCommands::undoEdit()
{
    stepHistory(true);
}

void DocumentCommands::redoEdit()
{
    stepHistory(false);
}

void DocumentCommands::stepHistory(bool back)
{
    EditHistory &history = m_w.history();
    // Nothing to step: playback and recording are left running.
    if (back ? !history.canUndo() : !history.canRedo())
        return;
    // Undo and redo change the lists like any edit: playback and recording
    // end first, and an open change panel closes (its line may go or move).
    m_w.playback().stopPlaybackFirst();
    m_w.playback().stopRecording();
    if (m_w.ui().changePanel->isVisible())
        cancelChange();
    if (back)
        history.undo();
    else
        history.redo();
    // The count label is updated, because the step may add or remove lines.
    m_w.recountLabel();
}

} // namespace sev
