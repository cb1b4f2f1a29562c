#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace sev {

bool canPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void centreOnScreen(QWidget *window)
{
    if (!canPlaceWindows())
        return;
    QWidget *owner = window->parentWidget() ? window->parentWidget() : window;
    QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect box(QPoint(0, 0), window->frameGeometry().size());
    box.moveCenter(screen->availableGeometry().center());
    window->move(box.topLeft());
}

void showOrRaise(QWidget *window, bool &placed)
{
    if (!placed) {
        centreOnScreen(window);
        placed = true;
    }
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace sev
