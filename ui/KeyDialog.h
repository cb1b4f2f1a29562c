#pragma once
// The key assignment dialog: fourteen key fields, one per note, the key
// file behind them, and the three buttons save, defaults and exit. Created
// once at start (which reads the key file and puts its keys in force) and
// shown modally by the main window.
#include "settings/KeyFile.h"
#include "ui/HotKeyField.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;

namespace sev {

class PadButton;

class KeyDialog : public QDialog {
    Q_OBJECT
public:
    // Gives the note action of a code (0..13) its shortcut value.
    using ApplyShortcut = std::function<void(int code, std::uint16_t value)>;

    // owner: the main window (brought to the front whenever the dialog
    // closes, and the owner of error reports at creation). keyFilePath:
    // the place KeyFile::chooseLocation picked at start. Reads the key file
    // and applies it; an error there is reported and creation goes on.
    KeyDialog(QWidget *owner, const QString &keyFilePath, ApplyShortcut apply);

    // The fields' defaults, in note-code order.
    static const std::array<std::uint16_t, NoteCount> &defaultShortcuts();

    // Each throws an Error where it stops; the buttons run them through
    // the general error handler.
    void loadShortcuts();
    void saveShortcuts();
    void setDefaultShortcuts();
    void applyShortcuts();

    KeyFile &keyFile() { return m_keyFile; }

    // --- controls ---
    std::array<HotKeyField *, NoteCount> keyFields{};
    std::array<QLabel *, NoteCount> noteLabels{};
    PadButton *saveButton = nullptr;
    PadButton *defaultsButton = nullptr;
    PadButton *exitButton = nullptr;
    QLabel *noteText = nullptr;
    QLabel *warningText = nullptr;

    void saveClicked();
    void defaultsClicked();
    void exitClicked();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    // Sizes and places everything for the texts of the language in use.
    void relayout();
    QFrame *m_panel = nullptr;
    QFrame *m_upperLine = nullptr;
    QFrame *m_lowerLine = nullptr;

    KeyFile m_keyFile;
    ApplyShortcut m_apply;
    bool m_centred = false;
};

} // namespace sev
