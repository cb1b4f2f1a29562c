#include "ui/FileTypeCommand.h"

#include "shell/FileTypeRegistration.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/ErrorText.h"

#include <QCoreApplication>

namespace sev {

QString fileTypeDoneText()
{
    return QStringLiteral("\r\nİŞLEM TAMAMLANDI. \r\n\r\nSimgelerin Görüntülerinin Güncellenmesi için "
                          "\r\nBilgisayarınızı Yeniden başlatmanız yeterli olacaktır.");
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
        QString text = QStringLiteral("Dosya türü tanıtılamadı. Yazılamayanlar:");
        for (const QString &failure : registrationFailures(result))
            text += QStringLiteral("\r\n") + failure;
        reportError(owner, text);
        return false;
    }
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QStringLiteral("Sevrinto");
    dialogs().messageBox(owner, fileTypeDoneText(), title, MsgButtons::Ok, MsgIcon::Information);
    return true;
}

} // namespace sev
