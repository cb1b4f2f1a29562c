#pragma once
// Shortcut values and keys. A shortcut value is an unsigned 16-bit number:
// bits 0..7 a Windows virtual-key code, 0x2000 Shift, 0x4000 Ctrl, 0x8000
// Alt, 0 for no key. Files, settings and actions keep this form; this is the
// one table that maps it to and from the keys Qt reports.
//
// Two readings of a key press. As a command shortcut (Ctrl+L, F1), letters
// map by the character the layout gives them; the digit row and the
// punctuation keys around the letters map by their place (the native key
// code, evdev code + 8 under X11 and Wayland) so that 186 is the key right of
// L on every layout. As a note key, letters map by their place too: a
// letter's value names the key at that letter's place on a US board, so the
// default note keys lie under the fingers on AZERTY, QWERTZ and Turkish F
// alike, and mean what they always meant on US and Turkish Q boards. Without
// a native code (offscreen, synthetic events) the key itself decides.
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <optional>

namespace sev {

constexpr std::uint16_t ShortcutShift = 0x2000;
constexpr std::uint16_t ShortcutCtrl = 0x4000;
constexpr std::uint16_t ShortcutAlt = 0x8000;
// A value keeps only its virtual-key code and the three modifier bits.
constexpr std::uint16_t ShortcutMask = 0xE0FF;
constexpr std::uint16_t normalizedShortcut(std::uint32_t value)
{
    return static_cast<std::uint16_t>(value & ShortcutMask);
}

// True for keys that only modify others (Shift, Ctrl, Alt, AltGr, Meta).
bool isModifierKey(int qtKey);

// The shortcut value of a key press; nullopt for a modifier alone or a key
// that has no virtual-key code. nativeScanCode is the X11 key code (evdev
// code + 8), 0 when unknown.
std::optional<std::uint16_t> shortcutFromKey(int qtKey, Qt::KeyboardModifiers modifiers,
                                             std::uint32_t nativeScanCode = 0);
// The value of a key press as a note key: by its place on the board.
std::optional<std::uint16_t> noteKeyFromKey(int qtKey, Qt::KeyboardModifiers modifiers,
                                            std::uint32_t nativeScanCode = 0);
// The native key code of the place a value's key stands at (letters, digits
// and punctuation keys), 0 for keys that are not placed (F keys, Enter...).
std::uint8_t placeOfShortcut(std::uint16_t value);

// The key press that gives a value (the Qt key, its modifiers including the
// keypad modifier, and the X11 key code for keys placed by position, else 0).
// nullopt when the value's virtual-key code is not in the table or is 0.
struct KeyPress {
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    std::uint32_t nativeScanCode = 0;
};
std::optional<KeyPress> keyForShortcut(std::uint16_t value);

// How a value is shown: "Ctrl+Shift+A", "F1", "Num 1", "Ş"; "Yok" for 0; a
// modifier-only value ends in "+".
QString shortcutText(std::uint16_t value);
// The same with the label the user's layout gives a placed key (`labelAt`
// maps a native key code to its label, empty when it does not know).
QString shortcutText(std::uint16_t value, const std::function<QString(std::uint8_t)> &labelAt);
// The name of a virtual-key code alone ("A", "Ş", "Num 1", "#7" when unknown).
QString virtualKeyName(std::uint8_t vk);
// "Ctrl+Shift+Alt+" for the modifier bits of a value.
QString shortcutModifierText(std::uint16_t value);
std::uint16_t shortcutModifierBits(Qt::KeyboardModifiers modifiers);

} // namespace sev
