/*
 * Switches the correction mode of simulated cameras, mostly during a capture, and judges it by the
 * commands sent, the corrections counted on the graphics processor and the images that follow.
 * Modes 1 and 2 are those that can read the lens from the camera, 2 and 4 work on the graphics
 * processor, and 0 leaves the pixels as they came.
 */
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using testing::Contains;

TEST(CorrectionMode, EachCanBeChosenDuringCaptureAndImagesGoOn)
{
    for (const Model model : {Model::KorvexS, Model::KorvexM, Model::KorvexU, Model::KorvexUInfrared})
    {
        const Rig rig(SmallCamera(model));
        const Recorder images(rig, EVT_IMAGE16);
        const bool correctsItself = model == Model::KorvexS;
        for (const int32_t mode : {0, 1, 2, 3, 4})
        {
            SCOPED_TRACE(*rig.settings.name + " in mode " + std::to_string(mode));
            rig.camera.TakeExchanges();
            ASSERT_EQ(QCX_SetPanoramicCorrectionMode(rig, mode, 0), QC_OK);
            const std::vector<std::string> commands = rig.camera.TakeCommands();
            // A camera that corrects itself is sent 3 for this one mode and 1 for the others. The
            // library then needs no lens from it.
            const bool cameraCorrects = correctsItself && mode == QC_CORRECTION_CAMERA;
            const bool readsLens = (mode == 1 || mode == 2) && !cameraCorrects && model != Model::KorvexUInfrared;
            // Times takes the bool as 0 or 1, so the command must come exactly once or not at all.
            EXPECT_THAT(commands, Contains("VA ? 177\r\n").Times(readsLens));
            EXPECT_THAT(commands, Contains("VA ? 179\r\n").Times(readsLens && correctsItself));
            EXPECT_THAT(commands, Contains(cameraCorrects ? "VA 159 3\r\n" : "VA 159 1\r\n").Times(correctsItself));
            EXPECT_EQ(QCX_GetPanoramicCorrectionMode(rig, 0), mode);

            // The counter runs on through the modes, so the difference is compared: one correction
            // for each of 8 sectors.
            const int64_t gpuSectors = Simulator::Gpu().Count("GPU_Correction_Apply");
            ASSERT_TRUE(rig.camera.SendTurns());
            const std::vector<uint16_t> pixels = images.Await(mode).Pixels();
            ASSERT_EQ(pixels.size(), 8U * 64 * 32);
            // The last pixel of the last sector keeps its raw value just when the library has not
            // corrected the image.
            EXPECT_EQ(pixels.back() == rig.settings.PatternPixel(63, 31, 7), mode == 0 || cameraCorrects);
            if (model != Model::KorvexU) // Its other channel stays on the graphics processor.
            {
                EXPECT_EQ(Simulator::Gpu().Count("GPU_Correction_Apply") - gpuSectors, mode == 2 || mode == 4 ? 8 : 0);
            }
        }
    }
}

TEST(CorrectionMode, BelongsToOneChannelAndAnUnknownOneIsTheCamerasLensOnTheGpu)
{
    const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Configured, kSerialPlacement);
    const Recorder images(rig, EVT_IMAGE16, {}, 1);
    // 77 is no mode and falls back to one that reads the lens, for channel 1 with 181 and not 177.
    // Channel 0 keeps its own mode.
    ASSERT_EQ(QCX_SetPanoramicCorrectionMode(rig, 77, 1), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), Contains("VA ? 181\r\n"));
    EXPECT_EQ(QCX_GetPanoramicCorrectionMode(rig, 0), QC_CORRECTION_FILE);
    EXPECT_EQ(QCX_GetPanoramicCorrectionMode(rig, 1), QC_CORRECTION_GPU_CAMERA);
    ASSERT_TRUE(rig.camera.SendTurns());
    images.Await();
}

TEST(CorrectionMode, SizesTheBuffersForTheReloadedRecord)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, kSerialPlacement);
    const Recorder images(rig, EVT_IMAGE16_INFO);
    ASSERT_TRUE(rig.camera.SendTurns());
    rig.WriteCorrectionFiles(
        "image;width;800;\nimage;height;50;\nimage;display_width;800;\nimage;display_height;50;\n");
    // Setting the mode reads the rewritten file. The next image takes 2 * 800 * 50 = 80000 bytes,
    // which the buffers must be able to hold while the capture goes on.
    ASSERT_EQ(QCX_SetPanoramicCorrectionMode(rig, QC_CORRECTION_FILE, 0), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(int32_t{images.Await(1).info.width}, 800);
    EXPECT_EQ(images.Await(1).size, sizeof(uint16_t) * 800 * 50);
}

TEST(CorrectionMode, IsRefusedForACameraOfWholeImages)
{
    for (const auto& [model, answer] :
         {std::pair{Model::Scanning, QC_ERR_UNSUPPORTED}, std::pair{Model::KorvexSVisible, QC_ERR_FAILED}})
    {
        const Rig rig(SmallCamera(model));
        const Recorder images(rig, EVT_IMAGE16);
        ASSERT_TRUE(rig.camera.SendTurns(2));
        for (const int32_t mode : {0, 1, 2, 3, 4})
        {
            EXPECT_EQ(QCX_SetPanoramicCorrectionMode(rig, mode, 0), QC_ERR_UNSUPPORTED);
            EXPECT_EQ(QCX_GetPanoramicCorrectionMode(rig, 0), answer);
        }
        ASSERT_TRUE(rig.camera.SendTurns(2));
        // Images come in pairs here, so 1 and 3 are each the second of their pair.
        EXPECT_TRUE(images.Await(3).bytes == images.Await(1).bytes);
    }
}

TEST(CorrectionMode, IsUnknownWhenTheCameraHasNoChoiceOrDoesNotSay)
{
    const std::pair<Model, int32_t> cases[] = {{Model::Scanning, QC_ERR_UNSUPPORTED},
                                               {Model::KorvexSVisible, QC_ERR_FAILED}};
    for (const auto& [model, expected] : cases)
        EXPECT_EQ(QCX_GetPanoramicCorrectionMode(Rig(SmallCamera(model), Rig::Start::Configured), 0), expected);

    const Rig rig(SmallCamera(Model::KorvexX), Rig::Start::Configured, kNoCorrection);
    rig.camera.FailExchange("VA ? 159");
    EXPECT_EQ(QCX_GetPanoramicCorrectionMode(rig, 0), QC_ERR_NOT_OBTAINED);
    // The camera answers this time, but 2 is neither the 1 nor the 3 that the library sets, so the
    // mode remains unknown.
    rig.camera.Set("VA 159", 2);
    EXPECT_EQ(QCX_GetPanoramicCorrectionMode(rig, 0), QC_ERR_NOT_OBTAINED);
}

} // namespace
} // namespace Testing
