#pragma once
// The labels the user's keyboard layout gives the keys at their places, so
// a note key (a place, settings/VirtualKeys.h) is shown as the user's board
// prints it: the key at A's place reads "Q" on AZERTY, the key right of L
// ";" on a US board and "Ş" on a Turkish Q board. Under X11 they come from
// the server's keymap in its current layout group. Wayland hands the keymap
// to the toolkit alone, so there they come from the key presses seen so far
// (every key event of the program's windows is shown to `learnKeyLabel`);
// a place not seen yet keeps the US name.
#include <QString>
#include <cstdint>
#include <functional>

class QKeyEvent;

namespace sev {

// The label of the key with this native key code (evdev code + 8), empty
// when it is not known.
QString keyLabelAt(std::uint8_t keyCode);
// The lookup above as a function, for shortcutText.
std::function<QString(std::uint8_t)> keyLabels();
// Notes the label a key press shows (its text without modifiers), on
// Wayland.
void learnKeyLabel(const QKeyEvent *event);

} // namespace sev
