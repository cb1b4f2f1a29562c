/*
 * Start-up helpers for the windowed program: a thread that loads the font configuration early,
 * substitutions for the designed-for font families, and the stylesheet from the resources. main()
 * calls them once the QApplication exists and joins the font thread before the first widget is
 * made.
 */
#include "app/AppSetup.h"

#include "ui/ErrorHandler.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

namespace sev {

std::thread readFontConfigurationAhead()
{
    // The configuration is one for the process: the toolkit finds it loaded.
    return std::thread([] { FcInit(); });
}

void substituteFonts()
{
    // Each family maps first to a metric-compatible Liberation face, with the DejaVu face next in
    // the list.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

void applyLook(QApplication &app)
{
    QFile qss(QStringLiteral(":/style/amethyst.qss"));
    if (!qss.open(QIODevice::ReadOnly)) {
        reportError(nullptr, QCoreApplication::translate("sev::AppSetup", "Programın görünümü yüklenemedi: %1").arg(qss.errorString()));
        return;
    }
    app.setStyleSheet(QString::fromUtf8(qss.readAll()));
}

} // namespace sev
