// The pixel map, and the row tables that it corrects with.
#include "pipeline/pixel_map.h"

#include <gmock/gmock.h>

namespace ZRV::SDK
{
namespace
{

using testing::ElementsAre;

std::vector<uint32_t> MakeMap(int32_t width, int32_t height, uint64_t shift, uint64_t gap,
                              const std::vector<RowCopy>& copies = {})
{
    // Starts with an index that no frame has, so an entry left unset is caught by the test of the
    // bounds.
    std::vector<uint32_t> map(width * height, UINT32_MAX);
    BuildPixelMap(map, {width, height, 14, shift, gap}, copies);
    return map;
}

/// What each row makes of a value.
std::vector<uint16_t> Correct(const CRowTables& tables, uint16_t value)
{
    // Stays empty when there is no table in force.
    std::vector<uint16_t> results;
    tables.Use([&](const RowLookup& lookup) {
        for (size_t row = 0; row < lookup.rows; ++row)
            results.push_back(lookup.Correct(row, value));
    });
    return results;
}

TEST(PixelMap, FourValuesFeedTwoRowsOfEachHalf)
{
    // An entry names the frame value that a pixel takes. Each four values fill one column, and the
    // shift moves the odd rows one column to the right, wrapping round: value 1 lands in column 1
    // and value 5 in column 0.
    EXPECT_THAT(MakeMap(2, 4, 1, 0), ElementsAre(0, 4, 5, 1, 2, 6, 7, 3));
    // Values 0 and 1 go to the first two rows of the upper half, 2 and 3 to the first two of the
    // lower half.
    EXPECT_THAT(MakeMap(1, 8, 0, 0), ElementsAre(0, 1, 4, 5, 2, 3, 6, 7));
    // The gap skips one value before the second column, so its last row would need value 8 and is
    // limited to 7.
    EXPECT_THAT(MakeMap(2, 4, 0, 1), ElementsAre(0, 5, 1, 6, 2, 7, 3, 7));
    // A copy gives the target row, then its source. Rows that do not exist are passed over. The
    // copies run in order, so row 2 takes from row 3 what row 3 has just taken from row 0.
    EXPECT_THAT(MakeMap(2, 4, 1, 0, {{3, 0}, {4, 1}, {1, UINT32_MAX}, {2, 3}}), ElementsAre(0, 4, 5, 1, 0, 4, 0, 4));
}

TEST(PixelMap, StaysInsideTheFrameWhateverTheHeightShiftAndGap)
{
    for (int32_t height = 1; height <= 9; ++height)
        for (const uint64_t value : {uint64_t{0}, uint64_t{2}, uint64_t{1000}, UINT64_MAX})
        {
            // The largest values make careless sums wrap round, and the heights include ones that
            // four does not divide.
            EXPECT_LT(std::ranges::max(MakeMap(3, height, value, value)), 3U * height);
            const std::vector<uint16_t> frame(3 * height, 1);
            std::vector<uint16_t> work(frame.size());
            CPixelMap map({3, height, 14, value, value}, {});
            map.Apply(frame, work, false, nullptr);
            // Two images are needed, since a pixel that waits for the next image is still zero
            // after the first. The second is applied reversed, which covers that path too.
            map.Apply(frame, work, true, nullptr);
            EXPECT_EQ(work, frame);
        }
}

TEST(PixelMap, APixelThatWaitsForTheNextImageIsCorrectedOnce)
{
    CRowTables tables;
    ASSERT_EQ(tables.SetNucTable(std::vector<NucCoefficients>{{0, 10}, {0, 20}, {0, 30}, {0, 40}}, 8, 4), QC_OK);
    CPixelMap map({2, 4, 8, 1, 0}, {});
    const auto apply = [&](uint16_t value, bool corrected) {
        std::vector<uint16_t> work(8);
        tables.Use([&](const RowLookup& lookup) {
            // The bit 0x100 lies above the 8 bits of the map and must not reach the result.
            map.Apply(std::vector<uint16_t>(8, value | 0x100), work, false, corrected ? &lookup : nullptr);
        });
        return work;
    };
    // Odd rows of column 0 show the previous image, which does not exist yet, hence the zeros.
    EXPECT_THAT(apply(1, false), ElementsAre(1, 1, 0, 1, 1, 1, 0, 1));
    // The 21 is the waiting 1 from the uncorrected first image plus the offset 20 of its row. In
    // the next image the waiting 2 gives 22; had it been stored corrected, it would give 42.
    EXPECT_THAT(apply(2, true), ElementsAre(12, 12, 21, 22, 32, 32, 41, 42));
    EXPECT_THAT(apply(3, true), ElementsAre(13, 13, 22, 23, 33, 33, 42, 43));
}

TEST(RowTables, FollowThePolynomialWithinTheirRange)
{
    const std::vector<NucCoefficients> rows{{0, 100}, {0, 0, -1}, {0, 0, 0.5}, {0, -1, 2, 0.25}, {0, 5, std::nanf("")}};
    CRowTables tables;
    ASSERT_EQ(tables.SetNucTable(rows, 12, 5), QC_OK);
    // The terms are offset, factor and square: for 3 the fourth row gives -1 + 2 * 3 + 0.25 * 9 =
    // 7.25, cut to 7. Results are limited to 0 to 4095, and NaN becomes 0.
    EXPECT_THAT(Correct(tables, 3), ElementsAre(103, 0, 1, 7, 0));
    EXPECT_THAT(Correct(tables, 4000), ElementsAre(4095, 0, 2000, 4095, 0));
    EXPECT_EQ(Correct(tables, 0xFFFF), Correct(tables, 4095));

    // A copy names rows of the image, whichever way up that is.
    tables.SetRowCopyList({{1, 2}, {5, 0}, {0, 5}});
    tables.ReverseRows();
    EXPECT_THAT(Correct(tables, 3), ElementsAre(0, 1, 1, 0, 103));
}

TEST(RowTables, TooManyBitsKeepTheOldTableButAnotherHeightDoesNot)
{
    const std::vector<NucCoefficients> rows{{7, 1}, {8, 2}};
    CRowTables tables;
    ASSERT_EQ(tables.SetNucTable(rows, 16, 2), QC_OK);
    EXPECT_EQ(tables.SetNucTable(rows, 17, 2), QC_ERR_FAILED);
    // The refused table has changed nothing: 65534 + 1 is 65535, and 65534 + 2 is limited to the
    // same.
    EXPECT_THAT(Correct(tables, 65534), ElementsAre(65535, 65535));
    using testing::FieldsAre;
    // Asking for more rows than there are fills up with neutral ones, whose factor is 1.
    EXPECT_THAT(tables.GetNucTable(3),
                ElementsAre(FieldsAre(7, 1, 1, 0), FieldsAre(8, 2, 1, 0), FieldsAre(0, 0, 1, 0)));

    // One row for a height of 2 is refused as well, but here the old table is given up.
    EXPECT_EQ(tables.SetNucTable(std::span(rows).first(1), 16, 2), QC_ERR_FAILED);
    EXPECT_THAT(Correct(tables, 0), testing::IsEmpty());
}

} // namespace
} // namespace ZRV::SDK
