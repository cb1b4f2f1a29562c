// The visible note list: seven columns filled top to bottom, sideways
// scrolling, single selection by mouse and keyboard, the signals standing for
// selectListLine / listDoubleClicked, following the document, the disabled look,
// and a million lines.
#include "ui/NoteListModel.h"
#include "ui/NoteListView.h"
#include "document/NoteEdits.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace sev;

namespace {

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setModel(&model);
        view.resize(700, 130); // columns of 100 px, ten lines of 13 px
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void fill(int n)
    {
        QList<QString> lines;
        for (int i = 0; i < n; ++i)
            lines.append(QStringLiteral("%1=%2").arg(i % 14, 2, 10, QLatin1Char('0')).arg(i));
        list.assign(lines);
        QCoreApplication::processEvents();
    }
    QPoint centre(int row) { return view.visualRect(row).center(); }
    void click(int row) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(row)); }

    NoteList list;
    NoteListModel model{list};
    NoteListView view;
};

// The darkest pixel of a cell: where the text is drawn.
int darkest(const QImage &img, const QRect &cell)
{
    int best = 255 * 3;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            best = std::min(best, c.red() + c.green() + c.blue());
        }
    return best;
}

} // namespace

TEST_F(ListViewTest, LinesFillSevenColumnsTopToBottom)
{
    fill(25);
    EXPECT_EQ(view.columnWidth(), 100);
    EXPECT_EQ(view.rowsPerColumn(), 10);
    EXPECT_EQ(view.visualRect(0), QRect(0, 0, 100, 13));
    EXPECT_EQ(view.visualRect(9), QRect(0, 117, 100, 13));
    EXPECT_EQ(view.visualRect(10), QRect(100, 0, 100, 13));
    EXPECT_EQ(view.visualRect(24), QRect(200, 52, 100, 13));
    EXPECT_EQ(view.rowAt(QPoint(250, 60)), 24);
    EXPECT_EQ(view.rowAt(QPoint(250, 70)), -1) << "below the last line";
    EXPECT_EQ(view.rowAt(QPoint(650, 5)), -1) << "an empty column";
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible()) << "70 lines fit without scrolling";
}

TEST_F(ListViewTest, ScrollsSidewaysAColumnAtATime)
{
    fill(200);
    QScrollBar *bar = view.horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const int rows = view.rowsPerColumn();
    EXPECT_EQ(rows, (130 - bar->height()) / 13) << "the bar takes its height from the lines";
    EXPECT_EQ(bar->maximum(), (200 + rows - 1) / rows - 7);

    view.setSelectedIndex(199);
    EXPECT_EQ(view.selectedIndex(), 199);
    EXPECT_EQ(view.firstVisibleColumn(), bar->maximum());
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(199)));
    view.setSelectedIndex(0);
    EXPECT_EQ(view.firstVisibleColumn(), 0);

    QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -240), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(view.firstVisibleColumn(), 2);
    EXPECT_EQ(view.rowAt(QPoint(5, 0)), 2 * rows);

    view.setSelectedIndex(5000);
    EXPECT_EQ(view.selectedIndex(), -1);
}

TEST_F(ListViewTest, MouseSelectsAndSignalsClicksAndDoubleClicks)
{
    fill(25);
    QSignalSpy selected(&view, &NoteListView::itemSelected);
    QSignalSpy doubled(&view, &NoteListView::itemDoubleClicked);

    click(13);
    EXPECT_EQ(view.selectedIndex(), 13);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 13);

    // The empty part of the list selects nothing and keeps the selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(650, 60));
    EXPECT_EQ(view.selectedIndex(), 13);
    EXPECT_EQ(selected.count(), 1);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, centre(3));
    EXPECT_EQ(view.selectedIndex(), 13);

    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(20));
    EXPECT_EQ(view.selectedIndex(), 20);
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(selected.last().at(0).toInt(), 20);

    // A double click on the empty part with nothing selected still signals:
    // the handler finds no line and reports it.
    view.setSelectedIndex(-1);
    const int before = selected.count();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(650, 100));
    EXPECT_EQ(doubled.count(), 2);
    EXPECT_EQ(view.selectedIndex(), -1);
    EXPECT_EQ(selected.count(), before);
}

TEST_F(ListViewTest, KeyboardMovesTheSelectionAndSignalsIt)
{
    fill(25);
    QSignalSpy selected(&view, &NoteListView::itemSelected);
    view.setFocus();
    struct { Qt::Key key; int want; } steps[] = {
        {Qt::Key_Down, 0},  // nothing selected: the first line
        {Qt::Key_Down, 1},  {Qt::Key_Right, 11}, {Qt::Key_Right, 21}, {Qt::Key_Right, 24},
        {Qt::Key_Left, 14}, {Qt::Key_Up, 13},    {Qt::Key_Home, 0},   {Qt::Key_End, 24},
        {Qt::Key_PageUp, 0},
    };
    for (const auto &s : steps) {
        QTest::keyClick(&view, s.key);
        EXPECT_EQ(view.selectedIndex(), s.want) << s.key;
        EXPECT_EQ(selected.last().at(0).toInt(), s.want);
    }
    const int before = selected.count();
    QTest::keyClick(&view, Qt::Key_Up); // already at the first line
    EXPECT_EQ(selected.count(), before);
}

TEST_F(ListViewTest, SelectionFollowsChangesOfTheDocument)
{
    fill(6);
    view.setSelectedIndex(3);
    applyChange(list, 3, QStringLiteral("SOL- (10)"));
    EXPECT_EQ(view.selectedIndex(), 3) << "Apply keeps the line selected";
    EXPECT_EQ(model.data(model.index(3)).toString(), QStringLiteral("SOL- (10)"));
    EXPECT_EQ(model.data(model.index(3), NoteListModel::NoteLineRole).toString(), QStringLiteral("10=3"));
    list.append(QStringLiteral("05=1"));
    EXPECT_EQ(view.selectedIndex(), 3);
    EXPECT_EQ(view.count(), 7);
    deleteLine(list, 0);
    EXPECT_EQ(view.selectedIndex(), 2) << "the selection moves with its line";
    deleteLine(list, 2);
    EXPECT_EQ(view.selectedIndex(), -1) << "Delete leaves no line selected";
    view.setSelectedIndex(1);
    list.assign({QStringLiteral("00=1"), QStringLiteral("01=1")});
    EXPECT_EQ(view.selectedIndex(), -1) << "Open leaves no line selected";
    list.clear();
    EXPECT_EQ(view.count(), 0);
    EXPECT_EQ(view.selectedIndex(), -1);
}

TEST_F(ListViewTest, ColoursAndTheDisabledLookAndInput)
{
    fill(3);
    view.setBackgroundColor(Qt::white);
    view.setTextColor(Qt::black);
    const QRect cell = view.visualRect(1);
    const QImage on = view.viewport()->grab().toImage();
    EXPECT_EQ(on.pixelColor(600, 100), QColor(Qt::white));
    EXPECT_LT(darkest(on, cell), 100) << "black text";

    QSignalSpy selected(&view, &NoteListView::itemSelected);
    QSignalSpy doubled(&view, &NoteListView::itemDoubleClicked);
    view.setEnabled(false);
    const QImage off = view.viewport()->grab().toImage();
    EXPECT_GT(darkest(off, cell), 200) << "dimmed text";
    EXPECT_LT(darkest(off, cell), 3 * 255) << "but still drawn";
    click(1);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(2));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(doubled.count(), 0);
    EXPECT_EQ(view.selectedIndex(), -1);

    view.setEnabled(true);
    view.setBackgroundColor(QColor(0, 0, 128));
    EXPECT_EQ(view.viewport()->grab().toImage().pixelColor(600, 100), QColor(0, 0, 128));
}

TEST_F(ListViewTest, AMillionLinesShowAndScrollAtOnce)
{
    QElapsedTimer timer;
    timer.start();
    fill(1000000);
    view.viewport()->repaint();
    const qint64 shown = timer.elapsed();
    EXPECT_LT(shown, 3000) << "reading and showing took " << shown << " ms";

    view.setSelectedIndex(999999);
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(999999)));
    EXPECT_EQ(view.rowAt(view.visualRect(999999).center()), 999999);
    timer.restart();
    for (int i = 0; i < 50; ++i) {
        view.horizontalScrollBar()->setValue(i * 997);
        view.viewport()->repaint();
    }
    EXPECT_LT(timer.elapsed(), 2000) << "50 scrolls and repaints";
}
