/*
 * Helpers that centre and show top-level windows, skipped where the platform does not allow them
 * to be placed.
 */
#include "ui/WindowPlacement.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace sev {

bool canPlaceWindows()
{
    // This is a prefix test, so every Wayland platform plugin name counts.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void centreOnScreen(QWidget *window)
{
    if (!canPlaceWindows())
        return;
    // Falls back to the window itself when it has no owner, and to the primary screen when no
    // screen is set. With neither, nothing moves.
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
        // Set once, so later calls keep wherever the user moved the window.
        placed = true;
    }
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

int widthForWholeTitle(const QString &title)
{
    // Icon, close button and the bar's margins, as common managers draw them.
    constexpr int barExtras = 100;
    QFont font = QGuiApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + barExtras;
}

} // namespace sev
