/*
 * Tests the conversion between colour values and their stored text. colorToText writes a value
 * that has a name as that name, and any other value as "$" followed by eight upper-case hex
 * digits. textToColor reads a name in any ASCII case, "$" hex, "0x" hex or decimal, and throws an
 * Error quoting any text it cannot read.
 */
#include "base/Error.h"
#include "ui/ErrorText.h"
#include "settings/ColorText.h"

#include <gtest/gtest.h>
#include <set>

using namespace sev;

namespace {
// Pairs a stored name with its value, kept as an unsigned 32-bit number and cast to TColor where a
// test needs it.
struct Named { const char *name; std::uint32_t value; };
// The colour names as the stored settings know them, with their values.
const Named kNames[] = {
    {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
    {"clOlive", 0x00008080}, {"clNavy", 0x00800000}, {"clPurple", 0x00800080},
    {"clTeal", 0x00808000}, {"clGray", 0x00808080}, {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0},
    {"clScrollBar", 0xFF000000}, {"clBackground", 0xFF000001}, {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003}, {"clMenu", 0xFF000004}, {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006}, {"clMenuText", 0xFF000007}, {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009}, {"clActiveBorder", 0xFF00000A}, {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C}, {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F}, {"clBtnShadow", 0xFF000010}, {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012}, {"clInactiveCaptionText", 0xFF000013}, {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016}, {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018}, {"clHotLight", 0xFF00001A}, {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E}, {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
};
} // namespace

TEST(ColorText, EveryNameReadsAndWritesBothWays)
{
    // Guards the table itself: it must have 52 entries, and the set below checks that no value
    // repeats, so every name maps to a value of its own.
    ASSERT_EQ(std::size(kNames), 52u);
    std::set<std::uint32_t> seen;
    for (const Named &n : kNames) {
        const QString name = QString::fromLatin1(n.name);
        const auto value = static_cast<TColor>(n.value);
        SCOPED_TRACE(n.name);
        EXPECT_TRUE(seen.insert(n.value).second);
        EXPECT_EQ(colorToText(value), name);
        EXPECT_EQ(textToColor(name), value);
        // The whole name in upper case or in lower case reads the same, so "CLBLACK" and "clblack"
        // both give the value of "clBlack".
        EXPECT_EQ(textToColor(name.toUpper()), value);
        EXPECT_EQ(textToColor(name.toLower()), value);
    }
}

TEST(ColorText, UnnamedValuesAreEightUpperCaseHexDigits)
{
    EXPECT_EQ(colorToText(0x00C8B99D), "$00C8B99D");
    EXPECT_EQ(colorToText(0x00FF8000), "$00FF8000");
    EXPECT_EQ(colorToText(0x00000001), "$00000001");
    // 25 is 0x19, so the value prints as "$FF000019". It still reads back to the same value
    // although no name covers it.
    EXPECT_EQ(colorToText(systemColor(25)), "$FF000019"); // the one index without a name
    EXPECT_EQ(textToColor(colorToText(systemColor(25))), systemColor(25));
}

TEST(ColorText, NameHexAndDecimalReadTheSameGreen)
{
    // All seven spellings must give the same value. "0xFF00" and "$ff00" show that hex may have
    // fewer than eight digits and may be lower case.
    for (const char *text : {"clLime", "CLLIME", "cllime", "$0000FF00", "65280", "0xFF00", "$ff00"})
        EXPECT_EQ(textToColor(QString::fromLatin1(text)), 0x0000FF00) << text;
}

TEST(ColorText, OtherTextIsAnErrorQuotingIt)
{
    // Each of these must be rejected: a trailing blank, an extra letter, a bare "$", a fraction, a
    // non-hex digit, and a decimal larger than any 32-bit value.
    for (const char *text : {"xyz", "clLime ", "clLimes", "$", "1.5", "$1G", "99999999999"}) {
        try {
            textToColor(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const Error &e) {
            // The message must hold the rejected text in single quotes, for example 'xyz'.
            EXPECT_TRUE(sev::errorText(e).contains(QStringLiteral("'%1'").arg(QString::fromLatin1(text))))
                << sev::errorText(e).toStdString();
        }
    }
    // Only ASCII letters fold: the Kelvin sign is not a K.
    EXPECT_THROW(textToColor(QStringLiteral("clBlac\u212A")), Error);
}
