// Undo and redo of every change to the list, and the loop marks that move
// with deleted lines.
#include "tests/support/ErrorText.h"
#include "document/EditHistory.h"
#include "base/Error.h"
#include "music/NoteTable.h"

#include <gtest/gtest.h>

using namespace sev;

namespace {

// Everything an undo has to put back.
struct State {
    QStringList notes, shown;
    qsizetype selection, position;
    LoopMarks marks;
    bool operator==(const State &) const = default;
};

void PrintTo(const State &s, std::ostream *os)
{
    *os << s.notes.join(u' ').toStdString() << " | " << s.shown.join(u',').toStdString() << " | sel "
        << s.selection << " pos " << s.position << " marks " << s.marks.start << ".." << s.marks.end;
}

struct Rig {
    NoteList list;
    qsizetype selection = -1; // the view's selected line
    EditHistory history{list};
    int changes = 0;

    Rig()
    {
        history.setSelectionAccess([this] { return selection; }, [this](qsizetype s) { selection = s; });
        history.setChangedCallback([this] { ++changes; });
    }
    void fill(std::initializer_list<const char *> lines)
    {
        list.assign({});
        for (const char *l : lines)
            list.append(QString::fromUtf8(l));
    }
    void record(const char *line, bool first = false)
    {
        const QString note = QString::fromUtf8(line);
        history.appendRecorded(note, displayLineOf(note), first);
    }
    State state() const
    {
        return {QStringList(list.noteLines()), QStringList(list.displayLines()), selection, list.position(),
                list.marks()};
    }
};

const QString &item(int code) { return noteTable()[code].displayLine; }

} // namespace

TEST(EditHistory, EachKindOfChangeUndoesAndRedoesExactly)
{
    struct Case {
        const char *name;
        qsizetype selected; // the line the user selected first
        std::function<void(Rig &)> change;
    };
    // The walks stop at the line "5" (no pause) with an error; what they did
    // before it is their step.
    auto walk = [](PauseShift shift, std::int32_t step) {
        return [shift, step](Rig &r) { EXPECT_THROW(r.history.shiftAllPauses(shift, step), Error); };
    };
    const Case cases[] = {
        {"recording run", 4, [](Rig &r) { r.record("05=0", true); r.record("06=120"); r.record("07=33"); }},
        {"apply", 2, [](Rig &r) { r.history.applyChange(2, item(10)); }},
        {"delete", 1, [](Rig &r) { r.history.deleteLine(1); r.selection = -1; }},
        {"delete marked line", 3, [](Rig &r) { r.history.deleteLine(3); r.selection = -1; }},
        {"all +", 4, walk(PauseShift::Add, 500)},
        {"all -", 4, walk(PauseShift::Subtract, 100)},
        {"reset", 4, [](Rig &r) { r.history.resetAllPauses(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // Odd lines a file can bring: their text must come back byte for byte.
        r.fill({"00=0", "01=+40", "02=350", "03=$1F", "04=-7", "13=2147483647", "06=0012", "5", ""});
        r.list.setMarks({1, 3});
        r.selection = c.selected;
        r.list.setPosition(c.selected);
        const State before = r.state();
        c.change(r);
        const State after = r.state();
        ASSERT_NE(after.notes, before.notes);
        ASSERT_TRUE(r.history.canUndo());
        EXPECT_FALSE(r.history.canRedo());

        ASSERT_TRUE(r.history.undo());
        EXPECT_EQ(r.state(), before);
        EXPECT_FALSE(r.history.canUndo());
        EXPECT_TRUE(r.history.canRedo());
        ASSERT_TRUE(r.history.redo());
        EXPECT_EQ(r.state(), after);
        ASSERT_TRUE(r.history.undo());
        EXPECT_EQ(r.state(), before);
        EXPECT_FALSE(r.history.undo());
    }
}

TEST(EditHistory, StepsUndoInTurnAndANewChangeDropsTheRedo)
{
    Rig r;
    std::vector<State> states{r.state()};
    r.record("00=0", true);
    r.record("01=10");
    states.push_back(r.state());
    r.record("02=0", true); // a second recording: its own step
    r.selection = 0;
    states.push_back(r.state());
    r.history.shiftAllPauses(PauseShift::Add, 5);
    states.push_back(r.state());
    r.history.applyChange(0, item(13));
    states.push_back(r.state());
    EXPECT_EQ(r.history.undoSteps(), 4u);
    for (int i = 3; i >= 0; --i) {
        ASSERT_TRUE(r.history.undo());
        EXPECT_EQ(r.state(), states[std::size_t(i)]) << i;
    }
    ASSERT_TRUE(r.history.redo());
    ASSERT_TRUE(r.history.redo());
    EXPECT_EQ(r.state(), states[2]);
    r.selection = 1;
    r.history.deleteLine(1);
    EXPECT_FALSE(r.history.canRedo());
    ASSERT_TRUE(r.history.undo());
    State deleted = states[2];
    deleted.selection = 1; // selected for the delete
    EXPECT_EQ(r.state(), deleted);
}

TEST(EditHistory, AChangeDuringARecordingRunEndsTheRun)
{
    Rig r;
    r.record("00=0", true);
    r.record("01=10");
    const State afterTwo = r.state();
    r.selection = 0;
    r.history.deleteLine(0);  // the run is one step, the delete another
    r.selection = -1;
    r.record("02=30");        // later notes of the same recording: a new step
    EXPECT_EQ(r.history.undoSteps(), 3u);
    r.history.undo();
    r.history.undo();
    EXPECT_EQ(r.state().notes, afterTwo.notes);
    r.history.undo();
    EXPECT_TRUE(r.list.isEmpty());
}

TEST(EditHistory, AWalkEndedEarlyIsOneStepOfTheLinesItReached)
{
    Rig r;
    r.fill({"00=10", "01=20", "02=30", "03=40", "04=50"});
    const State before = r.state();
    int lines = 0;
    const WalkOutcome out = r.history.shiftAllPauses(PauseShift::Add, 100, [&] {
        if (++lines == 3)
            r.list.endWalk(); // another command ended it
    });
    EXPECT_FALSE(out.ranToEnd);
    EXPECT_EQ(QStringList(r.list.noteLines()), QStringList({"00=110", "01=120", "02=130", "03=40", "04=50"}));
    const State after = r.state();
    EXPECT_EQ(r.history.undoSteps(), 1u);
    r.history.undo();
    EXPECT_EQ(r.state(), before);
    r.history.redo();
    EXPECT_EQ(r.state(), after); // only the three lines again
}

TEST(EditHistory, AWalkTakesTheStepOfTheMomentAtEachLineAndRedoGivesEachLineItsStep)
{
    // The step as the window holds it: the walk's event processing may set
    // a new one (the step setting run from the menu) before the next line.
    struct Case {
        const char *name;
        PauseShift shift;
        std::vector<std::int32_t> stepAfterLine; // the step set after line i (before line i + 1)
        const char *badLine;                     // put at line 3 when not null
        int endAfter;                            // endWalk() after this many lines (0: never)
        QStringList after;
    };
    const Case cases[] = {
        {"set anew once", PauseShift::Add, {500, 500, 100, 100, 100}, nullptr, 0,
         {"00=510", "01=520", "02=130", "03=140", "04=150", "05=160"}},
        {"back to the first step", PauseShift::Add, {500, 7, 7, 500, 500}, nullptr, 0,
         {"00=510", "01=27", "02=37", "03=540", "04=550", "05=560"}},
        {"a new step at every line", PauseShift::Subtract, {1, 2, 3, 4, 5}, nullptr, 0,
         {"00=9", "01=18", "02=27", "03=36", "04=45", "05=55"}},
        {"a bad pause after a change", PauseShift::Add, {500, 100, 100}, "03=abc", 0,
         {"00=510", "01=120", "02=130", "03=abc", "04=50", "05=+60"}},
        {"ended early after a change", PauseShift::Subtract, {5, 1, 1}, nullptr, 3,
         {"00=5", "01=19", "02=29", "03=40", "04=50", "05=+60"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.fill({"00=10", "01=20", "02=30", "03=40", "04=50", "05=+60"});
        if (c.badLine)
            r.list.setNoteLine(3, QString::fromUtf8(c.badLine));
        const State before = r.state();
        std::int32_t step = c.stepAfterLine.front();
        int lines = 0, asked = 0;
        auto walk = [&] {
            return r.history.shiftAllPauses(c.shift, [&] { ++asked; return step; }, [&] {
                step = c.stepAfterLine[std::size_t(std::min<int>(++lines, int(c.stepAfterLine.size()) - 1))];
                if (lines == c.endAfter)
                    r.list.endWalk();
            });
        };
        if (c.badLine)
            EXPECT_THROW(walk(), Error);
        else
            walk();
        EXPECT_EQ(QStringList(r.list.noteLines()), c.after);
        EXPECT_EQ(asked, lines) << "one step read for every line rewritten";
        const State after = r.state();

        step = 999; // what the window holds now does not matter to undo and redo
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(r.history.undo());
            EXPECT_EQ(r.state(), before);
            ASSERT_TRUE(r.history.redo());
            EXPECT_EQ(r.state(), after);
        }
        EXPECT_EQ(asked, lines);
    }
}

TEST(EditHistory, AWalkEndedByABadPauseKeepsTheLinesBeforeItUndoable)
{
    Rig r;
    r.fill({"00=10", "01=20", "03=abc", "04=50"});
    const State before = r.state();
    EXPECT_THROW(r.history.shiftAllPauses(PauseShift::Add, 1), Error);
    EXPECT_EQ(QStringList(r.list.noteLines()), QStringList({"00=11", "01=21", "03=abc", "04=50"}));
    ASSERT_TRUE(r.history.undo());
    EXPECT_EQ(r.state(), before);

    // A bad first line: nothing changed, nothing to undo.
    Rig bad;
    bad.fill({"00=x"});
    EXPECT_THROW(bad.history.shiftAllPauses(PauseShift::Add, 1), Error);
    EXPECT_FALSE(bad.history.canUndo());
}

TEST(EditHistory, AChangeMadeWhileAWalkRunsEndsTheWalkAndFollowsItsStep)
{
    Rig r;
    r.fill({"00=10", "01=20", "02=30", "03=40"});
    const State before = r.state();
    int lines = 0;
    State afterWalkPart;
    r.history.shiftAllPauses(PauseShift::Add, 1, [&] {
        if (++lines != 2)
            return;
        afterWalkPart = r.state();
        // The user deletes line 3 from the event processing of the walk.
        r.list.endWalk();
        r.selection = 3;
        r.history.deleteLine(3);
        r.selection = -1;
    });
    EXPECT_EQ(QStringList(r.list.noteLines()), QStringList({"00=11", "01=21", "02=30"}));
    EXPECT_EQ(r.history.undoSteps(), 2u);
    r.history.undo();
    EXPECT_EQ(r.state().notes, afterWalkPart.notes);
    r.history.undo();
    EXPECT_EQ(r.state(), before);

    // Undo from inside the walk: it ends the walk and undoes what it did.
    Rig u;
    u.fill({"00=10", "01=20", "02=30"});
    const State uBefore = u.state();
    int uLines = 0;
    u.history.shiftAllPauses(PauseShift::Add, 1, [&] {
        if (++uLines == 2)
            u.history.undo();
    });
    EXPECT_EQ(u.state(), uBefore);
    EXPECT_EQ(uLines, 2);
    EXPECT_TRUE(u.history.canRedo());
}

TEST(EditHistory, TakingAFittedTuningUndoesToTheLinesAndTuningBefore)
{
    Rig r;
    Tuning current;
    r.history.setTuningAccess([&](const Tuning &t) { current = t; });
    r.fill({"10=0", "10=250", "10=250"});
    r.selection = 1;
    const State before = r.state();
    Tuning fitted = ussakTuning();
    fitted.ahenk = ahenkToCents(3, 0);
    r.history.retune({"05=0", "06=250", "08=250"}, Tuning{}, fitted);
    const State after = r.state();
    EXPECT_EQ(after.notes, QStringList({"05=0", "06=250", "08=250"}));
    EXPECT_EQ(after.shown, QStringList({item(5), item(6), item(8)}));
    EXPECT_EQ(current, fitted);

    ASSERT_TRUE(r.history.undo());
    EXPECT_EQ(r.state(), before);
    EXPECT_EQ(current, Tuning{});
    ASSERT_TRUE(r.history.redo());
    EXPECT_EQ(r.state(), after);
    EXPECT_EQ(current, fitted);
}

TEST(EditHistory, NewAndOpenStartAFreshHistory)
{
    Rig r;
    r.record("00=0", true);
    r.history.undo();
    r.record("01=0", true);
    ASSERT_TRUE(r.history.canUndo());
    r.list.clear(); // New
    EXPECT_FALSE(r.history.canUndo());
    EXPECT_FALSE(r.history.canRedo());
    r.record("02=0", true);
    r.history.undo();
    r.list.assign({QStringLiteral("03=1")}); // Open
    EXPECT_FALSE(r.history.canRedo());
    EXPECT_GT(r.changes, 0);
}

TEST(EditHistory, AWalkStepKeepsFourBytesALineAndOldStepsGiveWayToTheBudget)
{
    Rig r;
    QList<QString> lines;
    for (int i = 0; i < 10000; ++i)
        lines.append(QStringLiteral("05=%1").arg(i * 7));
    r.list.assign(lines);
    r.history.shiftAllPauses(PauseShift::Add, 500);
    EXPECT_LT(r.history.bytes(), 10000u * 4 + 1024);
    r.history.undo();
    EXPECT_EQ(r.list.noteLines(), lines);

    // Room for two such steps: of five walks the last two can be undone.
    r.history.setByteBudget(2 * (10000 * 4 + 1024));
    for (int i = 0; i < 5; ++i)
        r.history.shiftAllPauses(PauseShift::Add, 1);
    EXPECT_EQ(r.history.undoSteps(), 2u);
    while (r.history.undo()) {
    }
    EXPECT_EQ(r.list.noteLine(1), QStringLiteral("05=10")); // 7 + 3
}

TEST(LoopMarks, MarksMoveWithTheirLinesWhenLinesAreDeleted)
{
    // Seven lines, passage 2..4; delete one line and see where the marks are.
    struct Case { qsizetype deleted; LoopMarks after; };
    const Case cases[] = {
        {0, {1, 3}},   // above: both move up
        {2, {2, 3}},   // the start line: the next line starts the passage
        {3, {2, 3}},   // inside
        {4, {2, 3}},   // the end line: the line before ends it
        {5, {2, 4}},   // below: nothing moves
    };
    for (const Case &c : cases) {
        NoteList list;
        for (int i = 0; i < 7; ++i)
            list.append(QStringLiteral("0%1=10").arg(i));
        list.setMarks({2, 4});
        list.removeAt(c.deleted);
        EXPECT_EQ(list.marks(), c.after) << c.deleted;
    }

    // A one-line passage loses both marks with its line; marks alone too.
    NoteList list;
    for (int i = 0; i < 3; ++i)
        list.append(QStringLiteral("0%1=10").arg(i));
    list.setMarks({1, 1});
    list.removeAt(1);
    EXPECT_EQ(list.marks(), (LoopMarks{-1, -1}));
    list.setStartMark(1); // the last line
    list.removeAt(1);
    EXPECT_EQ(list.marks(), (LoopMarks{-1, -1}));
    list.setEndMark(0);
    list.removeAt(0);
    EXPECT_EQ(list.marks(), (LoopMarks{-1, -1}));

    // New and Open clear them; a mark on no line is an index error.
    list.assign({QStringLiteral("00=1"), QStringLiteral("01=1")});
    list.setMarks({0, 1});
    list.clear();
    EXPECT_EQ(list.marks(), (LoopMarks{-1, -1}));
    list.append(QStringLiteral("00=1"));
    list.setMarks({0, 0});
    list.assign({QStringLiteral("00=1")});
    EXPECT_EQ(list.marks(), (LoopMarks{-1, -1}));
    EXPECT_EQ(sevtest::errorOf([&] { list.setStartMark(1); }), QStringLiteral("Liste dizini sınırların dışında (1)"));
}

TEST(LoopMarks, PassageRunsBetweenTheMarksOrToTheEnds)
{
    struct Case { LoopMarks marks; qsizetype first, last; };
    const Case cases[] = {
        {{-1, -1}, 0, 9}, {{3, 6}, 3, 6}, {{6, 3}, 3, 6}, {{4, -1}, 4, 9}, {{-1, 2}, 0, 2}, {{5, 5}, 5, 5},
        {{12, 30}, 0, 9}, // marks beyond the list count as none
    };
    for (const Case &c : cases) {
        const Passage p = loopPassage(c.marks, 10);
        EXPECT_EQ(p.first, c.first) << c.marks.start << " " << c.marks.end;
        EXPECT_EQ(p.last, c.last) << c.marks.start << " " << c.marks.end;
    }
    EXPECT_EQ(loopPassage({2, 3}, 0).last, -1);
}

TEST(LoopMarks, UndoPutsMarksBackUnlessTheUserSetThemSince)
{
    Rig r;
    r.fill({"00=1", "01=1", "02=1", "03=1"});
    r.list.setMarks({1, 2});
    r.selection = 2;
    r.history.deleteLine(2); // the end line: the end mark moves to line 1
    EXPECT_EQ(r.list.marks(), (LoopMarks{1, 1}));
    r.history.undo();
    EXPECT_EQ(r.list.marks(), (LoopMarks{1, 2}));

    r.history.redo();
    r.list.setMarks({0, 2}); // set anew after the delete
    r.history.undo();        // they move with the line put back
    EXPECT_EQ(r.list.marks(), (LoopMarks{0, 3}));
}
