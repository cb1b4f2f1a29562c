#pragma once
// The note-change panel: shows the line to be changed, offers the fourteen
// notes to replace it, and four buttons (listen to the old note, listen to
// the new one, apply, cancel). It only reports the buttons; the main window
// decides what they do.
#include <QFrame>
#include <QList>

class QComboBox;
class QLabel;

namespace sev {

class PadButton;

class ChangePanel : public QFrame {
    Q_OBJECT
public:
    explicit ChangePanel(QWidget *parent = nullptr);

    // Shows the panel for `line`, with the first note offered as the new one.
    void open(const QString &line);
    // The line being changed, as shown.
    QString changedLine() const;
    void setChangedLine(const QString &line);
    int newNoteIndex() const;
    QString newNoteText() const;

    QLabel *changedNoteLabel() const { return m_changedNote; }
    QComboBox *newNoteBox() const { return m_newNote; }
    PadButton *listenOldButton() const { return m_listenOld; }
    PadButton *listenNewButton() const { return m_listenNew; }
    PadButton *applyButton() const { return m_apply; }
    PadButton *cancelButton() const { return m_cancel; }
    // The four buttons in the order the colour commands reach them.
    QList<PadButton *> buttons() const { return {m_listenNew, m_apply, m_cancel, m_listenOld}; }

signals:
    void listenOldRequested();
    void listenNewRequested();
    void applyRequested();
    void cancelRequested();

private:
    QLabel *m_changedNote = nullptr;
    QComboBox *m_newNote = nullptr;
    PadButton *m_listenOld = nullptr;
    PadButton *m_listenNew = nullptr;
    PadButton *m_apply = nullptr;
    PadButton *m_cancel = nullptr;
};

} // namespace sev
