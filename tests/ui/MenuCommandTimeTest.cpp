// A command chosen in the pop-up menu runs inside the menu's exec(), with
// the menu's modal scope still open around it. The real event pump and clock
// here: the fault lies between the menu's scope and the wait loops' deadlines.
#include "document/NoteList.h"
#include "tests/support/FakeTime.h"
#include "ui/QtEventPump.h"
#include "ui/CommandMap.h"
#include "ui/MainWindow.h"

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
    ModalClock &modal = QtEventPump::modalClock();
    {
        ModalScope menuOpen; // as the pop-up menu's exec() holds it
        const Duration before = modal.total(SteadyClock::now());
        const TimePoint start = SteadyClock::now();
        play->trigger();     // "Yürüt > Notaları Çal" chosen
        const Duration took = SteadyClock::now() - start;
        // The playback's own time did not count as time in the menu...
        EXPECT_LT(modal.total(SteadyClock::now()) - before, took - milliseconds(150));
        // ...and the menu's scope goes on until its exec() returns.
        EXPECT_TRUE(modal.open());
    }
    EXPECT_FALSE(modal.open());
    ASSERT_EQ(sink.calls.size(), 3u);
    for (std::size_t i = 1; i < sink.calls.size(); ++i) {
        // 100 ms apart; only a stall of the test machine could add to it
        // (held open, the menu's scope made these seconds).
        const double gap = duration<double, std::milli>(sink.calls[i].cause - sink.calls[i - 1].cause).count();
        EXPECT_GE(gap, 100.0) << "gap " << i;
        EXPECT_LT(gap, 400.0) << "gap " << i;
    }
}
