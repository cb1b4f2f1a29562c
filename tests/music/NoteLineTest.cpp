/*
 * Tests NoteLine, which splits one note list line into a code, a head and a pause. The first test
 * checks where the fields fall, by characters rather than UTF-16 units. The second checks that
 * values are read strictly, that rewrites keep the rest of the line, and that a bad field raises
 * InvalidInteger naming that field's text.
 */
#include "base/Error.h"
#include "music/NoteLine.h"

#include <gtest/gtest.h>

using namespace sev;

namespace {
// Turns a returned view into a QString, so EXPECT_EQ compares contents and a failure prints them.
QString text(QStringView v) { return v.toString(); }
} // namespace

TEST(NoteLine, FieldsSitByCharactersNotUnits)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB5"); // one character, two UTF-16 units
    struct Case { QString line; const char *code; const char *head; const char *pause; };
    // Going by these cases, the code is the first two characters, the head the first three and the
    // pause the rest, so "05 = 12" gives "05", "05 " and "= 12"; shorter lines yield what
    // characters exist.
    const Case cases[] = {
        {QStringLiteral("05=120"), "05", "05=", "120"},
        {QStringLiteral("13=0"), "13", "13=", "0"},
        {QStringLiteral("05"), "05", "05", ""},
        {QStringLiteral("5"), "5", "5", ""},
        {QString(), "", "", ""},
        {QStringLiteral("05 = 12"), "05", "05 ", "= 12"},
    };
    for (const Case &c : cases) {
        const NoteLine l(c.line);
        EXPECT_EQ(text(l.codeText()), QString::fromUtf8(c.code)) << c.line.toStdString();
        EXPECT_EQ(text(l.head()), QString::fromUtf8(c.head)) << c.line.toStdString();
        EXPECT_EQ(text(l.pauseText()), QString::fromUtf8(c.pause)) << c.line.toStdString();
    }
    // A character outside the basic plane is one character and is never cut.
    const QString oddText = emoji + QStringLiteral("5=77");
    const NoteLine odd(oddText);
    // The emoji counts as one character, so the code is the emoji plus "5" although that is three
    // UTF-16 units.
    EXPECT_EQ(text(odd.codeText()), emoji + QStringLiteral("5"));
    EXPECT_EQ(text(odd.pauseText()), QStringLiteral("77"));
    const QString oddHeadText = QStringLiteral("05") + emoji + QStringLiteral("9");
    const NoteLine oddHead(oddHeadText);
    EXPECT_EQ(text(oddHead.head()), QStringLiteral("05") + emoji);
    EXPECT_EQ(oddHead.pause(), 9);
}

TEST(NoteLine, ValuesAreReadStrictlyAndRewritesKeepTheRest)
{
    const QString line = QStringLiteral("07=250");
    const NoteLine l(line);
    EXPECT_EQ(l.code(), 7);
    EXPECT_EQ(l.pause(), 250);
    EXPECT_EQ(l.withPause(-3), QStringLiteral("07=-3"));
    EXPECT_EQ(l.withCode(u"12"), QStringLiteral("12=250"));
    EXPECT_EQ(NoteLine::make(3, 1500), QStringLiteral("03=1500"));
    EXPECT_EQ(NoteLine::make(12, 0), QStringLiteral("12=0"));

    // An odd separator stays as it was through a rewrite of the pause.
    const QString oddSeparator = QStringLiteral("07:1");
    // Only the pause is replaced; the head, with its ':', is kept as it stands.
    EXPECT_EQ(NoteLine(oddSeparator).withPause(2), QStringLiteral("07:2"));

    // A trailing space, an empty pause, a non-numeric code and letters in the pause must each
    // throw.
    for (const char *bad : {"07=12 ", "07=", "xx=5", "07=abc"}) {
        const QString line = QString::fromLatin1(bad);
        const NoteLine n(line);
        try {
            (void)n.code();
            (void)n.pause();
            ADD_FAILURE() << bad << " read without an error";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), ErrorKind::InvalidInteger) << bad;
            // The error names the field that is not a number.
            const bool codeBad = !line.startsWith(QStringLiteral("07"));
            EXPECT_EQ(e.detail(), codeBad ? text(n.codeText()) : text(n.pauseText())) << bad;
        }
    }
}
