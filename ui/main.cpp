// Sevrinto: a saz to play on the computer keyboard.
#include "core/AudioOutput.h"
#include "resources/app/AppResources.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/Program.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace {

void substituteFonts()
{
    // Metric-compatible free fonts for the ones the window was designed with.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

void loadTurkishTranslation(QApplication &app)
{
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
}

void applyLook(QApplication &app)
{
    QFile qss(QStringLiteral(":/style/amethyst.qss"));
    if (!qss.open(QIODevice::ReadOnly)) {
        sev::reportError(nullptr, QStringLiteral("The program's look could not be loaded: %1").arg(qss.errorString()));
        return;
    }
    app.setStyleSheet(QString::fromUtf8(qss.readAll()));
}

} // namespace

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
    substituteFonts();
    loadTurkishTranslation(app);
    applyLook(app);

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
