#include "api/support/rig.h"

namespace Testing
{
namespace
{

TEST(CameraTypes, EverySectorCameraDeliversItsSectorsSideBySide)
{
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n");
    for (const Model model : {Model::Wardline, Model::Demonstrator, Model::KorvexUInfrared, Model::KorvexUVisible,
                              Model::KorvexS, Model::KorvexX, Model::KorvexM, Model::KorvexU})
    {
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, kNoCorrection);
        SCOPED_TRACE(*rig.settings.name);
        const Recorder images(rig, EVT_IMAGE16_INFO);
        ASSERT_TRUE(rig.camera.SendTurns());

        const Received image = images.Await();
        EXPECT_EQ(image.info.width, 8 * 64);
        EXPECT_EQ(image.info.height, 32);
        std::vector<uint16_t> expected;
        for (int32_t row = 0; row < 32; ++row)
            for (int32_t column = 0; column < 8 * 64; ++column)
                expected.push_back(rig.settings.PatternPixel(column % 64, row, column / 64));
        EXPECT_TRUE(image.Pixels() == expected);
    }
}

} // namespace
} // namespace Testing
