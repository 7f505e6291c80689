#include "pipeline/sector_scan.h"

#include <gtest/gtest.h>

namespace ZRV::SDK
{
namespace
{

TEST(CameraSectorMask, HasABitForEachSectorThatARangeTouches)
{
    struct Case
    {
        std::vector<SectorRange> ranges;
        int32_t sectors;
        uint32_t mask;
    };
    for (const auto& [ranges, sectors, mask] : std::vector<Case>{{{{10, 50}, {300, 360}}, 12, 3075},
                                                                 {{{0, 30}}, 12, 1},
                                                                 {{{29.9, 30.1}}, 12, 3},
                                                                 {{{30, 30}, {0, 0}, {360, 360}, {200, 100}}, 12, 0},
                                                                 {{{0, 360}}, 7, 0x7F},
                                                                 {{{10, 20}}, 0, 1},
                                                                 {{{128, 136}}, 90, 3},
                                                                 {{{0, 360}}, INT32_MAX, 0xFFFFFFFF}})
        EXPECT_EQ(GetCameraSectorMask(ranges, sectors), mask) << ranges[0].start << " of " << sectors;
}

TEST(CameraSectorMask, BordersThatAreNoRoundNumbersStillSeparateTheSectors)
{
    for (int32_t sectors = 2; sectors <= 32; ++sectors)
        for (int32_t sector = 0; sector < sectors; ++sector)
        {
            const double step = 360.0 / sectors;
            const std::array ranges{SectorRange{sector * step, (sector + 1) * step}};
            EXPECT_EQ(GetCameraSectorMask(ranges, sectors), 1U << sector) << sector << " of " << sectors;
        }
}

} // namespace
} // namespace ZRV::SDK
