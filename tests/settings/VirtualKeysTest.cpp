#include "settings/VirtualKeys.h"

#include <gtest/gtest.h>
#include <vector>

using namespace sev;

namespace {
// Every value the default note keys and the menu and zoom shortcuts use,
// plus the rest of the punctuation keys and all letters and digits.
std::vector<std::uint16_t> valuesInUse()
{
    std::vector<std::uint16_t> v;
    for (int c = 'A'; c <= 'Z'; ++c)
        v.push_back(static_cast<std::uint16_t>(c));
    for (int c = '0'; c <= '9'; ++c)
        v.push_back(static_cast<std::uint16_t>(c));
    for (int f = 0; f < 12; ++f)
        v.push_back(static_cast<std::uint16_t>(112 + f));
    for (std::uint16_t z = 16481; z <= 16487; ++z) // Ctrl+Num 1..7
        v.push_back(z);
    for (std::uint16_t oem : {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 226})
        v.push_back(oem);
    for (std::uint16_t menu : {16459, 16504, 16505, 16506, 16462, 16463, 16467, 16460, 123, 24641})
        v.push_back(menu);
    return v;
}
} // namespace

TEST(VirtualKeys, EveryValueInUseRoundTrips)
{
    for (std::uint16_t value : valuesInUse()) {
        SCOPED_TRACE(value);
        const auto press = keyForShortcut(value);
        ASSERT_TRUE(press.has_value());
        // As the platform reports it (with a native key code where the key
        // is placed by position) and as a synthetic event without one.
        EXPECT_EQ(shortcutFromKey(press->qtKey, press->modifiers, press->nativeScanCode), value);
        EXPECT_EQ(shortcutFromKey(press->qtKey, press->modifiers, 0), value);
    }
}

TEST(VirtualKeys, KeyPressesToValues)
{
    struct Case { int key; Qt::KeyboardModifiers mods; std::uint32_t scan; std::uint16_t value; };
    const Qt::KeyboardModifiers none;
    const Case cases[] = {
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 0, 24641},
        {Qt::Key_K, Qt::ControlModifier, 45, 16459},
        {Qt::Key_F4, Qt::AltModifier, 0, 0x8073},
        {Qt::Key_F12, none, 0, 123},
        {Qt::Key_Tab, none, 0, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, 0x2009},
        {Qt::Key_Escape, none, 0, 27},
        {Qt::Key_Return, none, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
        {Qt::Key_Space, none, 0, 32},
        {Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, 0, 16481},
        {Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier, 87, 16487},
        {Qt::Key_1, Qt::ControlModifier, 10, 16433},         // the digit row is not the keypad
        {Qt::Key_End, Qt::KeypadModifier, 87, 35},            // keypad 1 with Num Lock off
        {Qt::Key_Asterisk, Qt::KeypadModifier, 63, 0x6A},
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x2031},      // Shift+1 on a US layout
        {Qt::Key_Semicolon, none, 47, 186},
        {0x15E, none, 47, 186},                               // Ş on a Turkish Q layout
        {0x15E, none, 0, 186},
        {Qt::Key_M, none, 47, 186},                           // M right of L on AZERTY
        {Qt::Key_I, none, 48, 222},                           // Turkish i right of Ş
        {0x131, none, 31, 'I'},                               // Turkish dotless ı
        {Qt::Key_Odiaeresis, none, 59, 188},
        {Qt::Key_Ccedilla, none, 60, 190},
        {Qt::Key_Colon, Qt::ShiftModifier, 47, 0x2000 | 186}, // Shift+; on US
        {Qt::Key_Less, none, 94, 226},
        {0x424, none, 38, 'A'},                               // Cyrillic letter on the A key
    };
    for (const Case &c : cases)
        EXPECT_EQ(shortcutFromKey(c.key, c.mods, c.scan), std::optional<std::uint16_t>(c.value))
            << std::hex << c.key << " scan " << std::dec << c.scan;
}

TEST(VirtualKeys, NoteKeysArePlacesAndCommandsFollowTheLabel)
{
    // The key a layout gives, at an X key code (evdev code + 8): as a note
    // key the place decides, as a command shortcut the label, except for the
    // digit row and the punctuation keys, which are places both ways.
    struct Case { const char *board; int key; Qt::KeyboardModifiers mods; std::uint32_t scan; std::uint16_t note; std::uint16_t command; };
    const Qt::KeyboardModifiers none;
    const Case cases[] = {
        {"us", Qt::Key_A, none, 38, 'A', 'A'},
        {"us", Qt::Key_Semicolon, none, 47, 186, 186},
        {"tr", 0x15E, none, 47, 186, 186},                     // Ş
        {"tr", Qt::Key_I, none, 48, 222, 222},                 // i right of Ş
        {"tr", 0x131, none, 31, 'I', 'I'},                     // ı at the US I
        {"fr", Qt::Key_Q, none, 38, 'A', 'Q'},
        {"fr", Qt::Key_A, none, 24, 'Q', 'A'},
        {"fr", Qt::Key_Z, none, 25, 'W', 'Z'},
        {"fr", Qt::Key_M, none, 47, 186, 186},
        {"fr", Qt::Key_A, Qt::ControlModifier, 24, 0x4000 | 'Q', 0x4000 | 'A'},
        {"de", Qt::Key_Z, none, 29, 'Y', 'Z'},
        {"de", Qt::Key_Odiaeresis, none, 47, 186, 186},
        {"trf", Qt::Key_U, none, 38, 'A', 'U'},
        {"trf", Qt::Key_I, none, 39, 'S', 'I'},
        {"trf", Qt::Key_L, none, 46, 'L', 'L'},
        {"trf", Qt::Key_Y, none, 47, 186, 186},
        {"trf", Qt::Key_F, none, 24, 'Q', 'F'},
        // A virtual keyboard's own keymap (wtype numbers its keys from 9):
        // its key codes are no places, and a letter there stays the letter.
        {"wtype", Qt::Key_H, none, 9, 'H', 'H'},
        {"wtype", Qt::Key_J, none, 10, 'J', 'J'},
        {"wtype", Qt::Key_K, none, 11, 'K', 'K'},
        // No key code: the key itself.
        {"synthetic", Qt::Key_Q, none, 0, 'Q', 'Q'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(noteKeyFromKey(c.key, c.mods, c.scan), std::optional<std::uint16_t>(c.note)) << c.scan;
        EXPECT_EQ(shortcutFromKey(c.key, c.mods, c.scan), std::optional<std::uint16_t>(c.command)) << c.scan;
    }
    EXPECT_FALSE(noteKeyFromKey(Qt::Key_Shift, Qt::ShiftModifier, 50).has_value());
    // The keypad is never a letter's place.
    EXPECT_EQ(noteKeyFromKey(Qt::Key_1, Qt::KeypadModifier, 87), std::optional<std::uint16_t>(0x61));
}

TEST(VirtualKeys, PlacedKeysAreShownByTheLayoutsLabel)
{
    // A French board: A and Q swapped, M right of L.
    const auto azerty = [](std::uint8_t code) -> QString {
        switch (code) {
        case 24: return QStringLiteral("A");
        case 38: return QStringLiteral("Q");
        case 47: return QStringLiteral("M");
        default: return {};
        }
    };
    struct Case { std::uint16_t value; const char16_t *text; };
    const Case cases[] = {
        {'A', u"Q"}, {'Q', u"A"}, {186, u"M"}, {0x6000 | 'Q', u"Ctrl+Shift+A"},
        {'W', u"W"},        // a place the lookup does not know keeps its US name
        {112, u"F1"},       // not a place
        {0, u"Yok"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shortcutText(c.value, azerty), QString::fromUtf16(c.text)) << c.value;
    EXPECT_EQ(placeOfShortcut('A'), 38);
    EXPECT_EQ(placeOfShortcut(0x4000 | 186), 47);
    EXPECT_EQ(placeOfShortcut('1'), 10);
    EXPECT_EQ(placeOfShortcut(112), 0);
}

TEST(VirtualKeys, ModifiersAloneAndUnknownKeysGiveNoValue)
{
    for (int key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta})
        EXPECT_FALSE(shortcutFromKey(key, Qt::ControlModifier, 37).has_value()) << key;
    EXPECT_FALSE(shortcutFromKey(0x424, Qt::NoModifier, 0).has_value());
    EXPECT_FALSE(shortcutFromKey(Qt::Key_unknown, Qt::NoModifier, 0).has_value());
    EXPECT_FALSE(keyForShortcut(0).has_value());
    EXPECT_FALSE(keyForShortcut(0x4000).has_value());
}

TEST(VirtualKeys, ValuesAsText)
{
    struct Case { std::uint16_t value; const char16_t *text; };
    const Case cases[] = {
        {16459, u"Ctrl+K"}, {24641, u"Ctrl+Shift+A"}, {0xE041, u"Ctrl+Shift+Alt+A"},
        {186, u"Ş"}, {222, u"İ"}, {16481, u"Ctrl+Num 1"}, {112, u"F1"}, {123, u"F12"},
        {0, u"Yok"}, {0x4000, u"Ctrl+"}, {9, u"Tab"}, {48, u"0"}, {7, u"#7"},
        {0x1F41, u"A"}, // bits 8..12 are not part of a value
    };
    for (const Case &c : cases)
        EXPECT_EQ(shortcutText(c.value), QString::fromUtf16(c.text)) << c.value;
    EXPECT_EQ(normalizedShortcut(0x1FF41u), 0xE041);
}
