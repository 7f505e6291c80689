// What the frame path settles before a panorama is processed: its sizes, its ranges, its orientation and its kind.
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using Image = std::vector<uint16_t>;

Image CapturePanorama(const Rig& rig)
{
    const Recorder images(rig, EVT_IMAGE16);
    EXPECT_TRUE(rig.camera.SendTurns());
    return images.Await().Pixels();
}

TEST(Preparation, ADisplaySizeThatCannotWorkBecomesThePanoramas)
{
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n");
    for (const Model model : {Model::Wardline, Model::Demonstrator})
    {
        const Image expected = CapturePanorama(Rig(SmallCamera(model)));
        EXPECT_LT(std::ranges::max(expected), 0xC000) << "Some pixels are marked as lost";
        for (const std::string line : {"display_width;0", "display_width;513", "display_height;-1", "display_count;0"})
        {
            const Rig rig(SmallCamera(model), Rig::Start::Capturing, "image;" + line + ";\n");
            EXPECT_TRUE(CapturePanorama(rig) == expected) << line;
        }
    }
}

TEST(Preparation, SizesThatCannotWorkCostTheFramesAndNothingElse)
{
    for (const std::string line : {"sector_width;0", "sector_height;-32", "width;0", "display_count;-1",
                                   "display_count;513", "display_width;2000000000", "sector_count;70000"})
    {
        const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, kSerialPlacement + "image;" + line + ";\n");
        const Recorder images(rig, EVT_IMAGE16);
        EXPECT_TRUE(rig.camera.SendTurns()) << line;
        EXPECT_EQ(QCX_disconnect(rig), 0);
        EXPECT_EQ(images.Count(), 0U) << line;
    }
}

TEST(Preparation, APanoramaIsTurnedAlikeBeforeAndDuringCapture)
{
    for (const std::string& placement : {kSerialPlacement, kNoCorrection})
    {
        const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, placement);
        Image turned = CapturePanorama(rig);
        std::ranges::reverse(turned);
        QCX_setOrientation(rig, 1);
        EXPECT_TRUE(CapturePanorama(rig) == turned) << placement;

        const Rig hanging(rig.settings, Rig::Start::Capturing, placement + "orientation;acquisition_mode;1;\n");
        EXPECT_TRUE(CapturePanorama(hanging) == turned) << placement;
    }
}

TEST(Preparation, AnEmptyCountRangeKeepsTheOneBefore)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Unconfigured);
    rig.WriteCorrectionFiles(kSerialPlacement);
    rig.camera.Set("VA 125", 0);
    for (const double range : {7200, 0})
    {
        rig.camera.Set("VA 124", range);
        ASSERT_EQ(rig.Configure(), 0);
        ASSERT_EQ(QCX_startCapture(rig), 0);
        ASSERT_TRUE(rig.camera.SendFrames());
    }

    const Recorder images(rig, EVT_STARING16_INFO);
    rig.camera.Set("VA 124", 7200);
    rig.camera.Execute("ST 176 900");
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_NEAR(images.Await().info.bearing, 90, 0.1);
}

TEST(Preparation, APanoramaThatWaitsWhileStaringBeginsStaysAPanorama)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, kSerialPlacement);
    const Recorder images(rig, EVT_IMAGE16_INFO,
                          [&](const Received&) { EXPECT_TRUE(WaitUntil([&] { return QCX_IsStaring(rig) == 1; })); });
    ASSERT_TRUE(rig.camera.SendTurns(2));
    rig.camera.Execute("ST 176 900");
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_EQ(images.Await(1).imageNumber, images.Await(0).imageNumber + 1);
    EXPECT_EQ(images.Await(1).size, 8U * 64 * 32 * 2);
}

} // namespace
} // namespace Testing
