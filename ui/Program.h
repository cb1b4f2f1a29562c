#pragma once
// The program's four windows, created in their order (main window with its
// creation step, help window, key dialog, about box) and wired together.
#include "core/TimeBase.h"

#include <QStringList>
#include <memory>

namespace sev {

class TForm1;
class TForm3;
class TFRMTUS;
class Tabtx;
class SettingsStore;

class Program {
public:
    struct Options {
        SoundSink *sound = nullptr;
        QStringList arguments;
        // Where the key file lives; empty: chosen from the program folder.
        QString keyFilePath;
    };
    explicit Program(const Options &options);
    ~Program();

    TForm1 &form() { return *m_form; }
    TForm3 &help() { return *m_help; }
    TFRMTUS &keys() { return *m_keys; }
    Tabtx &about() { return *m_about; }
    SettingsStore &settingsStore() { return *m_store; }

private:
    void wireCommands();

    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<TForm1> m_form;
    TForm3 *m_help = nullptr;   // owned by the main window
    TFRMTUS *m_keys = nullptr;  // owned by the main window
    Tabtx *m_about = nullptr;   // owned by the main window
};

} // namespace sev
