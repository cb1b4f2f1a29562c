#pragma once
// The program's windows, wired together: the main window with its creation
// step and the key dialog (which puts the key file in force) at start; the
// help window, the about box and the tuning dialog when first asked for, so
// the main window shows without waiting for them.
#include "base/TimeBase.h"

#include <QStringList>
#include <memory>

namespace sev {

class MainWindow;
class HelpWindow;
class KeyDialog;
class AboutBox;
class SettingsStore;
class AudioOutput;
class TuningDialog;

class Program {
public:
    struct Options {
        SoundSink *sound = nullptr;
        // The device output behind `sound`, when there is one: it gets the
        // stored device and latency after the settings are read, and the
        // sound settings dialog's choices.
        AudioOutput *audio = nullptr;
        QStringList arguments;
        // Where the key file lives; empty: chosen from the program folder.
        QString keyFilePath;
        // Whether unsaved work is journalled (in the user's state folder).
        bool journal = true;
    };
    explicit Program(const Options &options);
    ~Program();

    MainWindow &form() { return *m_form; }
    HelpWindow &help();
    KeyDialog &keys() { return *m_keys; }
    AboutBox &about();
    TuningDialog &tuning();
    SettingsStore &settingsStore() { return *m_store; }

private:
    void wireCommands();
    void applySoundSettings();
    void soundSettingsCommand();

    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MainWindow> m_form;
    HelpWindow *m_help = nullptr;   // owned by the main window
    KeyDialog *m_keys = nullptr;  // owned by the main window
    AboutBox *m_about = nullptr;   // owned by the main window
    AudioOutput *m_audio = nullptr;
    TuningDialog *m_tuning = nullptr; // owned by the main window
    bool m_settingsErrorShown = false;
};

} // namespace sev
