// Practising a tune: undo and redo of the list's changes, the playback speed
// and the looped passage with its marks.
#include "ui/MainWindow.h"

#include "music/PlaySpeed.h"
#include "document/EditHistory.h"
#include "document/NoteList.h"
#include "ui/ChangePanel.h"
#include "ui/ErrorHandler.h"
#include "ui/NoteListView.h"

#include <QAction>
#include <QMenu>

namespace sev {

namespace {
// Shortcut values (Ctrl 0x4000, Shift 0x2000 on the virtual-key code): the
// function keys beside the playing keys Ctrl+F9..F11, which no note key and
// no other command uses, and the usual keys of undo and redo.
constexpr quint16 kMarkStartKey = 0x4000 | 0x74;  // Ctrl+F5
constexpr quint16 kMarkEndKey = 0x4000 | 0x75;    // Ctrl+F6
constexpr quint16 kSlowerKey = 0x4000 | 0x76;     // Ctrl+F7
constexpr quint16 kFasterKey = 0x4000 | 0x77;     // Ctrl+F8
constexpr quint16 kLoopKey = 0x4000 | 0x7B;       // Ctrl+F12
constexpr quint16 kUndoKey = 0x4000 | 'Z';        // Ctrl+Z
constexpr quint16 kRedoKey = 0x4000 | 'Y';        // Ctrl+Y
constexpr quint16 kRedoShiftKey = 0x6000 | 'Z';   // Ctrl+Shift+Z
} // namespace

void MainWindow::buildPracticeActions()
{
    m_commands->add("undo", QStringLiteral("Geri Al"), "Nota_islemleri", kUndoKey);
    m_commands->add("redo", QStringLiteral("Yinele"), "Nota_islemleri", kRedoKey);
    // The second key of redo belongs to no menu entry.
    m_commands->add("redo-shift", QStringLiteral("Yinele"), "", kRedoShiftKey);
}

void MainWindow::buildUndoEntries(QMenu *menu)
{
    m_undoEntry = m_commands->addEntry(menu, action(QStringLiteral("undo")));
    m_redoEntry = m_commands->addEntry(menu, action(QStringLiteral("redo")));
}

void MainWindow::buildPlayingEntries(QMenu *run)
{
    CommandMap &c = *m_commands;
    run->addSeparator();
    QMenu *speed = c.addSubMenu(run, "menu-play-speed", QString::fromUtf8("Çalma Hızı"), -1);
    for (int percent : kPlaySpeeds) {
        const QByteArray name = "menu-speed-" + QByteArray::number(percent);
        QAction *qa = c.addEntry(speed, name.constData(), QStringLiteral("%") + QString::number(percent), -1, 0,
                                 [this, percent] { setPlaySpeed(percent); });
        qa->setCheckable(true);
        m_speedEntries << qa;
    }
    speed->addSeparator();
    c.addEntry(speed, "menu-play-slower", QString::fromUtf8("Yavaşlat"), -1, kSlowerKey, [this] { playSlower(); });
    c.addEntry(speed, "menu-play-faster", QString::fromUtf8("Hızlandır"), -1, kFasterKey, [this] { playFaster(); });
    connect(speed, &QMenu::aboutToShow, this, [this] { updateSpeedEntries(); });

    run->addSeparator();
    m_loopEntry = c.addEntry(run, "menu-loop", QString::fromUtf8("Döngü"), -1, kLoopKey, [this] { toggleLoop(); });
    m_loopEntry->setCheckable(true);
    c.addEntry(run, "menu-loop-start", QString::fromUtf8("Döngü Başını İşaretle"), -1, kMarkStartKey,
               [this] { markLoopStart(); });
    c.addEntry(run, "menu-loop-end", QString::fromUtf8("Döngü Sonunu İşaretle"), -1, kMarkEndKey,
               [this] { markLoopEnd(); });
    c.addEntry(run, "menu-loop-clear", QString::fromUtf8("Döngü İşaretlerini Kaldır"), -1, 0,
               [this] { clearLoopMarks(); });
}

void MainWindow::wirePracticeCommands()
{
    action(QStringLiteral("undo"))->setHandler([this] { undoEdit(); });
    action(QStringLiteral("redo"))->setHandler([this] { redoEdit(); });
    action(QStringLiteral("redo-shift"))->setHandler([this] { redoEdit(); });
    m_history->setSelectionAccess([this] { return qsizetype(m_ui.noteListView->selectedIndex()); },
                                  [this](qsizetype row) { m_ui.noteListView->setSelectedIndex(int(row)); });
    m_history->setChangedCallback([this] { updateUndoEntries(); });
    m_history->setTuningAccess([this](const Tuning &t) { setTuning(t); });
    updateUndoEntries();
    updateSpeedEntries();
}

// ------------------------------------------------------------ undo, redo

void MainWindow::updateUndoEntries()
{
    action(QStringLiteral("undo"))->setEnabled(m_history->canUndo());
    action(QStringLiteral("redo"))->setEnabled(m_history->canRedo());
    action(QStringLiteral("redo-shift"))->setEnabled(m_history->canRedo());
}

void MainWindow::undoEdit()
{
    if (!m_history->canUndo())
        return;
    // Undo changes the lists like any edit: playback and recording end
    // first, and an open change panel closes (its line may go or move).
    stopPlaybackFirst();
    stopRecording();
    if (m_ui.changePanel->isVisible())
        cancelChange();
    m_history->undo();
    recountLabel();
}

void MainWindow::redoEdit()
{
    if (!m_history->canRedo())
        return;
    stopPlaybackFirst();
    stopRecording();
    if (m_ui.changePanel->isVisible())
        cancelChange();
    m_history->redo();
    recountLabel();
}

// ------------------------------------------------------------------ speed

void MainWindow::setPlaySpeed(int percent)
{
    m_player.setSpeed(percent);
    m_window.PlaySpeed = m_player.speed();
    updateSpeedEntries();
    if (m_player.playing())
        setStatusText(playingStatus());
}

void MainWindow::playSlower()
{
    setPlaySpeed(slowerSpeed(m_player.speed()));
}

void MainWindow::playFaster()
{
    setPlaySpeed(fasterSpeed(m_player.speed()));
}

void MainWindow::updateSpeedEntries()
{
    for (int i = 0; i < m_speedEntries.size(); ++i)
        m_speedEntries[i]->setChecked(kPlaySpeeds[std::size_t(i)] == m_player.speed());
}

// ------------------------------------------------------------------- loop

void MainWindow::toggleLoop()
{
    m_loopOn = !m_loopOn;
    m_loopEntry->setChecked(m_loopOn);
    // Switched off while looping, playback ends at the end of the passage.
    m_player.setLoop(m_loopOn, m_notes->marks().start, m_notes->marks().end);
    if (m_player.playing())
        setStatusText(playingStatus());
}

bool MainWindow::markableLine(qsizetype &k)
{
    k = m_ui.noteListView->selectedIndex();
    if (m_notes->visibleCount() == 0) {
        showError(QString::fromUtf8("Listede Hiçbir Nota Bulunamadı..."), true);
        return false;
    }
    if (k < 0) {
        showError(QString::fromUtf8("Seçili Nota Bulunamadı..."));
        return false;
    }
    return true;
}

void MainWindow::markLoopStart()
{
    qsizetype k = -1;
    if (markableLine(k))
        m_notes->setStartMark(k);
}

void MainWindow::markLoopEnd()
{
    qsizetype k = -1;
    if (markableLine(k))
        m_notes->setEndMark(k);
}

void MainWindow::clearLoopMarks()
{
    m_notes->setMarks({});
}

} // namespace sev
