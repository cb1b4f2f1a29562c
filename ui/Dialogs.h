#pragma once
// The one seam through which the program asks the user anything: message
// boxes, file dialogs, the colour dialog and the input box. The window uses
// QtDialogs; tests install a ScriptedDialogs (tests/support) that answers.
#include "audio/AudioBackend.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace sev {

enum class MsgIcon { None, Information, Warning, Error };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

struct FileDialogRequest {
    QString caption;
    // Qt form, e.g. "Sevrinto Nota Listesi (*.Znl *.znl)". Several types
    // separated by ";;" in a save dialog: the chosen type's extension is
    // added to a name that does not end in one of them.
    QString filter;
    QString defaultSuffix;    // "znl" / "txt": added to a name typed without one
    QString initialName;      // preset file name (usually empty)
};

// The output device (its name; empty: the default) and the latency in ms
// (0: automatic).
struct SoundChoice {
    QString device;
    int latencyMs = 0;
    bool operator==(const SoundChoice &) const = default;
};

struct SoundSettingsRequest {
    SoundChoice current;
    // Lists the devices; runs off the window's thread. Empty: none to list.
    std::function<std::vector<AudioDevice>()> listDevices;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult messageBox(QWidget *owner, const QString &text, const QString &title,
                                 MsgButtons buttons, MsgIcon icon) = 0;
    // Empty string when cancelled.
    virtual QString openFileName(QWidget *owner, const FileDialogRequest &req) = 0;
    // Asks before replacing an existing file; empty string when cancelled.
    virtual QString saveFileName(QWidget *owner, const FileDialogRequest &req) = 0;
    // Returns the picked colour, or nullopt on Cancel. customColors (16) is
    // updated with what the user left in the dialog when it is closed with OK.
    virtual std::optional<QColor> chooseColor(QWidget *owner, const QColor &start,
                                              QList<QColor> &customColors) = 0;
    // OK returns the edited text, Cancel returns `initial`.
    virtual QString inputBox(QWidget *owner, const QString &caption, const QString &prompt,
                             const QString &initial) = 0;
    // The sound settings dialog; nullopt on Cancel.
    virtual std::optional<SoundChoice> soundSettings(QWidget *owner, const SoundSettingsRequest &request) = 0;
    // A question answered by one of `buttons` (texts of its own): the index
    // of the one pressed. `defaultButton` is the one Enter presses, `escape`
    // the answer when the box is closed without a button.
    virtual int askChoice(QWidget *owner, const QString &text, const QString &title, const QStringList &buttons,
                          int defaultButton, int escape, MsgIcon icon) = 0;
    // One of `items` (the first preselected): its index, nullopt on Cancel.
    // A seam that asks nothing takes the first.
    virtual std::optional<int> chooseItem(QWidget *owner, const QString &caption, const QString &prompt,
                                          const QStringList &items)
    {
        (void)owner, (void)caption, (void)prompt;
        return items.isEmpty() ? std::nullopt : std::optional<int>(0);
    }
};

// The real thing, built on Qt's dialogs.
class QtDialogs final : public Dialogs {
public:
    MsgResult messageBox(QWidget *owner, const QString &text, const QString &title,
                         MsgButtons buttons, MsgIcon icon) override;
    QString openFileName(QWidget *owner, const FileDialogRequest &req) override;
    QString saveFileName(QWidget *owner, const FileDialogRequest &req) override;
    std::optional<QColor> chooseColor(QWidget *owner, const QColor &start,
                                      QList<QColor> &customColors) override;
    QString inputBox(QWidget *owner, const QString &caption, const QString &prompt,
                     const QString &initial) override;
    std::optional<SoundChoice> soundSettings(QWidget *owner, const SoundSettingsRequest &request) override;
    std::optional<int> chooseItem(QWidget *owner, const QString &caption, const QString &prompt,
                                  const QStringList &items) override;
    int askChoice(QWidget *owner, const QString &text, const QString &title, const QStringList &buttons,
                  int defaultButton, int escape, MsgIcon icon) override;
};

// Program-wide access to the seam (set once by main, swapped by tests).
Dialogs &dialogs();
void setDialogs(Dialogs *d); // nullptr restores the Qt dialogs

// Texts written with bare CR line breaks are kept byte-exact as data; for
// showing they become line breaks.
QString displayText(const QString &text);

} // namespace sev
