#include "ui/ViewScale.h"

#include <gtest/gtest.h>

using namespace sev;

TEST(ViewScale, MulDivRoundsHalvesAwayFromZero)
{
    struct Case { int a, m, d, want; };
    const Case cases[] = {
        {53, 125, 100, 66},    // 66.25
        {46, 125, 100, 58},    // 57.5 -> 58
        {7, 90, 100, 6},       // 6.3
        {5, 90, 100, 5},       // 4.5 -> 5
        {-5, 90, 100, -5},     // -4.5 -> -5
        {-53, 125, 100, -66},
        {66, 100, 125, 53},    // 52.8: back to the designed value
        {0, 200, 100, 0},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {2000000, 200, 100, 4000000}, // no overflow in the product
    };
    for (const Case &c : cases)
        EXPECT_EQ(mulDiv(c.a, c.m, c.d), c.want) << c.a << " * " << c.m << " / " << c.d;
}

TEST(ViewScale, RectEdgesScaleSoNeighboursStayNeighbours)
{
    // Two buttons side by side: 7..53 and 53..99.
    const QRect left(7, 8, 46, 38), right(53, 8, 46, 38);
    for (int p : kViewScales) {
        const QRect l = scaleRect(left, p, 100), r = scaleRect(right, p, 100);
        EXPECT_EQ(l.left() + l.width(), r.left()) << p;
    }
    EXPECT_EQ(scaleRect(QRect(53, 8, 46, 38), 125, 100), QRect(66, 10, 58, 48));
    EXPECT_EQ(scaleRect(QRect(66, 10, 58, 48), 100, 125), QRect(53, 8, 46, 38));
}

TEST(ViewScale, FontSizesConvertAtNinetySixDpi)
{
    EXPECT_EQ(pointsFromPixels(11), 8);
    EXPECT_EQ(pixelsFromPoints(8), 11);
    EXPECT_EQ(pixelsFromPoints(10), 13);
    EXPECT_EQ(pixelsFromPoints(0), 1); // never below one pixel
}

TEST(ViewScale, EveryStoredScaleHasItsCommand)
{
    EXPECT_EQ(scaleActionId(0), QStringLiteral("scale-100"));
    for (int p : kViewScales)
        EXPECT_EQ(scaleActionId(p), QStringLiteral("scale-%1").arg(p));
    for (int p : {100, 75, -1, 1000})
        EXPECT_TRUE(scaleActionId(p).isEmpty()) << p;
}
