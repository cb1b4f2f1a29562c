/*
 * Turns a typed address into a URL and hands it to the desktop's browser.
 */
#include "shell/WebPage.h"

#include <QDesktopServices>
#include <QUrl>

namespace sev {

bool openWebPage(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    // An address that cannot be parsed never reaches the desktop handler.
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace sev
