// Sevrinto: a saz to play on the computer keyboard.
#include "core/AudioOutput.h"
#include "resources/app/AppResources.h"
#include "ui/AppSetup.h"
#include "ui/Program.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    sev::initAppResources();
    QApplication::setApplicationName(QStringLiteral("Sevrinto"));
    QApplication::setApplicationVersion(QStringLiteral("3.3.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("sevrinto"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/sevrinto.svg")));
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    sev::substituteFonts();
    sev::installTurkishTranslation(app);
    sev::applyLook(app);

    sev::AudioOutput audio;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    sev::Program::Options options;
    options.sound = &audio;
    options.arguments = arguments;
    sev::Program program(options);
    program.form().show();
    return app.exec();
}
