/*
 * Makes a simulated camera stare at one direction, moves it and lets it turn again, checking the
 * commands sent and the images delivered. A staring call only asks: the library counts as staring
 * once a frame from the standing camera arrives, and as turning again once a turning frame does.
 * Tests therefore send frames between calls, and much of what they check depends on whether a
 * frame came first. The tilt at which staring began is kept as the origin for offsets, for pixel
 * targets and for the tilt restored at the end.
 */
#include "api/support/rig.h"

#include <cmath>
#include <future>

namespace Testing
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

/// A turn is 512 columns; the 32 rows span 4 degrees.
CameraSettings StaringCamera()
{
    CameraSettings settings = SmallCamera(Model::KorvexS);
    // A row is thus 4 / 32 = 0.125 degrees and a column 360 / 512 = 0.703125, so 64 columns are 45
    // degrees. The expected numbers below follow from this.
    settings.verticalField = 4;
    return settings;
}

class Staring : public testing::Test
{
protected:
    // The type of the function pointer picks the overload, so whole numbers passed for a function
    // in degrees still become doubles.
    int32_t Call(int32_t (*function)(QC_Handle, const double*), double first, double second) const
    {
        // The temporary array lives until the call returns, which is as long as the pointer may be
        // used.
        return function(rig, std::array{first, second}.data());
    }

    int32_t Call(int32_t (*function)(QC_Handle, const int32_t*), int32_t first, int32_t second) const
    {
        return function(rig, std::array{first, second}.data());
    }

    /// Also forgets the commands so far.
    Received NextImage() const
    {
        // Counted before the frame is sent, so that the wait is for the image of this frame and
        // not for an earlier one.
        const size_t index = images.Count();
        // Not ASSERT_TRUE, which cannot be used in a function that returns a value.
        EXPECT_TRUE(rig.camera.SendFrames());
        rig.camera.TakeCommands();
        return images.Await(index);
    }

    // Gives the target and sends the frame that makes it take effect. The commands are gone
    // afterwards, so a test sees only those of its later calls.
    Received BeginAt(double bearing, double tilt) const
    {
        EXPECT_EQ(Call(QCX_StareAt, bearing, tilt), QC_OK);
        return NextImage();
    }

    // Must stay before the recorder, which is built on it and has to be destroyed first.
    const Rig rig{StaringCamera(), Rig::Start::Capturing, kNoCorrection};
    const Recorder images{rig, EVT_STARING16_INFO};
};

TEST_F(Staring, DeliversOneSectorWithItsDirection)
{
    const Recorder images8(rig, EVT_STARING8_INFO);
    const Recorder panoramas(rig, EVT_IMAGE16);
    EXPECT_EQ(QCX_IsStaring(rig), 0);
    BeginAt(90, 1);
    EXPECT_EQ(QCX_IsStaring(rig), 1);
    EXPECT_EQ(images8.Await().size, 64U * 32);

    const Received image = BeginAt(-15, 2.0625);
    const ImageInfo info = image.info;
    // The braces copy each field: EXPECT_EQ takes references, which cannot bind to the fields of a
    // packed record.
    EXPECT_EQ(int{info.width}, 64);
    EXPECT_EQ(int{info.height}, 32);
    EXPECT_EQ(int{info.sectorCount}, 8);
    EXPECT_FLOAT_EQ(info.bearing, 345);
    EXPECT_NEAR(info.elevation, 2.0625, 1e-3);
    // 345 / 360 * 512 is 490.67, cut to 490.
    EXPECT_EQ(int{info.bearingPixel}, 490);
    EXPECT_EQ(int{info.elevationPixel}, 16);
    EXPECT_EQ(int{info.targetReached}, 1);
    // Measured from the tilt of 1 at which staring began: 2.0625 - 1 = 1.0625 degrees, or 8.5
    // rows, cut to 8.
    EXPECT_NEAR(info.elevationOffset, 1.0625, 1e-3);
    EXPECT_EQ(int{info.elevationOffsetPixel}, 8);
    // A sector is 45 degrees wide, so it reaches 22.5 to either side of 345; the end, 367.5, wraps
    // round to 7.5.
    EXPECT_FLOAT_EQ(info.azimuthStart, 322.5);
    EXPECT_FLOAT_EQ(info.azimuthEnd, 7.5);
    EXPECT_NEAR(info.elevationStart, 0.0625, 1e-3);
    EXPECT_NEAR(info.elevationEnd, 4.0625, 1e-3);

    const std::vector<uint16_t> pixels = image.Pixels();
    ASSERT_EQ(pixels.size(), 64U * 32);
    for (int32_t at = 0; at < 64 * 32; ++at)
        ASSERT_EQ(pixels[at], rig.settings.PatternPixel(at % 64, at / 64)) << at;
    EXPECT_EQ(panoramas.Count(), 0U);
}

TEST_F(Staring, ACommandThatFailsShowsOnlyAsATargetNotReached)
{
    BeginAt(200, 0);
    // The call itself still returns QC_OK, as BeginAt checks. Staring at 200 first makes sure that
    // the camera is not already at 10.
    rig.camera.FailExchange("ST 192");
    EXPECT_EQ(int{BeginAt(10, 0).info.targetReached}, 0);
    EXPECT_EQ(int{BeginAt(10, 0).info.targetReached}, 1);
}

TEST_F(Staring, MovesByDegreesAndByPixels)
{
    BeginAt(350, 1);
    // 350 + 20.5 wraps round to 10.5 degrees, and the tilt goes from 1 to 0.5; both are sent in
    // ten-thousandths.
    EXPECT_EQ(Call(QCX_MoveStaring, 20.5, -0.5), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 192 105000\r", "ST 162 5000\r"));
    NextImage();
    // 64 columns back from 10.5 is -34.5, sent as 325.5 degrees; 16 rows up from 0.5 is 2.5.
    EXPECT_EQ(Call(QCX_MoveStaringPxl, -64, 16), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 192 3255000\r", "ST 162 25000\r"));
    NextImage();
    // Column 128 is 90 degrees, and 16 rows below the first tilt of 1 is -1, wherever the moves
    // have led since.
    EXPECT_EQ(Call(QCX_StareAtPxl, 128, -16), QC_OK); // From the tilt at which staring began.
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 192 900000\r", "ST 162 -10000\r"));
    // A speed keeps its sign and is not wrapped: -8 columns are -5.625 degrees and 2 rows are
    // 0.25.
    EXPECT_EQ(Call(QCX_MoveStaringSpeed, -8, 2), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 239 -56250 2500\r"));
}

TEST_F(Staring, BeforeItBeginsOnlyABearingCanBeGivenInPixels)
{
    EXPECT_EQ(Call(QCX_MoveStaring, 1, 1), QC_ERR_UNSUPPORTED);
    EXPECT_EQ(Call(QCX_MoveStaringPxl, 1, 1), QC_ERR_UNSUPPORTED);
    // Unlike the two moves, a speed and a stop are accepted here, yet neither sends anything.
    EXPECT_EQ(Call(QCX_MoveStaringSpeed, 1, 1), QC_OK);
    EXPECT_EQ(QCX_StopStaring(rig, 1), QC_OK);
    EXPECT_EQ(Call(QCX_StareAtPxl, -128, 10), QC_OK);
    // Column -128 is -90 degrees, sent as 270 in tenths. The 10 rows produce no command, as there
    // is no tilt to count them from.
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 176 2700\r"));
}

TEST_F(Staring, WhatIsNoFiniteNumberIsRefused)
{
    BeginAt(0, 0);
    for (const auto function : {QCX_StareAt, QCX_MoveStaring, QCX_MoveStaringSpeed})
        for (const double bad : {NAN, INFINITY, -INFINITY})
        {
            EXPECT_EQ(Call(function, bad, 0), QC_ERR_NOT_A_NUMBER);
            EXPECT_EQ(Call(function, 0, bad), QC_ERR_NOT_A_NUMBER);
        }
    // Finite but far too large, so it is not refused as no number; the call returns QC_OK and
    // still sends nothing.
    EXPECT_EQ(Call(QCX_MoveStaringSpeed, 1e300, 0), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

TEST_F(Staring, EndsWithTheFirstTurningFrameAndMayRestoreTheTilt)
{
    const Recorder panoramas(rig, EVT_IMAGE16);
    for (const uint8_t restoreTilt : {0, 1})
    {
        BeginAt(90, 1);
        // A second target, so that the tilt where staring began, 1, differs from the last one, 2.
        // Only the first is restored.
        BeginAt(90, 2);
        EXPECT_EQ(QCX_StopStaring(rig, restoreTilt), QC_OK);
        EXPECT_EQ(rig.camera.TakeCommands().front(), "ST 167 1\r");
        EXPECT_EQ(rig.camera.Get("ST 162"), restoreTilt != 0 ? 10000 : 20000);
        // The command to turn has been sent, but no turning frame has come yet.
        EXPECT_EQ(QCX_IsStaring(rig), 1);

        ASSERT_TRUE(rig.camera.SendTurns());
        EXPECT_EQ(QCX_IsStaring(rig), 0);
        // Each pass adds one panorama, so restoreTilt is also the index of the one to wait for.
        EXPECT_EQ(panoramas.Await(restoreTilt).size, 512U * 32 * 2);
    }
}

TEST(StaringAskedFor, IsStoppedBeforeTheCameraSaysThatItStares)
{
    // The request is withdrawn both before the capture starts and while it runs; the whole
    // panorama at the end shows that no staring is left over.
    for (const Rig::Start start : {Rig::Start::Configured, Rig::Start::Capturing})
    {
        const Rig rig(StaringCamera(), start, kNoCorrection);
        const Recorder panoramas(rig, EVT_IMAGE16);
        EXPECT_EQ(QCX_StareAt(rig, std::array{90.0, 1.0}.data()), QC_OK);
        rig.camera.TakeCommands();
        EXPECT_EQ(QCX_StopStaring(rig, 1), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 167 1\r")); // There is no tilt to go back to yet.

        if (start == Rig::Start::Configured)
        {
            ASSERT_EQ(QCX_startCapture(rig), QC_OK);
        }
        ASSERT_TRUE(rig.camera.SendTurns());
        EXPECT_EQ(QCX_IsStaring(rig), 0);
        EXPECT_EQ(panoramas.Await().size, 512U * 32 * 2);
    }
}

TEST(StaringBegun, WhileAPanoramaIsProcessedCostsOnlyTheFramesThatFindNoBuffer)
{
    for (const Model model : {Model::KorvexS, Model::KorvexX, Model::KorvexM, Model::KorvexU})
    {
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, kNoCorrection);
        SCOPED_TRACE(*rig.settings.name);
        // These three are declared before the recorder whose callback refers to them, so that they
        // outlive it.
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> holding = false;
        const Recorder panoramas(rig, EVT_IMAGE16, [&](const Received&) {
            holding = true;
            // Bounded, so that a test that fails before the release does not hang.
            released.wait_for(kPatience);
        });
        const Recorder staring(rig, EVT_STARING16_INFO);
        const Recorder errors(rig, EVT_ERROR);
        const Recorder sectors(rig, EVT_RAW_SECTOR);
        ASSERT_TRUE(rig.camera.SendTurns());
        ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));

        // The panorama's callback holds up the images behind it, but not its buffer, which is back once the callback
        // has it: the first two staring images wait in the two buffers, and only the third finds none.
        ASSERT_EQ(QCX_StareAt(rig, std::array{90.0, 1.0}.data()), QC_OK);
        ASSERT_TRUE(rig.camera.SendFrames(3));
        EXPECT_TRUE(WaitUntil([&] { return errors.Count() > 0; }));
        release.set_value();
        // Once an image has reached its callback, its buffer is free again.
        for (size_t image = 0; image < 2; ++image)
        {
            staring.Await(image);
            ASSERT_TRUE(rig.camera.SendFrames());
        }
        // The fourth image: two that waited in the buffers and two sent after the release.
        staring.Await(3);
        EXPECT_EQ(errors.Events().back().size, EVT_ERROR_NO_BUFFER);
        EXPECT_EQ(errors.Events().back().Value(), 1);
        // A raw sector is reported for the dropped frame too: 8 of the panorama, 3 sent while it
        // was held up and 2 after.
        EXPECT_EQ(sectors.Count(), 8U + 3 + 2);
        ASSERT_EQ(QCX_StopStaring(rig, 0), QC_OK);
    }
}

/// Every kind that stares and tilts: a Korvex M has no tilt. The frames of a Korvex U alone do not say its tilt.
TEST(StaringAndTilting, MovesFromTheTiltAndRestoresTheOneAtWhichStaringBegan)
{
    for (const Model model : {Model::KorvexS, Model::KorvexX, Model::KorvexU})
    {
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, kNoCorrection);
        SCOPED_TRACE(*rig.settings.name);
        const Recorder images(rig, EVT_STARING16_INFO);
        ASSERT_EQ(QCX_StareAt(rig, std::array{90.0, 5.0}.data()), QC_OK);
        ASSERT_TRUE(rig.camera.SendFrames());
        EXPECT_NEAR(images.Await().info.elevation, 5, 0.01);

        ASSERT_EQ(QCX_MoveStaring(rig, std::array{0.0, 3.0}.data()), QC_OK);
        ASSERT_TRUE(rig.camera.SendFrames());
        const ImageInfo info = images.Await(1).info;
        EXPECT_NEAR(info.elevation, 8, 0.01);
        EXPECT_NEAR(info.elevationOffset, 3, 0.01);
        EXPECT_NEAR(info.elevationStart, 8 - rig.settings.verticalField / 2, 0.01);

        EXPECT_EQ(QCX_StopStaring(rig, 1), QC_OK);
        // Back to 5, where staring began, and not to 8, where it last stood.
        EXPECT_TRUE(WaitUntil([&] { return std::abs(QCX_getTiltEx(rig) - 5) <= 0.25; }));
    }
}

TEST(StaringKorvexU, ForgetsItsTiltOnceItMovesAtASpeedOfRows)
{
    const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_STARING16_INFO);
    ASSERT_EQ(QCX_StareAt(rig, std::array{90.0, 5.0}.data()), QC_OK);
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_NEAR(images.Await().info.elevation, 5, 0.01);

    ASSERT_EQ(QCX_MoveStaringSpeed(rig, std::array{0.0, 2.0}.data()), QC_OK);
    ASSERT_TRUE(rig.camera.SendFrames());
    // A speed names no tilt to arrive at and these frames do not carry one, so the 5 from before
    // no longer holds.
    EXPECT_TRUE(std::isnan(images.Await(1).info.elevation));
}

TEST(StaringKorvexU, KnowsNoElevationUntilItsTiltIsSetOrRead)
{
    CameraSettings settings = SmallCamera(Model::KorvexU);
    // The camera stands at 2 degrees, but the library has neither set nor read that tilt.
    settings.tilt = 2;
    const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_STARING16_INFO);
    ASSERT_EQ(QCX_StareAtPxl(rig, std::array{128, 0}.data()), QC_OK);
    ASSERT_TRUE(rig.camera.SendFrames());
    const ImageInfo unknown = images.Await().info;
    EXPECT_FLOAT_EQ(unknown.bearing, 90);
    for (const float elevation :
         {unknown.elevation, unknown.elevationOffset, unknown.elevationStart, unknown.elevationEnd})
        EXPECT_TRUE(std::isnan(elevation)) << elevation;
    // A whole number cannot hold NaN, so -1 marks the unknown row.
    EXPECT_EQ(int{unknown.elevationPixel}, -1);

    // From the tilt that the camera gives when asked.
    ASSERT_EQ(QCX_MoveStaring(rig, std::array{0.0, 1.0}.data()), QC_OK);
    // A relative move needs a starting tilt, so it is read from the camera: 2 + 1 = 3. The offset
    // below stays unknown, since this reading comes after staring began.
    EXPECT_NEAR(QCX_getTiltEx(rig), 3, 0.25);
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_NEAR(images.Await(1).info.elevation, 3, 0.25);
    EXPECT_TRUE(std::isnan(images.Await(1).info.elevationOffset));

    // Where staring began is not known, so there is no tilt to go back to.
    rig.camera.TakeCommands();
    EXPECT_EQ(QCX_StopStaring(rig, 1), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 167 1\r"));
}

TEST(StaringWithoutGeometry, PixelsMeanNothingYet)
{
    const Rig rig(StaringCamera(), Rig::Start::Unconfigured);
    // Turning pixels into degrees needs the size and field of the image, which an unconfigured rig
    // does not have yet.
    EXPECT_EQ(QCX_StareAtPxl(rig, std::array{1, 1}.data()), QC_ERR_UNAVAILABLE);
}

} // namespace
} // namespace Testing
