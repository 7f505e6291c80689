/*
 * Runs the correction filters against a simulated processing library that records each call and
 * can be told to fail. A test sets a filter's switch and geometry, then compares the recorded
 * calls, the number of live instances or the pixels with what it expects. The simulator is shared
 * by the tests, so the fixture clears the calls before each one and the forced answers after it.
 */
#include "imaging/filters.h"
#include "simulator/processing.h"

#include <gmock/gmock.h>

#include <cmath>

namespace ZRV::SDK
{
namespace
{

using namespace testing;
using Simulator::ImageProcessing;

constexpr FilterGeometry kGeometry{4, 2, 8};

// Empties the record as it reads it, so that each comparison sees only the calls since the last
// one.
std::vector<std::string> TakeCalls()
{
    const auto calls = ToStrings(ImageProcessing().Calls());
    ImageProcessing().ClearCalls();
    return calls;
}

class Filters : public Test
{
protected:
    Filters() { ImageProcessing().ClearCalls(); }

    // The filters are local to the test bodies and are destroyed before this runs, so any instance
    // still alive has leaked.
    ~Filters() override
    {
        ImageProcessing().ClearForced();
        EXPECT_THAT(ImageProcessing().Misuses(), IsEmpty());
        EXPECT_EQ(ImageProcessing().LiveInstances(), 0);
    }

    // Exactly one sector of kGeometry, 4 by 2 pixels.
    std::vector<uint16_t> sector = std::vector<uint16_t>(8, 100);
};

TEST_F(Filters, WithoutAnInstanceNothingChangesAndTheNextUseTriesAgain)
{
    CFPNDeadPixels filter;
    ImageProcessing().Force("IPR_FPNDeadPixels_NewInstance", 0);
    filter.SetEnabled(true);
    filter.SetThreshold(5);
    EXPECT_FALSE(filter.IsEnabled());
    EXPECT_TRUE(std::isnan(filter.GetThreshold()));
    EXPECT_THAT((std::array{filter.Init(kGeometry), filter.InitIfNeeded(), filter.GetStatus()}), Each(-1));

    ImageProcessing().ClearForced();
    // The switch and threshold set above had no instance to go to, so they are lost. Asking again
    // creates one, which starts switched off.
    EXPECT_FALSE(filter.IsEnabled());
    EXPECT_TRUE(std::isnan(filter.GetThreshold()));
    EXPECT_EQ(ImageProcessing().LiveInstances(), 1);
}

TEST_F(Filters, TheLibraryHearsOfAGeometryOnlyWhenTheSwitchIsOnOrTheGeometryIsEmpty)
{
    CDenoise filter;
    EXPECT_EQ(filter.Configure(kGeometry), 0);
    EXPECT_THAT(TakeCalls(), ElementsAre("IPR_Denoise_NewInstance()"));
    // An empty geometry reaches the library even with the switch off, and its refusal comes back
    // as -3. One zero is enough to make a geometry empty, as the next case shows.
    EXPECT_EQ(filter.Configure({}), -3);
    filter.SetActivation(true);
    EXPECT_EQ(filter.Configure({4, 2, 0}), -3);
    EXPECT_EQ(filter.Configure(kGeometry), 0);
    // The geometry is already in place, so this adds no fourth call to the list below.
    EXPECT_EQ(filter.InitIfNeeded(), 0);
    EXPECT_THAT(TakeCalls(), ElementsAre("IPR_Denoise_Init(*, 0, 0, 0)", "IPR_Denoise_Init(*, 4, 2, 0)",
                                         "IPR_Denoise_Init(*, 4, 2, 8)"));

    filter.SetActivation(false);
    filter.SetActivation(true);
    // Switching off and on again has cost the library its geometry, so the filter has to pass on
    // the one it remembers.
    EXPECT_EQ(filter.InitIfNeeded(), 0);
    EXPECT_THAT(TakeCalls(), ElementsAre("IPR_Denoise_Init(*, 0, 0, 0)", "IPR_Denoise_Init(*, 4, 2, 8)"));
}

TEST_F(Filters, AGeometryThatChangedWhileTheSwitchWasOffReachesTheLibraryBeforeTheNextSector)
{
    CSpatialNoise filter;
    filter.SetEnabled(true);
    EXPECT_EQ(filter.Configure(4, 2), 0);
    filter.SetEnabled(false);
    EXPECT_EQ(filter.Configure(2, 2), 0);
    filter.SetEnabled(true);
    // Drops the calls made so far, so that the Init with the new size can only come from IsReady.
    TakeCalls();
    EXPECT_TRUE(filter.IsReady());
    EXPECT_THAT(TakeCalls(), Contains("IPR_SpatialNoise_Init(*, 2, 2)"));
}

TEST_F(Filters, OnlyUnavailabilitySwitchesACorrectionOffAndOnlyTheDenoiserIsThenDeleted)
{
    CDenoise denoise;
    CFPNDeadPixels deadPixels;
    denoise.SetActivation(true);
    deadPixels.SetEnabled(true);
    // The answer 7 stands for an ordinary failure and -5 for unavailability. The ordinary one goes
    // first, because -5 leaves both filters switched off. Of the two instances only the denoiser's
    // is then deleted, which leaves 1.
    for (const int32_t answer : {7, -5})
    {
        ImageProcessing().Force("IPR_Denoise_Init", answer, 1);
        ImageProcessing().Force("IPR_FPNDeadPixels_Init", answer, 1);
        EXPECT_EQ(denoise.Configure(kGeometry), -3);
        EXPECT_EQ(deadPixels.Init(kGeometry), -3);
        EXPECT_EQ(ImageProcessing().LiveInstances(), answer == 7 ? 2 : 1);
        EXPECT_EQ(denoise.IsActivated(), answer == 7);
        EXPECT_EQ(deadPixels.IsEnabled(), answer == 7);
    }
}

TEST_F(Filters, TheInstanceAfterAReleaseIsInitialisedBeforeItIsUsed)
{
    CFPNDeadPixels filter;
    GraphicsBuffer graphics;
    filter.SetEnabled(true);
    ASSERT_EQ(filter.Init(kGeometry), 0);
    filter.Release();
    // The released filter has no initialised instance, so the sector passes through unchanged.
    // IsReady below creates and initialises a new one, and the same call then takes effect.
    filter.Process(0, sector, true, graphics);
    EXPECT_THAT(sector, Each(100));

    EXPECT_TRUE(filter.IsEnabled());
    ASSERT_TRUE(filter.IsReady());
    filter.Process(0, sector, true, graphics);
    EXPECT_THAT(sector, Each(100 + Simulator::kDeadPixelsStep));
}

TEST_F(Filters, ASectorSmallerThanTheGeometryIsLeftAlone)
{
    CDenoise filter;
    filter.SetActivation(true);
    ASSERT_EQ(filter.Configure(kGeometry), 0);
    // Seven pixels are one short of the 4 by 2 that the geometry asks for.
    filter.Process(Pixels(sector).first(7));
    EXPECT_THAT(sector, Each(100));
}

} // namespace
} // namespace ZRV::SDK
