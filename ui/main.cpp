// Sevrinto: a saz to play on the computer keyboard.
#include "core/AudioOutput.h"
#include "resources/app/AppResources.h"
#include "ui/AppSetup.h"
#include "ui/CommandLine.h"
#include "ui/Program.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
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

    QApplication app(argc, argv);
    sev::initAppResources();
    QApplication::setApplicationName(QStringLiteral("Sevrinto"));
    QApplication::setApplicationVersion(QString::fromLatin1(sev::ProgramVersion));
    QApplication::setDesktopFileName(QStringLiteral("sevrinto"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/sevrinto.svg")));
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    sev::substituteFonts();
    sev::installTurkishTranslation(app);
    sev::applyLook(app);

    // The sounds are prepared beside the start-up, so the window shows
    // without waiting for them; the device opens once the settings have
    // named it. A lost or missing device is said once in the status, and so
    // is its return; the corner beside the status always tells what plays.
    QPointer<sev::MainWindow> statusTarget;
    bool hadProblem = false;
    sev::AudioOutput *output = nullptr;
    sev::AudioOutput::Options audioOptions;
    audioOptions.inBackground = true;
    audioOptions.openWhenConfigured = true;
    audioOptions.status = [&statusTarget, &hadProblem, &output](const QString &text, sev::AudioOutput::Event event) {
        QMetaObject::invokeMethod(qApp, [&statusTarget, &hadProblem, &output, text, event] {
            if (!statusTarget)
                return;
            statusTarget->setSoundIndicator(output->indicatorText());
            const bool playing = event == sev::AudioOutput::Event::Playing;
            if (playing && !hadProblem)
                return;
            hadProblem = event == sev::AudioOutput::Event::NoDevice || event == sev::AudioOutput::Event::Lost;
            statusTarget->setStatusText(text);
        }, Qt::QueuedConnection);
    };
    sev::AudioOutput audio(audioOptions);
    output = &audio;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    sev::Program::Options options;
    options.sound = &audio;
    options.audio = &audio;
    options.arguments = arguments;
    sev::Program program(options);
    statusTarget = &program.form();
    program.form().show();
    return app.exec();
}
