/*
 * Translates Qt key events into 16-bit shortcut values, whose low byte is a Windows virtual-key
 * code with modifier bits ORed in. It also turns them back into a key press and a display name.
 * One Table, built on first use, lists each key as one or more entries: by the key Qt reports, by
 * keypad key, by the X11 key code of its position, or by letter position. buildTable indexes these
 * into lookup maps and picks a canonical entry per code for the reverse direction. shortcutFromKey
 * and noteKeyFromKey differ only in which lookup they try first.
 */
#include "settings/VirtualKeys.h"

#include <QCoreApplication>
#include <QHash>
#include <array>
#include <vector>

namespace sev {

namespace {

// ByKey entries match the reported key, and Keypad entries match it only with the keypad flag.
// ByPosition entries match the key code and also the reported key, while LetterPosition entries
// match the key code only.
enum class Place { ByKey, Keypad, ByPosition, LetterPosition };

struct Entry {
    std::uint8_t vk;
    int qtKey;             // the key Qt reports (for ByPosition: without a native code)
    Place place;
    std::uint8_t scanCode; // X11 key code of the position, 0 when not placed by position
    QString name;
};

// The keypad has its own map because it reports the same Qt keys as the main keyboard: Key_Minus
// leads to 189 in byKey but to 0x6D in byKeypadKey. The arrays hold 0 where no code is known.
struct Table {
    std::vector<Entry> entries;
    QHash<int, std::uint8_t> byKey;
    QHash<int, std::uint8_t> byKeypadKey;
    std::array<std::uint8_t, 256> byPosition{};        // wins over the key
    std::array<std::uint8_t, 256> byLetterPosition{};  // when the key has no code
    std::array<int, 256> canonical{};                   // vk -> first entry, -1 none
};

Table buildTable()
{
    Table t;
    auto add = [&t](std::uint8_t vk, int key, Place place, std::uint8_t scan, const QString &name) {
        t.entries.push_back(Entry{vk, key, place, scan, name});
    };

    // Letters by character; their US positions serve layouts whose letters
    // are not Latin.
    static const std::uint8_t letterCodes[26] = {38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,
                                                 57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52};
    // Each letter gets a named ByKey entry, which becomes its canonical one, and an unnamed
    // LetterPosition entry that only the position lookups see.
    for (int i = 0; i < 26; ++i) {
        const auto vk = static_cast<std::uint8_t>('A' + i);
        add(vk, Qt::Key_A + i, Place::ByKey, 0, QString(QChar(vk)));
        add(vk, 0, Place::LetterPosition, letterCodes[i], {});
    }
    // Unnamed, so it maps the reported key to 'I' but never becomes the canonical entry.
    add('I', 0x131, Place::ByKey, 0, {}); // dotless ı of the Turkish layouts

    // The digit row by position (Shift+1 reports "!"), by key without a code.
    for (int i = 0; i < 10; ++i) {
        const auto vk = static_cast<std::uint8_t>('0' + i);
        // Key codes by arithmetic: '1' gets 10, '9' gets 18, and '0' follows at 19.
        add(vk, Qt::Key_0 + i, Place::ByPosition, static_cast<std::uint8_t>(i == 0 ? 19 : 9 + i),
            QString(QChar(vk)));
    }

    // Punctuation keys by position; the names are those of the Turkish Q
    // layout, the keys those of the US layout, plus the Turkish letters.
    struct Oem { std::uint8_t vk; std::uint8_t scan; int usKey; const char16_t *name; int trKey; };
    static const Oem oem[] = {
        {186, 47, Qt::Key_Semicolon, u"Ş", 0x15E},   {187, 21, Qt::Key_Equal, u"-", 0},
        {188, 59, Qt::Key_Comma, u"Ö", Qt::Key_Odiaeresis},
        {189, 20, Qt::Key_Minus, u"*", 0},           {190, 60, Qt::Key_Period, u"Ç", Qt::Key_Ccedilla},
        {191, 61, Qt::Key_Slash, u".", 0},           {192, 49, Qt::Key_QuoteLeft, u"\"", 0},
        {219, 34, Qt::Key_BracketLeft, u"Ğ", 0x11E}, {220, 51, Qt::Key_Backslash, u",", 0},
        {221, 35, Qt::Key_BracketRight, u"Ü", Qt::Key_Udiaeresis},
        {222, 48, Qt::Key_Apostrophe, u"İ", 0x130},  {226, 94, Qt::Key_Less, u"<", 0},
    };
    // The US key comes with the position and so also enters byKey. Where there is a Turkish
    // letter, it is added as a second ByKey entry under the same code.
    for (const Oem &o : oem) {
        add(o.vk, o.usKey, Place::ByPosition, o.scan, QString::fromUtf16(o.name));
        if (o.trKey)
            add(o.vk, o.trKey, Place::ByKey, 0, {});
    }

    for (int i = 0; i < 24; ++i)
        add(static_cast<std::uint8_t>(0x70 + i), Qt::Key_F1 + i, Place::ByKey, 0,
            QStringLiteral("F%1").arg(i + 1));

    // The numeric keypad (with Num Lock on; off, its keys report the
    // navigation keys, which is also what the virtual-key codes do).
    for (int i = 0; i < 10; ++i)
        add(static_cast<std::uint8_t>(0x60 + i), Qt::Key_0 + i, Place::Keypad, 0,
            QStringLiteral("Num %1").arg(i));
    add(0x6A, Qt::Key_Asterisk, Place::Keypad, 0, QStringLiteral("Num *"));
    add(0x6B, Qt::Key_Plus, Place::Keypad, 0, QStringLiteral("Num +"));
    add(0x6D, Qt::Key_Minus, Place::Keypad, 0, QStringLiteral("Num -"));
    // Two entries so that either decimal key the keypad reports maps to 0x6E; only this first one
    // is named, so keyForShortcut gives back Key_Period.
    add(0x6E, Qt::Key_Period, Place::Keypad, 0, QStringLiteral("Num ,"));
    add(0x6E, Qt::Key_Comma, Place::Keypad, 0, {});
    add(0x6F, Qt::Key_Slash, Place::Keypad, 0, QStringLiteral("Num /"));
    // Unnamed, so the canonical entry of 0x0D is the later "Enter" with Key_Return, and
    // keyForShortcut turns 0x0D into Return without the keypad flag.
    add(0x0D, Qt::Key_Enter, Place::Keypad, 0, {});

    struct Named { std::uint8_t vk; int key; const char *name; };
    static const Named named[] = {
        {0x08, Qt::Key_Backspace, "Backspace"}, {0x09, Qt::Key_Tab, "Tab"},
        {0x09, Qt::Key_Backtab, nullptr},       {0x0C, Qt::Key_Clear, "Clear"},
        {0x0D, Qt::Key_Return, "Enter"},        {0x0D, Qt::Key_Enter, nullptr},
        {0x13, Qt::Key_Pause, "Pause"},         {0x14, Qt::Key_CapsLock, "Caps Lock"},
        {0x1B, Qt::Key_Escape, "Esc"},          {0x20, Qt::Key_Space, "Space"},
        {0x21, Qt::Key_PageUp, "Page Up"},      {0x22, Qt::Key_PageDown, "Page Down"},
        {0x23, Qt::Key_End, "End"},             {0x24, Qt::Key_Home, "Home"},
        {0x25, Qt::Key_Left, "Left"},           {0x26, Qt::Key_Up, "Up"},
        {0x27, Qt::Key_Right, "Right"},         {0x28, Qt::Key_Down, "Down"},
        {0x29, Qt::Key_Select, "Select"},       {0x2A, Qt::Key_Printer, "Print"},
        {0x2B, Qt::Key_Execute, "Execute"},     {0x2C, Qt::Key_Print, "Print Screen"},
        {0x2C, Qt::Key_SysReq, nullptr},        {0x2D, Qt::Key_Insert, "Insert"},
        {0x2E, Qt::Key_Delete, "Delete"},       {0x2F, Qt::Key_Help, "Help"},
        {0x5B, Qt::Key_Super_L, "Left Windows"}, {0x5C, Qt::Key_Super_R, "Right Windows"},
        {0x5D, Qt::Key_Menu, "Application"},    {0x5F, Qt::Key_Sleep, "Sleep"},
        {0x90, Qt::Key_NumLock, "Num Lock"},    {0x91, Qt::Key_ScrollLock, "Scroll Lock"},
        {0xA6, Qt::Key_Back, "Browser Back"},   {0xA7, Qt::Key_Forward, "Browser Forward"},
        {0xA8, Qt::Key_Refresh, "Browser Refresh"}, {0xA9, Qt::Key_Stop, "Browser Stop"},
        {0xAA, Qt::Key_Search, "Browser Search"}, {0xAB, Qt::Key_Favorites, "Browser Favorites"},
        {0xAC, Qt::Key_HomePage, "Browser Home"}, {0xAD, Qt::Key_VolumeMute, "Volume Mute"},
        {0xAE, Qt::Key_VolumeDown, "Volume Down"}, {0xAF, Qt::Key_VolumeUp, "Volume Up"},
        {0xB0, Qt::Key_MediaNext, "Next Track"}, {0xB1, Qt::Key_MediaPrevious, "Previous Track"},
        {0xB2, Qt::Key_MediaStop, "Stop Media"}, {0xB3, Qt::Key_MediaTogglePlayPause, "Play/Pause"},
        {0xB3, Qt::Key_MediaPlay, nullptr},     {0xB4, Qt::Key_LaunchMail, "Mail"},
        {0xB5, Qt::Key_LaunchMedia, "Media"},
    };
    // Entries with a null name only add another reported key for a code, such as Backtab for Tab.
    for (const Named &n : named)
        add(n.vk, n.key, Place::ByKey, 0, n.name ? QString::fromLatin1(n.name) : QString());

    t.canonical.fill(-1);
    for (int i = 0; i < static_cast<int>(t.entries.size()); ++i) {
        const Entry &e = t.entries[static_cast<std::size_t>(i)];
        switch (e.place) {
        case Place::ByKey:
            // QHash::insert replaces an earlier value, so when two entries report the same Qt key,
            // the later one decides its code.
            t.byKey.insert(e.qtKey, e.vk);
            break;
        case Place::Keypad:
            t.byKeypadKey.insert(e.qtKey, e.vk);
            break;
        case Place::ByPosition:
            t.byPosition[e.scanCode] = e.vk;
            t.byKey.insert(e.qtKey, e.vk);
            break;
        case Place::LetterPosition:
            t.byLetterPosition[e.scanCode] = e.vk;
            break;
        }
        // The canonical entry is the first named entry that is not a letter position, in build
        // order, so the order of the add calls decides names and reverse keys.
        if (t.canonical[e.vk] < 0 && !e.name.isEmpty() && e.place != Place::LetterPosition)
            t.canonical[e.vk] = i;
    }
    return t;
}

const Table &table()
{
    static const Table t = buildTable();
    return t;
}

} // namespace

// A lone modifier press yields no shortcut, so pressing Shift alone is never taken as one.
bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// Meta and the keypad flag leave no bit.
std::uint16_t shortcutModifierBits(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ShortcutShift;
    if (modifiers & Qt::ControlModifier)
        bits |= ShortcutCtrl;
    if (modifiers & Qt::AltModifier)
        bits |= ShortcutAlt;
    return bits;
}

std::optional<std::uint16_t> shortcutFromKey(int qtKey, Qt::KeyboardModifiers modifiers,
                                             std::uint32_t nativeScanCode)
{
    if (isModifierKey(qtKey))
        return std::nullopt;
    const Table &t = table();
    std::uint8_t vk = 0;
    // Lookups run in order: keypad map when the keypad flag is set, physical position, reported
    // key, then letter position. The first non-zero code wins.
    if (modifiers & Qt::KeypadModifier)
        vk = t.byKeypadKey.value(qtKey, 0);
    // Key codes outside 1..255 cannot index the position arrays and are ignored.
    const bool known = nativeScanCode > 0 && nativeScanCode < 256;
    if (!vk && known) {
        vk = t.byPosition[nativeScanCode];
        // No board has a Latin letter on its digit row; a virtual keyboard
        // with a keymap of its own (wtype numbers its keys from Esc on) may:
        // the letter is what it meant.
        if (vk >= '0' && vk <= '9' && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
            vk = 0;
    }
    if (!vk)
        vk = t.byKey.value(qtKey, 0);
    if (!vk && known)
        vk = t.byLetterPosition[nativeScanCode];
    if (!vk)
        return std::nullopt;
    return static_cast<std::uint16_t>(vk | shortcutModifierBits(modifiers));
}

std::optional<std::uint16_t> noteKeyFromKey(int qtKey, Qt::KeyboardModifiers modifiers,
                                            std::uint32_t nativeScanCode)
{
    if (isModifierKey(qtKey))
        return std::nullopt;
    const Table &t = table();
    // Note keys try the letter position first, so a key in a letter position gives that letter's
    // code whatever the layout prints on it. Keypad keys skip this and go through shortcutFromKey.
    if (nativeScanCode > 0 && nativeScanCode < 256 && !(modifiers & Qt::KeypadModifier)) {
        if (const std::uint8_t vk = t.byLetterPosition[nativeScanCode])
            return static_cast<std::uint16_t>(vk | shortcutModifierBits(modifiers));
    }
    return shortcutFromKey(qtKey, modifiers, nativeScanCode);
}

std::uint8_t placeOfShortcut(std::uint16_t value)
{
    // The key code of the first position entry for the code: for a letter its LetterPosition
    // entry, for a function key 0.
    const std::uint8_t vk = value & 0xFF;
    const Table &t = table();
    for (const Entry &e : t.entries)
        if (e.vk == vk && (e.place == Place::ByPosition || e.place == Place::LetterPosition))
            return e.scanCode;
    return 0;
}

std::optional<KeyPress> keyForShortcut(std::uint16_t value)
{
    const Table &t = table();
    const int index = t.canonical[value & 0xFF];
    if (index < 0)
        return std::nullopt;
    const Entry &e = t.entries[static_cast<std::size_t>(index)];
    KeyPress press;
    press.qtKey = e.qtKey;
    if (value & ShortcutShift)
        press.modifiers |= Qt::ShiftModifier;
    if (value & ShortcutCtrl)
        press.modifiers |= Qt::ControlModifier;
    if (value & ShortcutAlt)
        press.modifiers |= Qt::AltModifier;
    if (e.place == Place::Keypad)
        press.modifiers |= Qt::KeypadModifier;
    // Only ByPosition keys carry their key code; a letter comes back as its ByKey entry with code
    // 0.
    press.nativeScanCode = e.place == Place::ByPosition ? e.scanCode : 0;
    return press;
}

QString virtualKeyName(std::uint8_t vk)
{
    const Table &t = table();
    const int index = t.canonical[vk];
    if (index < 0)
        return QStringLiteral("#%1").arg(vk);
    return t.entries[static_cast<std::size_t>(index)].name;
}

QString shortcutModifierText(std::uint16_t value)
{
    QString s;
    if (value & ShortcutCtrl)
        s += QStringLiteral("Ctrl+");
    if (value & ShortcutShift)
        s += QStringLiteral("Shift+");
    if (value & ShortcutAlt)
        s += QStringLiteral("Alt+");
    return s;
}

QString shortcutText(std::uint16_t value)
{
    return shortcutText(value, {});
}

QString shortcutText(std::uint16_t value, const std::function<QString(std::uint8_t)> &labelAt)
{
    value = normalizedShortcut(value);
    // After normalization, 0 means no key set.
    if (value == 0)
        //: No key is set for the command.
        return QCoreApplication::translate("sev::VirtualKeys", "Yok");
    const auto vk = static_cast<std::uint8_t>(value & 0xFF);
    QString name;
    // A non-empty label from the caller for the key's position is preferred; otherwise the table
    // name is used.
    if (const std::uint8_t place = placeOfShortcut(value); place && labelAt)
        name = labelAt(place);
    if (name.isEmpty() && vk)
        name = virtualKeyName(vk);
    return shortcutModifierText(value) + name;
}

} // namespace sev
