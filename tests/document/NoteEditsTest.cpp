// The line operations: Apply, Delete, the All +/All - walk and Reset.
#include "tests/support/ErrorText.h"
#include "document/NoteEdits.h"
#include "base/Error.h"
#include "music/NoteTable.h"

#include <gtest/gtest.h>
#include <limits>

using namespace sev;
using sevtest::errorOf;

namespace {

// Appends each string as a raw note line through NoteList::append, so the list derives the display
// line itself. Rows may be well formed ("05=120") or malformed ("", "5", "7=40").
void fill(NoteList &list, std::initializer_list<const char *> lines)
{
    for (const char *l : lines)
        list.append(QString::fromUtf8(l));
}

// Copies the note lines into a QStringList so EXPECT_EQ can compare the whole list in one check
// and print it on failure.
QStringList notes(const NoteList &list) { return QStringList(list.noteLines()); }
// Same as notes, for the display lines.
QStringList shown(const NoteList &list) { return QStringList(list.displayLines()); }


// Returns the table's display text for a code. applyChange takes a display line like this and
// pulls the code out of it with codeOfItem, so tests pass table entries rather than bare codes.
const QString &item(int code) { return noteTable()[code].displayLine; }

} // namespace

TEST(ApplyChange, ReplacesTheCodeInBothListsAndKeepsThePause)
{
    NoteList list;
    fill(list, {"00=0", "01=10", "02=350", "03=5", "04=6"});
    list.setPosition(2);
    applyChange(list, 2, item(10));
    EXPECT_EQ(notes(list), QStringList({"00=0", "01=10", "10=350", "03=5", "04=6"}));
    EXPECT_EQ(shown(list)[2], QStringLiteral("SOL- (10)"));
    EXPECT_EQ(list.position(), 2);

    // A one-digit code read from a file: the code replaces the first two characters.
    NoteList odd;
    // The first two characters are replaced whatever they hold. "7=40" loses its '=' and becomes
    // "1040". The empty line and the one-character "5" are left holding just the code, with
    // nothing after it.
    fill(odd, {"7=40", "", "5"});
    applyChange(odd, 0, item(10));
    applyChange(odd, 1, item(13));
    applyChange(odd, 2, item(0));
    EXPECT_EQ(notes(odd), QStringList({"1040", "13", "00"}));
    EXPECT_EQ(shown(odd), QStringList({"SOL- (10)", "BİTİŞ (13)", "DO-K (00)"}));
}

TEST(ApplyChange, NoLineIsAnIndexErrorThatChangesNothing)
{
    NoteList list;
    fill(list, {"00=0"});
    EXPECT_EQ(errorOf([&] { applyChange(list, -1, item(3)); }), QStringLiteral("Liste dizini sınırların dışında (-1)"));
    EXPECT_EQ(errorOf([&] { applyChange(list, 1, item(3)); }), QStringLiteral("Liste dizini sınırların dışında (1)"));
    EXPECT_EQ(notes(list), QStringList({"00=0"}));
    EXPECT_EQ(shown(list), QStringList({"DO-K (00)"}));
}

TEST(ApplyChange, CodeIsTheTwoCharactersBeforeTheLast)
{
    // The rows show how short strings are handled. "ab)" gives "ab", and "ab" and "a" come back
    // whole. An empty string gives an empty code instead of an error.
    EXPECT_EQ(codeOfItem(QStringLiteral("SOL- (10)")), QStringLiteral("10"));
    EXPECT_EQ(codeOfItem(QStringLiteral("ab)")), QStringLiteral("ab"));
    EXPECT_EQ(codeOfItem(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(codeOfItem(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(codeOfItem(QString()), QString());
}

TEST(DeleteLine, RemovesBothLinesAndMovesThePositionWithItsLine)
{
    NoteList list;
    fill(list, {"00=0", "01=1", "02=2", "03=3"});
    list.setPosition(3);
    deleteLine(list, 1);
    EXPECT_EQ(notes(list), QStringList({"00=0", "02=2", "03=3"}));
    EXPECT_EQ(shown(list), QStringList({"DO-K (00)", "Mİ (02)", "FA (03)"}));
    EXPECT_EQ(list.position(), 2);
    deleteLine(list, 2);
    EXPECT_EQ(list.position(), -1);
    deleteLine(list, 0);
    deleteLine(list, 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.visibleCount(), 0);
    // Deleting from an empty list raises the same index error that applyChange gives.
    EXPECT_EQ(errorOf([&] { deleteLine(list, 0); }), QStringLiteral("Liste dizini sınırların dışında (0)"));
}

TEST(PauseWalk, ShiftedPauseRules)
{
    // Bounds of the int32 pause range. shiftedPause clamps at Max instead of wrapping.
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    // Each row is pause, direction, step and expected result. Subtraction never goes below 0:
    // 300-500 gives 0, and -7-500 also gives 0. Addition keeps a negative pause, so -7+5 gives -2.
    // A negative step reverses the direction: 5-(-Max) would be 5+Max, which clamps to Max.
    // Min+(-1) stays at Min.
    struct { std::int32_t p; PauseShift s; std::int32_t step; std::int32_t want; } cases[] = {
        {120, PauseShift::Add, 500, 620},
        {620, PauseShift::Subtract, 500, 120},
        {300, PauseShift::Subtract, 500, 0},
        {499, PauseShift::Subtract, 500, 0},
        {-7, PauseShift::Subtract, 500, 0},
        {0, PauseShift::Subtract, 500, 0},
        {-7, PauseShift::Add, 5, -2},
        {Max - 10, PauseShift::Add, 1000, Max},  // saturates instead of wrapping
        {Max, PauseShift::Add, Max, Max},
        {Min, PauseShift::Add, -1, Min},         // a negative step from the settings
        {5, PauseShift::Subtract, -Max, Max},
        {7, PauseShift::Add, 0, 7},
    };
    for (const auto &c : cases) {
        // Labels a failing row, for example "120 + 500".
        SCOPED_TRACE(testing::Message() << c.p << (c.s == PauseShift::Add ? " + " : " - ") << c.step);
        EXPECT_EQ(shiftedPause(c.p, c.s, c.step), c.want);
    }
}

TEST(PauseWalk, RewritesEveryLineKeepingItsHeadAndProcessesEventsPerLine)
{
    NoteList list;
    // The head is the first three characters and the rest is parsed as the pause. "+0x10" reads as
    // 16, so +1000 gives 1016. "13=-7" gives 993. "00=2147483000" clamps to 2147483647. In "7=51"
    // the head is "7=5" and the pause is "1", so the result is "7=51001".
    fill(list, {"05=120", "13=-7", "x y+0x10", "00=2147483000", "7=51"});
    std::vector<qsizetype> positions;
    // The callback runs once after each line, with the position on that line. This gives positions
    // 0 to 4 in order.
    const WalkOutcome out = shiftAllPauses(list, PauseShift::Add, 1000, [&] { positions.push_back(list.position()); });
    EXPECT_TRUE(out.ranToEnd);
    EXPECT_EQ(out.linesDone, 5);
    EXPECT_EQ(notes(list), QStringList({"05=1120", "13=993", "x y1016", "00=2147483647", "7=51001"}));
    EXPECT_EQ(positions, (std::vector<qsizetype>{0, 1, 2, 3, 4}));
    // The visible list is not touched.
    EXPECT_EQ(shown(list), QStringList({"LA (05)", "BİTİŞ (13)", "x ", "DO-K (00)", "7="}));

    // Subtracting does not undo the add. 993-1000 clamps to 0 instead of returning to -7, and "x
    // y" now holds decimal 16 instead of "+0x10".
    shiftAllPauses(list, PauseShift::Subtract, 1000);
    EXPECT_EQ(notes(list), QStringList({"05=120", "13=0", "x y16", "00=2147482647", "7=51"}));

    // A finished walk leaves nothing that blocks the next one, so two walks add up: 0+1000+1000
    // gives 2000.
    NoteList twice;
    fill(twice, {"00=0"});
    shiftAllPauses(twice, PauseShift::Add, 1000);
    shiftAllPauses(twice, PauseShift::Add, 1000);
    EXPECT_EQ(notes(twice), QStringList({"00=2000"}));
}

TEST(PauseWalk, InvalidPauseEndsTheWalkAtThatLine)
{
    // The quoted text is each line's tail after its three-character head. "5" and "" have empty
    // tails. The out-of-range "99999999999" and the trailing space in "12 " are rejected, not
    // clamped or trimmed.
    struct { const char *bad; const char *message; } cases[] = {
        {"03=abc", "'abc' geçerli bir tamsayı değeri değil"},
        {"03=", "'' geçerli bir tamsayı değeri değil"},
        {"5", "'' geçerli bir tamsayı değeri değil"},
        {"", "'' geçerli bir tamsayı değeri değil"},
        {"03=99999999999", "'99999999999' geçerli bir tamsayı değeri değil"},
        {"03=12 ", "'12 ' geçerli bir tamsayı değeri değil"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bad);
        NoteList list;
        fill(list, {"00=1", c.bad, "02=3"});
        int events = 0;
        const QString msg = errorOf([&] { shiftAllPauses(list, PauseShift::Add, 500, [&] { ++events; }); });
        EXPECT_EQ(msg, QString::fromUtf8(c.message));
        EXPECT_EQ(notes(list), QStringList({"00=501", QString::fromUtf8(c.bad), "02=3"}));
        EXPECT_EQ(list.position(), 1);
        EXPECT_EQ(events, 1);
        EXPECT_FALSE(list.walkRunning());
    }
}

TEST(PauseWalk, AChangeOfTheListUnderTheWalkEndsIt)
{
    // Each command runs from inside the walk's event processing after line 1.
    struct Case {
        const char *name;
        std::function<void(NoteList &)> command;
        QStringList after;
    };
    const Case cases[] = {
        {"Delete of an earlier line", [](NoteList &l) { deleteLine(l, 0); }, {"01=600", "02=2", "03=3"}},
        {"Apply on a later line", [](NoteList &l) { applyChange(l, 3, item(9)); },
         {"00=500", "01=600", "02=2", "09=3"}},
        {"New", [](NoteList &l) { l.clear(); }, {}},
        {"Open", [](NoteList &l) { l.assign({QStringLiteral("13=1")}); }, {"13=1"}},
        {"Reset", [](NoteList &l) { resetAllPauses(l); }, {"00=0", "01=0", "02=0", "03=0"}},
        {"endWalk() by a command", [](NoteList &l) { l.endWalk(); }, {"00=500", "01=600", "02=2", "03=3"}},
        {"another walk", [](NoteList &l) { shiftAllPauses(l, PauseShift::Subtract, 100); },
         {"00=400", "01=500", "02=0", "03=0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NoteList list;
        fill(list, {"00=0", "01=100", "02=2", "03=3"});
        int events = 0;
        const WalkOutcome out = shiftAllPauses(list, PauseShift::Add, 500, [&] {
            if (++events == 2)
                c.command(list);
        });
        // Every kind of change ends the outer walk early, an explicit endWalk included. linesDone
        // counts only the two lines finished before the command ran.
        EXPECT_FALSE(out.ranToEnd);
        EXPECT_EQ(out.linesDone, 2);
        EXPECT_EQ(events, 2);
        EXPECT_EQ(notes(list), c.after);
        EXPECT_FALSE(list.walkRunning());
    }
}

TEST(PauseWalk, RecordingUnderTheWalkDoesNotEndItAndAddedLinesAreNotWalked)
{
    NoteList list;
    fill(list, {"00=0", "01=0"});
    const WalkOutcome out = shiftAllPauses(list, PauseShift::Add, 5, [&] {
        // Appending does not end the walk. The count check limits it to two appends, one after
        // each original line. The walk covers only the starting two lines, so the appended lines
        // keep pause 1 instead of 6.
        if (list.count() < 4)
            list.append(QStringLiteral("02=1"));
    });
    EXPECT_TRUE(out.ranToEnd);
    EXPECT_EQ(notes(list), QStringList({"00=5", "01=5", "02=1", "02=1"}));
}

TEST(ResetPauses, KeepsTheHeadAndLeavesDisplayLinesAlone)
{
    NoteList list;
    // Everything after the first three characters becomes "0". "05=620" becomes "05=0". The
    // shorter lines "" and "5" become "0" and "50". "7=abc" keeps its head "7=a" and becomes
    // "7=a0", with no error for the invalid pause.
    fill(list, {"05=620", "", "5", "14=99", "7=abc", "00=0"});
    const QStringList before = shown(list);
    resetAllPauses(list);
    EXPECT_EQ(notes(list), QStringList({"05=0", "0", "50", "14=0", "7=a0", "00=0"}));
    EXPECT_EQ(shown(list), before);
    // After the reset the position is on the last line, index 5. The empty list below keeps -1.
    EXPECT_EQ(list.position(), 5);

    NoteList empty;
    resetAllPauses(empty);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.position(), -1);
}

TEST(CharacterPositions, ACharacterOutsideTheBasicPlaneIsNeverCutInHalf)
{
    // U+1F3B5 takes two UTF-16 units; positions count it as one character,
    // so the lines stay storable as UTF-8.
    const QString note = QString::fromUtf16(u"\U0001F3B5");
    NoteList list;
    list.append(note + QStringLiteral("=56"));
    list.append(QStringLiteral("0") + note + QStringLiteral("=7"));
    list.append(note);
    list.append(QStringLiteral("ab") + note + QStringLiteral("x"));
    // The display line is the first two characters, and the two-unit character counts as one of
    // them.
    EXPECT_EQ(list.displayLine(0), note + QStringLiteral("="));
    EXPECT_EQ(list.displayLine(2), note);

    // The two characters replaced are the emoji and '='. This gives "0456" with no half surrogate
    // left behind.
    applyChange(list, 0, item(4));
    EXPECT_EQ(list.noteLine(0), QStringLiteral("0456"));
    EXPECT_THROW(shiftAllPauses(list, PauseShift::Add, 1), Error) << "line 2 has no pause";
    EXPECT_EQ(list.noteLine(0), QStringLiteral("0457"));
    EXPECT_EQ(list.noteLine(1), QStringLiteral("0") + note + QStringLiteral("=8"));
    resetAllPauses(list);
    EXPECT_EQ(list.noteLine(1), QStringLiteral("0") + note + QStringLiteral("=0"));
    EXPECT_EQ(list.noteLine(2), note + QStringLiteral("0"));
    EXPECT_EQ(list.noteLine(3), QStringLiteral("ab") + note + QStringLiteral("0"));
}
