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
