// The two parallel lists, their display lines, position, encoding and the
// notifications a view relies on.
#include "document/NoteList.h"
#include "music/NoteTable.h"

#include <gtest/gtest.h>

using namespace sev;

namespace {
// Records each listener notification as a short text, in order, so one comparison checks the whole
// sequence a view would receive.
struct Recorder final : NoteListListener {
    QStringList events;
    void listReset() override { events << QStringLiteral("reset"); }
    void rowsAppended(qsizetype first, qsizetype count) override
    {
        events << QStringLiteral("append %1 %2").arg(first).arg(count);
    }
    void rowChanged(qsizetype row) override { events << QStringLiteral("change %1").arg(row); }
    void rowRemoved(qsizetype row) override { events << QStringLiteral("remove %1").arg(row); }
};
} // namespace

// Only a first two characters that are ASCII digits naming a table code get a note name; otherwise
// those first two characters show as they are, so "14", "-1", "0a" and non-ASCII digits fall
// through.
TEST(NoteList, DisplayLinesFollowTheNoteTableExactly)
{
    // The first two characters pick the note; anything else shows as it is.
    const struct { const char16_t *line; const char16_t *shown; } cases[] = {
        {u"00=0", u"DO-K (00)"}, {u"05=120", u"LA (05)"}, {u"13=7", u"BİTİŞ (13)"},
        {u"14=200", u"14"}, {u"7=200", u"7="}, {u"", u""}, {u"0", u"0"}, {u"5", u"5"},
        {u"ab", u"ab"}, {u"99", u"99"}, {u"-1=5", u"-1"}, {u"0a=1", u"0a"},
        {u"١٢=1", u"١٢"}, {u"０５=1", u"０５"}, {u"13", u"BİTİŞ (13)"}};
    for (const auto &c : cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(displayLineOf(line), QString::fromUtf16(c.shown));
    }
}

TEST(NoteList, DisplayLinesShareTheNoteTableStrings)
{
    NoteList list;
    list.assign({QStringLiteral("05=1"), QStringLiteral("05=2")});
    list.append(QStringLiteral("05=3"));
    for (qsizetype i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.displayLine(i).constData(), noteTable()[5].displayLine.constData());
}

TEST(NoteList, PositionEncodingAndNotifications)
{
    NoteList list;
    Recorder seen;
    list.addListener(&seen);
    EXPECT_EQ(list.position(), -1);
    EXPECT_FALSE(list.encoding().has_value());

    list.append(QStringLiteral("00=0"));
    list.append(QStringLiteral("05=12"), QStringLiteral("LA (05)"));
    list.setPosition(1);
    EXPECT_EQ(list.position(), 1);
    // A position past the last row does not clamp; it falls back to -1.
    list.setPosition(2);
    EXPECT_EQ(list.position(), -1);
    list.setPosition(1);
    list.setNoteLine(0, QStringLiteral("00=9")); // numeric only: the view is not told
    list.setDisplayLine(0, QStringLiteral("x"));
    // Removing row 0 while the position is 1 shifts the position to 0, so it stays on the same
    // line.
    list.removeAt(0);
    EXPECT_EQ(list.position(), 0);
    list.setEncoding(TextEncoding::Utf8);
    // clear keeps the encoding but drops the position and sends a reset; assign sends a second
    // reset; after removeListener the final append is not heard.
    list.clear();
    EXPECT_EQ(list.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(list.position(), -1);
    list.assign({QStringLiteral("a")});
    list.removeListener(&seen);
    list.append(QStringLiteral("b"));
    EXPECT_EQ(seen.events, QStringList({"append 0 1", "append 1 1", "change 0", "remove 0", "reset", "reset"}));
    EXPECT_EQ(list.count(), list.visibleCount());
}
