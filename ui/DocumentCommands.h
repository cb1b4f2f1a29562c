#pragma once
// The note list's commands: New, Open, Save and the exports, the selection
// coupling, the editing commands with the change panel, the pause commands
// and undo and redo.
#include "base/TimeBase.h"

#include <QObject>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;

namespace sev {

class MainWindow;

class DocumentCommands : public QObject {
    Q_OBJECT
public:
    explicit DocumentCommands(MainWindow &window);
    ~DocumentCommands() override;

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
    void resetAllPauses();
    void askTimeStep();
    void setTimeCaptions(std::int32_t step);

    void undoEdit();
    void redoEdit();
    // The pop-up menu's undo and redo entries.
    void buildUndoEntries(QMenu *menu);

    // All + and All - give the window a turn once a piece of the walk has
    // taken `slice`, looking at the clock every `checkEvery` lines (tests
    // make a short walk give a turn after every line).
    void setWalkPacing(Duration slice, int checkEvery)
    {
        m_walkSlice = slice;
        m_walkCheckEvery = std::max(1, checkEvery);
    }

private:
    void wire();
    void continueShiftAll();
    // Undo (back) or redo, when there is a step to take.
    void stepHistory(bool back);
    void updateUndoEntries();
    // The start of the sound and MIDI exports, as of Save: nothing for an
    // empty list, the recording question, then the save dialog's name.
    QString askExportName(const QString &caption, const QString &filter, const QString &suffix);

    MainWindow &m_w;
    QString m_openFileName;
    // All + / All -: the pieces of a long walk follow each other on the loop.
    Duration m_walkSlice = std::chrono::milliseconds(50);
    int m_walkCheckEvery = 1024;
    std::unique_ptr<Timer> m_walkTimer;
};

} // namespace sev
