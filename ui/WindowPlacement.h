#pragma once
// Placing the program's windows: centred on the screen they belong to, and
// the show-or-raise of the windows that are only ever shown and hidden.
class QWidget;

namespace sev {

// Centres the window's outer frame on the available area of its screen
// (its owner's screen for an owned window).
void centreOnScreen(QWidget *window);
// Shows the window, centred the first time (`placed` remembers it), or only
// brings it to the front when it is already visible.
void showOrRaise(QWidget *window, bool &placed);

} // namespace sev
