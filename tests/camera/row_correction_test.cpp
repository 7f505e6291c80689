/*
 * Checks row means and the two corrections that use them, with expected values written out so that
 * the truncation to integers stays visible.
 */
#include "camera/nuc.h"

#include <gmock/gmock.h>

#include <numeric>

namespace ZRV::SDK
{
namespace
{

using testing::ElementsAre;
using testing::FieldsAre;
using testing::FloatEq;

TEST(RowMeans, AreTakenOverTheColumnsFrom20To519ThatExist)
{
    // The pixels count up through two rows.
    const auto measure = [](size_t width) {
        std::vector<uint16_t> image(2 * width);
        std::iota(image.begin(), image.end(), 0);
        return MeasureRowMeans(image, width);
    };
    // The first row averages 20 to 519, which is 269.5 and is cut to 269. A width of 21 leaves one
    // column, a width of 20 none, and then no means are returned at all.
    EXPECT_THAT(measure(600), ElementsAre(269, 869));
    EXPECT_THAT(measure(31), ElementsAre(25, 56));
    EXPECT_THAT(measure(21), ElementsAre(20, 41));
    EXPECT_THAT(measure(20), ElementsAre());
}

TEST(RowCorrection, ThePlainOneTakesOutEachRowsOwnDrift)
{
    std::array<NucCoefficients, 2> rows{{{100, 7, 1.5, 0}, {200, -3, 1, 0.015625}}};
    // They drift by 11 and -20, which is -4 in common.
    CorrectRowDrift(rows, std::array{111, 180});
    // The drift of 11 is weighted by the gain, 11 * 1.5 = 16.5, cut to 16. The second row adds its
    // quadratic term, 0.015625 * (200 * 200 - 180 * 180) = 118.75.
    EXPECT_THAT(rows[0], FieldsAre(111, 7 - 4 - 16, 1.5, 0));
    EXPECT_THAT(rows[1], FieldsAre(180, -3 - 4 + 20 + 118, 1, 0.015625));
}

TEST(RowCorrection, TheSmartOneForgetsTheOldTable)
{
    std::array<NucCoefficients, 2> rows{{{100, 7, 1.5, 2}, {200, -3, 1, 2}}};
    LevelRows(rows, std::array{1000, 2001});
    // Both rows are brought to the common mean 1500: the offset is 1500 less the new gain times
    // the row's mean, 1000 * 1.1507 here.
    EXPECT_THAT(rows[0], FieldsAre(1000, 1500 - 1150, FloatEq(1.1507F), 0));
    EXPECT_THAT(rows[1], FieldsAre(2001, 1500 - 2296, FloatEq(1.147637F), 0));
}

} // namespace
} // namespace ZRV::SDK
