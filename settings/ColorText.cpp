/*
 * Turns a stored colour into text and back through a table of names. colorToText gives a value's
 * name when the table has one, otherwise "$" and eight upper-case hex digits; textToColor first
 * matches a name in any ASCII letter case, then falls back to the integer reading, and throws when
 * neither fits. Because no two names share a value, a named value written out reads back as the
 * same value.
 */
#include "settings/ColorText.h"

#include "base/Error.h"
#include "base/IntText.h"

#include <array>
#include <string>

namespace sev {

namespace {

// One entry of the name table: the stored name and the value it stands for.
struct ColorName {
    const char *name;
    TColor value;
};

// No two names share a value, so a value has at most one name.
constexpr std::array<ColorName, 52> kColorNames{{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080}, {"clNavy", 0x800000}, {"clPurple", 0x800080},
    {"clTeal", 0x808000}, {"clGray", 0x808080}, {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clScrollBar", systemColor(0)}, {"clBackground", systemColor(1)},
    {"clActiveCaption", systemColor(2)}, {"clInactiveCaption", systemColor(3)},
    {"clMenu", systemColor(4)}, {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)}, {"clMenuText", systemColor(7)},
    {"clWindowText", systemColor(8)}, {"clCaptionText", systemColor(9)},
    {"clActiveBorder", systemColor(10)}, {"clInactiveBorder", systemColor(11)},
    {"clAppWorkSpace", systemColor(12)}, {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)}, {"clBtnFace", systemColor(15)},
    {"clBtnShadow", systemColor(16)}, {"clGrayText", systemColor(17)},
    {"clBtnText", systemColor(18)}, {"clInactiveCaptionText", systemColor(19)},
    {"clBtnHighlight", systemColor(20)}, {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)}, {"clInfoText", systemColor(23)},
    {"clInfoBk", systemColor(24)}, {"clHotLight", systemColor(26)},
    {"clGradientActiveCaption", systemColor(27)},
    {"clGradientInactiveCaption", systemColor(28)},
    {"clMenuHighlight", systemColor(29)}, {"clMenuBar", systemColor(30)},
    {"clNone", clNone}, {"clDefault", clDefault},
}};

// Names compare without regard to ASCII letter case only, as the stored
// names are plain ASCII.
bool sameName(const QString &text, const char *name)
{
    // Lengths are compared first, so a name that is only a prefix of the text never matches.
    const qsizetype n = static_cast<qsizetype>(std::char_traits<char>::length(name));
    if (text.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        // Each UTF-16 unit is compared with the name's byte widened through unsigned char; only A
        // to Z are folded to lower case, so any other character must match exactly.
        char16_t a = text[i].unicode();
        char16_t b = static_cast<unsigned char>(name[i]);
        if (a >= u'A' && a <= u'Z')
            a = static_cast<char16_t>(a - u'A' + u'a');
        if (b >= u'A' && b <= u'Z')
            b = static_cast<char16_t>(b - u'A' + u'a');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

QString colorToText(TColor color)
{
    // A linear search in table order; the first equal value gives the name.
    for (const ColorName &n : kColorNames) {
        if (n.value == color)
            return QString::fromLatin1(n.name);
    }
    // The value is taken as 32 unsigned bits and zero-padded to eight digits, so 0x123456 becomes
    // "$00123456"; toUpper leaves the "$" as it is and raises only the hex letters.
    return QStringLiteral("$%1").arg(static_cast<std::uint32_t>(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor textToColor(const QString &text)
{
    // Names are tried before numbers, so a text that is a name never reaches the integer reading.
    for (const ColorName &n : kColorNames) {
        if (sameName(text, n.name))
            return n.value;
    }
    // Any text the integer reading accepts is returned as a colour, whether or not it has a name.
    if (const auto v = readInt(text))
        return *v;
    // Neither a name nor an integer: the error quotes the text as it was given.
    throw Error(ErrorKind::InvalidColour, text);
}

} // namespace sev
