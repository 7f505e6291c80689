// Each of these takes as long as the detector needs to follow the shutter.
#include "api/support/uneven_rows.h"

namespace Testing
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// Each position is commanded twice, and the shutter has to be closed before it is opened.
const auto kShutterClosedAndOpened = ElementsAre("SHUT 1\r", "SHUT 1\r", "SHUT 0\r", "SHUT 0\r");

TEST(SoftwareCorrection, EvensOutTheRowsAndNeverShowsTheShutter)
{
    const Rig rig(UnevenCamera());
    EXPECT_EQ(DeliverLevels(rig), kUnevenLevels);
    const Recorder images(rig, EVT_IMAGE16);

    EXPECT_EQ(CorrectWhileRunning(rig), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), kShutterClosedAndOpened);
    EXPECT_EQ(DeliverLevels(rig), kEvenLevels);
    // These include the images that arrived during the correction. The shutter is brighter than
    // the scene, so a first pixel at its level would give it away.
    for (const Received& image : images.Events())
        EXPECT_LT(image.Pixels().front(), rig.settings.ShutterPixel(0));
}

TEST(SoftwareCorrection, TheSmartOneAppliesTheGainCurveAndLeavesAPauseInPlace)
{
    const Rig rig(UnevenCamera());
    ASSERT_EQ(QCX_pauseCapture(rig), QC_OK);
    EXPECT_EQ(CorrectWhileRunning(rig, QCX_computeSmartNUC), QC_OK);
    // The correction ran on frames taken during the pause, but the application must still get no
    // image until it resumes.
    EXPECT_THAT(DeliverImage(rig), IsEmpty());

    ASSERT_EQ(QCX_resumeCapture(rig), QC_OK);
    const std::vector<uint16_t> pixels = DeliverImage(rig);
    ASSERT_EQ(pixels.size(), 64U * 32);
    // The shutter's 4096 comes out as 4146, and the scene lies 3096 below it.
    for (const auto& [row, gain] : {std::pair{0, 1.1507}, {10, 1.121034}, {31, 1.065708}})
        EXPECT_NEAR(pixels[row * 64], 4146 - 3096 * gain, 1) << row;
}

TEST(SoftwareCorrection, AShutterThatFailsIsReportedAndOpenedAgain)
{
    const Rig rig(UnevenCamera());
    rig.camera.FailExchange("SHUT 1", 1, 1);
    EXPECT_EQ(CorrectWhileRunning(rig), QC_ERR_SERIAL);
    // The failure must not leave the shutter closed, and the uneven levels below show that no
    // table was put to use.
    EXPECT_EQ(rig.camera.Get("SHUT"), 0);
    EXPECT_EQ(DeliverLevels(rig), kUnevenLevels);
}

TEST(SoftwareCorrection, BuildsNoTableFromAnImageTakenBeforeTheShutterClosed)
{
    const Rig rig(UnevenCamera());
    EXPECT_EQ(DeliverLevels(rig), kUnevenLevels);
    // No frames are sent while this runs, so the only image is the one from before the shutter
    // closed. A table built from it would flatten the scene itself, so the call fails and the rows
    // stay as they were.
    EXPECT_EQ(QCX_computeNUC(rig, 0), QC_ERR_FAILED);
    EXPECT_THAT(rig.camera.TakeCommands(), kShutterClosedAndOpened);
    EXPECT_EQ(DeliverLevels(rig), kUnevenLevels);
}

TEST(SoftwareCorrection, AChannelThatTheCameraLacksIsRefusedAtOnce)
{
    const Rig rig(SmallCamera(Model::KorvexM));
    // Channel 1 is a valid number that this camera does not have, which is a failure; 2 is out of
    // range for any camera and a bad argument. In both cases the shutter must not move.
    EXPECT_EQ(QCX_computeSmartNUC(rig, 1), QC_ERR_FAILED);
    EXPECT_EQ(QCX_computeSmartNUC(rig, 2), QC_ERR_ARGUMENT);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

} // namespace
} // namespace Testing
