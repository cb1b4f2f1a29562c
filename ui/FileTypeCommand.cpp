/*
 * Registers the .znl file type for a program path. On failure it shows one error box listing every
 * item that could not be written; otherwise it shows the completion message under the
 * application's name.
 */
#include "ui/FileTypeCommand.h"

#include "shell/FileTypeRegistration.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/ErrorText.h"

#include <QCoreApplication>

namespace sev {

namespace {
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::FileTypeCommand)
};
} // namespace

QString fileTypeDoneText()
{
    // Its lines end as the message always has, in CR LF.
    return Words::tr("\nİŞLEM TAMAMLANDI. \n\nSimgelerin Görüntülerinin Güncellenmesi için "
                     "\nBilgisayarınızı Yeniden başlatmanız yeterli olacaktır.")
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString fileTypeDescription()
{
    return QCoreApplication::translate("sev::FileType", "Sevrinto Nota Listesi");
}

bool registerFileTypeCommand(QWidget *owner)
{
    return registerFileTypeCommand(owner, QCoreApplication::applicationFilePath());
}

bool registerFileTypeCommand(QWidget *owner, const QString &programPath)
{
    const RegistrationResult result =
        registerFileType(QStringLiteral(".znl"), QStringLiteral("ZezOverur"), fileTypeDescription(), programPath);
    if (!result.ok()) {
        QString text = Words::tr("Dosya türü tanıtılamadı. Yazılamayanlar:");
        // Each failure goes on its own CR LF line under the lead sentence.
        for (const QString &failure : registrationFailures(result))
            text += QStringLiteral("\r\n") + failure;
        reportError(owner, text);
        return false;
    }
    QString title = QCoreApplication::applicationName();
    // An unset application name falls back to the fixed title.
    if (title.isEmpty())
        title = QStringLiteral("Sevrinto");
    dialogs().messageBox(owner, fileTypeDoneText(), title, MsgButtons::Ok, MsgIcon::Information);
    return true;
}

} // namespace sev
