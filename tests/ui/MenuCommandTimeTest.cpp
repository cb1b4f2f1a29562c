// A command chosen in the pop-up menu runs inside the menu's exec(), with
// the menu's modal scope still open around it. The real event loop and
// clock here: the fault lies between the menu's scope and the player's due
// times.
#include "document/NoteList.h"
#include "tests/support/FakeTime.h"
#include "ui/CommandMap.h"
#include "ui/MainWindow.h"
#include "ui/QtEventLoop.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace sev;
using namespace sevtest;
using namespace std::chrono;

TEST(MenuCommand, PlaybackStartedInsideTheMenusModalScopeKeepsItsGaps)
{
    RecordingSink sink;
    MainWindow::Options o;
    o.sound = &sink;
    MainWindow form(o);
    form.startUp();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const char *l : {"00=0", "02=100", "04=100"})
        form.notes().append(QString::fromLatin1(l));

    auto *play = form.commands().menu()->findChild<QAction *>(QStringLiteral("menu-play"));
    ASSERT_NE(play, nullptr);
    ModalClock &modal = QtEventLoop::modalClock();
    {
        ModalScope menuOpen; // as the pop-up menu's exec() holds it
        play->trigger();     // "Yürüt > Notaları Çal" chosen
        // Playback has started and goes on from the event loop; the menu's
        // scope goes on until its exec() returns.
        EXPECT_TRUE(form.player().playing());
        EXPECT_TRUE(modal.open());
        QTest::qWait(30); // the menu closing
    }
    EXPECT_FALSE(modal.open());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.player().playing(); }, 5000));
    ASSERT_EQ(sink.calls.size(), 3u);
    for (std::size_t i = 1; i < sink.calls.size(); ++i) {
        // 100 ms apart; only a stall of the test machine could add to it
        // (held open, the menu's scope made these seconds).
        const double gap = duration<double, std::milli>(sink.calls[i].cause - sink.calls[i - 1].cause).count();
        EXPECT_GE(gap, 100.0) << "gap " << i;
        EXPECT_LT(gap, 400.0) << "gap " << i;
    }
}
