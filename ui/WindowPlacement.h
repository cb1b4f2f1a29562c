#pragma once
// Placing the program's windows: centred on the screen they belong to, and
// the show-or-raise of the windows that are only ever shown and hidden.
class QString;
class QWidget;

namespace sev {

// False where the windowing system places top-level windows itself and has
// no global position to set (Wayland): there a move is not made at all,
// rather than left to a platform that would only pretend it happened.
bool canPlaceWindows();

// Centres the window's outer frame on the available area of its screen
// (its owner's screen for an owned window); nothing where windows cannot
// be placed.
void centreOnScreen(QWidget *window);
// Shows the window, centred the first time (`placed` remembers it), or only
// brings it to the front when it is already visible.
void showOrRaise(QWidget *window, bool &placed);

// The outer width a window needs for the window manager to show its whole
// title: the title in a bold title-bar font plus the bar's icon and buttons.
// The manager's own font is not known to the program, so this is an estimate
// from the application's font, on the generous side.
int widthForWholeTitle(const QString &title);

} // namespace sev
