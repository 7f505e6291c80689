#include "pipeline/position_check.h"

#include <gtest/gtest.h>

namespace ZRV::SDK
{
namespace
{

bool Accepts(CPositionCheck& check, uint16_t index, int32_t bearing, uint16_t sectorCount = 2)
{
    SectorEntry entry;
    entry.sectorIndex = index;
    entry.sectorCount = sectorCount;
    entry.bearingCounts = bearing;
    return check.CheckSectorPosition(entry);
}

/// Has seen the end of a turn and a whole one at wild bearings, and then three turns of two sectors around `bearing`.
CPositionCheck Trained(int32_t bearing, int32_t learningPeriod = 3)
{
    CPositionCheck check(learningPeriod, 5);
    for (const uint16_t index : {1, 0, 1})
        EXPECT_TRUE(Accepts(check, index, -99999));
    for (const int32_t offset : {-30, 0, 30})
    {
        EXPECT_TRUE(Accepts(check, 0, bearing + offset));
        EXPECT_TRUE(Accepts(check, 1, -bearing + offset));
    }
    return check;
}

TEST(PositionCheck, LearnsEachSectorsMeanAndFollowsOnlyWhatItAccepts)
{
    for (const int32_t bearing : {1000, INT32_MAX - 100})
    {
        CPositionCheck check = Trained(bearing);
        EXPECT_FALSE(Accepts(check, 0, bearing + 6));
        EXPECT_FALSE(Accepts(check, 0, bearing - 6));
        EXPECT_FALSE(Accepts(check, 1, bearing));
        EXPECT_TRUE(Accepts(check, 1, -bearing - 5));
        EXPECT_TRUE(Accepts(check, 0, bearing + 5)); // The mean moves by a third of that, cut to 1.
        EXPECT_FALSE(Accepts(check, 0, bearing + 7));
        EXPECT_TRUE(Accepts(check, 0, bearing + 6));
    }
}

TEST(PositionCheck, IsOffBelowTwoTurnsOfLearning)
{
    CPositionCheck check = Trained(1000, 1);
    EXPECT_TRUE(Accepts(check, 0, 5000));
}

TEST(PositionCheck, LearnsNothingOutsideTheTurnButDoesOfSectorsThatJoinIt)
{
    CPositionCheck check = Trained(1000);
    for (int32_t bearing = 0; bearing < 500; bearing += 100)
    {
        EXPECT_TRUE(Accepts(check, 2, bearing));
        EXPECT_TRUE(Accepts(check, 0xFFFF, bearing));
    }
    for (int turn = 0; turn < 3; ++turn)
        EXPECT_TRUE(Accepts(check, 2, 7000, 3));
    EXPECT_FALSE(Accepts(check, 2, 7006, 3));
    EXPECT_TRUE(Accepts(check, 0, 1000, 3));
}

} // namespace
} // namespace ZRV::SDK
