/*
 * Checks the image description of a staring camera and the wrapping of bearings. Describe takes a
 * state through direction, activation and target, then returns the ImageInfo filled from it.
 */
#include "camera/stare_state.h"

#include <gtest/gtest.h>

namespace ZRV::SDK
{
namespace
{

ImageInfo Describe(Direction direction, Direction target, uint16_t sectorsPerTurn = 0)
{
    const StareExtent extent{3600, 500, 5};
    ICP icp{};
    icp.width = 3600;
    CStareState state;
    state.SetDirection(direction);
    state.Activate(extent);
    state.SetTarget(target);
    ImageInfo info{};
    state.FillImageInfo(info, icp, sectorsPerTurn, extent);
    return info;
}

TEST(StareState, TheTargetIsReachedWithinATenthOfADegreeInAll)
{
    struct Case
    {
        Direction direction;
        Direction target;
        int reached;
    };
    // The errors in bearing and elevation are added: 0.04 + 0.04 is close enough, 0.06 + 0.06 is
    // not, though each is below 0.1. They count without sign, or {10, 5} and {15, 0} would cancel
    // out. A target of {0, 0} counts as reached from any direction.
    for (const auto& [direction, target, reached] : {Case{{200, 0}, {}, 1},
                                                     {{200, 0}, {10, 0}, 0},
                                                     {{10, 5}, {15, 0}, 0},
                                                     {{10, 1}, {10.04, 0.96}, 1},
                                                     {{10, 1}, {10.06, 0.94}, 0},
                                                     {{359.98, 0}, {0.02, 0}, 1},
                                                     {{330, 0}, {-390, 0}, 1}})
        EXPECT_EQ(int{Describe(direction, target).targetReached}, reached) << target.bearing;
}

TEST(StareState, AnImageIsOneOfNinetySectorsUnlessTheFooterSaysOtherwise)
{
    const ImageInfo info = Describe({1, 0}, {});
    // 3600 columns / 90 give 40, or 4 degrees. Centred on 1 degree that spans -1 to 3, and the
    // start wraps to 359.
    EXPECT_EQ(int{info.width}, 40);
    EXPECT_FLOAT_EQ(info.azimuthStart, 359);
    EXPECT_FLOAT_EQ(info.azimuthEnd, 3);
}

TEST(StareState, EveryBearingWrapsIntoOneTurn)
{
    // Adding 360 to -1e-20 rounds to 360 itself, which must still come out as 0.
    for (const auto& [degrees, wrapped] :
         {std::pair{-30.0, 330.0}, {360, 0}, {725.5, 5.5}, {-720, 0}, {-1e-20, 0}, {1e20, 280}})
        EXPECT_EQ(WrapBearing(degrees), wrapped) << degrees;
}

} // namespace
} // namespace ZRV::SDK
