#include "base/ModalClock.h"

#include <gtest/gtest.h>

using namespace sev;
using namespace std::chrono;

namespace {
TimePoint at(int ms) { return TimePoint(milliseconds(ms)); }
Duration ms(int v) { return milliseconds(v); }
} // namespace

TEST(ModalClock, NestedInteractionsCountOnceAndTheOpenOneCountsSoFar)
{
    ModalClock c;
    c.begin(at(0));          // the menu opens
    c.begin(at(100));        // a command chosen in it asks something in a dialog
    c.end(at(400));
    EXPECT_TRUE(c.open());   // the menu's exec() has not returned yet
    EXPECT_EQ(c.total(at(450)), ms(450));
    c.end(at(500));
    EXPECT_FALSE(c.open());
    EXPECT_EQ(c.total(at(9000)), ms(500));
    c.end(at(600));          // unmatched: ignored
    EXPECT_EQ(c.total(at(9000)), ms(500));
    c.begin(at(1000));
    c.end(at(1010));
    EXPECT_EQ(c.total(at(9000)), ms(510));
}
