// Sevrinto: a saz to play on the computer keyboard.
#include "audio/AudioOutput.h"
#include "resources/app/AppResources.h"
#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/Program.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "ui/Language.h"
#include "ui/MainWindow.h"
#include "ui/SoundStatus.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    // --help, --version and --export run without a window (and without a
    // display).
    QStringList commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine.append(QString::fromLocal8Bit(argv[i]));
    {
        QTextStream out(stdout), err(stderr);
        if (const auto code = sev::runWithoutWindow(commandLine, out, err))
            return *code;
    }

    std::thread fontConfiguration = sev::readFontConfigurationAhead();
    QApplication app(argc, argv);
    sev::initAppResources();
    QApplication::setApplicationName(QStringLiteral("Sevrinto"));
    QApplication::setApplicationVersion(QString::fromLatin1(sev::ProgramVersion));
    QApplication::setDesktopFileName(QStringLiteral("sevrinto"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/sevrinto.svg")));
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    sev::substituteFonts();
    // The language the user chose, else the system's; Qt's own dialogs follow.
    sev::setInterfaceLanguage(sev::chosenLanguage(sev::readLanguage(sev::SettingsStore())));
    sev::applyLook(app);
    fontConfiguration.join();

    // The sounds are prepared beside the start-up, so the window shows
    // without waiting for them; the device opens once the settings have
    // named it. A lost or missing device is said once in the status, and so
    // is its return; a corner of the pad always tells what plays.
    sev::SoundStatus soundStatus;
    sev::AudioOutput::Options audioOptions;
    audioOptions.inBackground = true;
    audioOptions.openWhenConfigured = true;
    audioOptions.status = soundStatus.callback();
    sev::AudioOutput audio(audioOptions);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    sev::Program::Options options;
    options.sound = &audio;
    options.audio = &audio;
    options.arguments = arguments;
    sev::Program program(options);
    soundStatus.attach(&program.form(), &audio);
    program.form().show();
    return app.exec();
}
