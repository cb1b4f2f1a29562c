/*
 * Tests the note table's display lines, default shortcuts and tags, the code and sound name
 * formats, and the integer reader's accepted forms, strict error text and fallback.
 */
#include "base/IntText.h"
#include "ui/ErrorText.h"
#include "base/Error.h"
#include "music/NoteTable.h"
#include <gtest/gtest.h>

using namespace sev;

TEST(NoteTable, CodesDisplayLinesAndKeys)
{
    const auto &t = noteTable();
    EXPECT_EQ(t[0].displayLine, QStringLiteral("DO-K (00)"));
    EXPECT_EQ(t[2].displayLine, QString::fromUtf8("Mİ (02)"));
    EXPECT_EQ(t[13].displayLine, QString::fromUtf8("BİTİŞ (13)"));
    EXPECT_EQ(t[9].defaultShortcut, 186);
    EXPECT_EQ(t[4].defaultShortcut, 71);
    // Every entry's tag is its code plus one.
    for (const auto &n : t)
        EXPECT_EQ(n.tag, n.code + 1);
    EXPECT_EQ(codeText(7), QStringLiteral("07"));
    EXPECT_EQ(codeText(13), QStringLiteral("13"));
    // codeText pads to two digits but leaves -1 as "-1"; soundName adds no padding.
    EXPECT_EQ(codeText(-1), QStringLiteral("-1"));
    EXPECT_EQ(soundName(9), QStringLiteral("S9"));
    EXPECT_EQ(soundName(-1), QStringLiteral("S-1"));
}

TEST(IntText, ReadsLikeTheStoredNumbers)
{
    struct Case { const char *text; std::optional<std::int32_t> want; };
    // Leading spaces pass but trailing ones do not; "$", "0x", "x" and "X" mark hex. "$FF00000F"
    // wraps to a negative int32, while "2147483648" or nine hex digits give no value.
    const Case cases[] = {
        {"0", 0}, {"500", 500}, {"-7", -7}, {"+12", 12}, {"  42", 42},
        {"$FF", 255}, {"0x1F", 31}, {"x10", 16}, {"X10", 16}, {"$0000FF00", 65280},
        {"$FF00000F", static_cast<std::int32_t>(0xFF00000Fu)}, {"-$10", -16},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt}, {"$100000000", std::nullopt},
        {"", std::nullopt}, {" ", std::nullopt}, {"12 ", std::nullopt}, {"abc", std::nullopt},
        {"1.5", std::nullopt}, {"-", std::nullopt}, {"$", std::nullopt}, {"0x", std::nullopt},
        {"$G1", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readInt(QString::fromLatin1(c.text)), c.want) << c.text;
}

TEST(IntText, StrictReadingNamesTheText)
{
    try {
        // The Turkish message quotes the text that failed; readIntOr returns the given default
        // instead of throwing.
        readIntStrict(u"abc");
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(sev::errorText(e), QStringLiteral("'abc' geçerli bir tamsayı değeri değil"));
    }
    EXPECT_EQ(readIntOr(u"zz", 500), 500);
}
