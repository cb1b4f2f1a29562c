/*
 * Runs each command so that an Error or a standard exception it throws ends only that command and
 * shows its text, with a full stop added, in an error box.
 */
#include "ui/ErrorHandler.h"

#include "base/Error.h"
#include "ui/Dialogs.h"
#include "ui/ErrorText.h"

#include <QCoreApplication>
#include <exception>

namespace sev {

QString errorTextWithFullStop(const QString &text)
{
    // An empty text does not end in a full stop, so it comes back as a lone ".".
    if (text.endsWith(QLatin1Char('.')))
        return text;
    return text + QLatin1Char('.');
}

void reportError(QWidget *owner, const QString &text)
{
    // The application's title, as the task bar shows it.
    dialogs().messageBox(owner, errorTextWithFullStop(text), QStringLiteral("Sevrinto"), MsgButtons::Ok,
                         MsgIcon::Error);
}

bool runCommand(QWidget *owner, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const Error &e) {
        reportError(owner, errorText(e));
    } catch (const std::exception &e) {
        reportError(owner, QString::fromLocal8Bit(e.what()));
    }
    // Reached only after one of the two handlers has shown its box.
    return false;
}

} // namespace sev
