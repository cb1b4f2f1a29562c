#include "app/Program.h"

#include "audio/AudioOutput.h"
#include "base/Error.h"
#include "document/JournalWriter.h"
#include "settings/KeyFile.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "shell/Maker.h"
#include "shell/WebPage.h"
#include "ui/ErrorHandler.h"
#include "ui/FileTypeCommand.h"
#include "ui/Dialogs.h"
#include "ui/QtEventLoop.h"
#include "ui/KeyDialog.h"
#include "ui/MainWindow.h"
#include "ui/ViewCommands.h"
#include "ui/DocumentCommands.h"
#include "ui/MainWindowSettings.h"
#include "ui/PlaybackCommands.h"
#include "ui/HelpWindow.h"
#include "ui/AboutBox.h"
#include "ui/TuningDialog.h"
#include "ui/WorkKeeper.h"

#include <QCoreApplication>
#include <QTimer>

namespace sev {

Program::Program(const Options &options)
    : m_store(std::make_unique<SettingsStore>()), m_audio(options.audio)
{
    MainWindow::Options fo;
    fo.sound = options.sound;
    fo.metronome = options.audio;
    fo.arguments = options.arguments;
    if (options.journal)
        fo.journalFolder = journalFolder();
    m_form = std::make_unique<MainWindow>(fo);
    MainWindow *form = m_form.get();
    // The slots handle their own errors: an error must not travel through
    // the toolkit's signal delivery.
    QObject::connect(form, &MainWindow::settingsLoadRequested, form, [this, form] {
        runCommand(form, [this, form] {
            MainWindowSettings target(*form);
            loadSettings(*m_store, target, form->ownState());
        });
    });
    // A settings file that cannot be written is reported once a run; the
    // close goes on either way.
    QObject::connect(form, &MainWindow::settingsSaveRequested, form, [this, form] {
        runCommand(form, [this, form] {
            const MainWindowSettings target(*form);
            const std::optional<Error> error = saveSettings(*m_store, target, form->ownState());
            if (!error || m_settingsErrorShown)
                return;
            m_settingsErrorShown = true;
            throw error->save() ? Error(ErrorKind::SettingsNotSaved, error->detail(), *error->save())
                                : Error(ErrorKind::SettingsNotSaved, error->detail(), error->reason());
        });
    });
    // The tuning before the start-up's command-line open, so that a MIDI
    // file named there goes to the nearest notes as the user tuned them (the
    // settings load proper comes after the open and takes the same tuning).
    form->ownState().NoteTuning = readTuning(*m_store);
    form->startUp();
    // Work a program that ended without saving left behind is offered once
    // the window is up.
    QTimer::singleShot(0, form, [form] { runCommand(form, [form] { form->work().offerRecovery(); }); });
    applySoundSettings();

    const QString keyPath = options.keyFilePath.isEmpty()
                                ? KeyFile::chooseLocation(form->ownState().ProgramDir)
                                : options.keyFilePath;
    m_keys = new KeyDialog(form, keyPath, [form](int code, std::uint16_t value) {
        if (Action *a = form->noteAction(code))
            a->setShortcut(value);
    });
    wireCommands();
}

Program::~Program()
{
    // The auxiliary windows are children of the main window and go with it.
}

HelpWindow &Program::help()
{
    if (!m_help)
        m_help = new HelpWindow(m_form.get());
    return *m_help;
}

AboutBox &Program::about()
{
    if (!m_about)
        m_about = new AboutBox(m_form.get());
    return *m_about;
}

TuningDialog &Program::tuning()
{
    if (!m_tuning) {
        MainWindow *form = m_form.get();
        m_tuning = new TuningDialog(form, SettingsStore::userFolder(),
                                    TuningDialog::Hooks{[form] { return form->tuning(); },
                                                        [form](const Tuning &t) { form->setTuning(t); },
                                                        [form](int code) { form->listenToNote(code); }});
    }
    return *m_tuning;
}

void Program::wireCommands()
{
    MainWindow *form = m_form.get();
    form->action(QStringLiteral("help"))->setHandler([this, form] {
        form->playback().stopRecording();
        help().showWindow();
    });
    auto showAbout = [this, form] {
        form->playback().stopRecording();
        about().showWindow();
    };
    form->action(QStringLiteral("about"))->setHandler(showAbout);
    form->action(QStringLiteral("key-settings"))->setHandler([this, form] {
        form->playback().stopRecording();
        ModalScope modal;
        m_keys->exec();
    });
    form->action(QStringLiteral("sound-settings"))->setHandler([this] { soundSettingsCommand(); });
    form->action(QStringLiteral("tuning-settings"))->setHandler([this, form] {
        form->playback().stopRecording();
        ModalScope modal;
        tuning().run();
    });
    form->action(QStringLiteral("check-new-version"))->setHandler([form] {
        form->playback().stopRecording();
        // Without a browser (or a desktop that can start one) nothing would
        // open and the command would seem to do nothing: say so, with the
        // address to type in by hand.
        if (!openWebPage(maker::webAddress())) {
            ModalScope modal;
            reportError(form, QCoreApplication::translate("sev::Program", "Web sayfası açılamadı: %1\n"
                                                                          "Adresi tarayıcınıza kendiniz yazabilirsiniz.")
                                  .arg(maker::webAddress()));
        }
    });
    QObject::connect(form, &MainWindow::registerFileTypeRequested, form, [form] {
        runCommand(form, [form] {
            ModalScope modal;
            registerFileTypeCommand(form);
        });
    });
}

void Program::applySoundSettings()
{
    if (!m_audio)
        return;
    const WindowState &state = m_form->ownState();
    m_audio->reconfigure({state.SoundDevice.toStdString(), state.SoundLatencyMs});
}

void Program::soundSettingsCommand()
{
    MainWindow *form = m_form.get();
    form->playback().stopRecording();
    WindowState &state = form->ownState();
    SoundSettingsRequest request;
    request.current = {state.SoundDevice, state.SoundLatencyMs};
    if (AudioOutput *audio = m_audio)
        request.listDevices = [audio] { return audio->devices(); };
    const std::optional<SoundChoice> choice = dialogs().soundSettings(form, request);
    if (!choice || *choice == request.current)
        return;
    state.SoundDevice = choice->device;
    state.SoundLatencyMs = choice->latencyMs;
    // Returns at once: the output reopens on its own thread, and says in the
    // status what plays then (or that the chosen device gave way to the default).
    applySoundSettings();
}

} // namespace sev
