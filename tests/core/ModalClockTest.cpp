#include "core/ModalClock.h"

#include <gtest/gtest.h>

using namespace sev;
using namespace std::chrono;

namespace {
TimePoint at(int ms) { return TimePoint(milliseconds(ms)); }
Duration ms(int v) { return milliseconds(v); }
} // namespace

TEST(ModalClock, ACommandChosenInAMenuIsNoModalTime)
{
    ModalClock c;
    c.begin(at(0));          // the menu opens
    c.suspend(at(100));      // an entry is chosen: the menu has closed
    EXPECT_FALSE(c.open());
    EXPECT_EQ(c.total(at(5000)), ms(100));
    c.begin(at(1000));       // the command asks something in a dialog
    c.end(at(1300));
    EXPECT_EQ(c.total(at(5000)), ms(400));
    c.resume(at(5000));      // back in the menu's exec() until it returns
    EXPECT_TRUE(c.open());
    c.end(at(5010));
    EXPECT_EQ(c.total(at(9000)), ms(410));
}

TEST(ModalClock, SuspendingWithNothingOpenChangesNothing)
{
    ModalClock c;
    c.suspend(at(0));
    c.resume(at(50));
    EXPECT_FALSE(c.open());
    EXPECT_EQ(c.total(at(100)), ms(0));
    c.resume(at(60)); // unmatched: ignored
    EXPECT_FALSE(c.open());
}
