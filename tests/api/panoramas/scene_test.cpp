#include "api/support/pattern.h"

namespace Testing
{
namespace
{

/// A tilted camera with a crooked lens, so that every term of the lens model matters.
CameraSettings SceneCamera(Model model)
{
    CameraSettings settings = SettingsOf(model);
    settings.verticalField = 18;
    settings = Resized(settings, 128, 96, 12);
    settings.showScene = true;
    settings.tilt = -3;
    for (Simulator::Channel& channel : settings.channels)
    {
        channel.lens.r = 0.2;
        channel.lens.s = -0.4;
        channel.lens.axis += 1.5;
        channel.lens.x = 3;
        channel.lens.y = -2;
    }
    return settings;
}

/// The mean distance of a panorama from the ideal one, in per cent of the scene's contrast.
double MeasureError(const Rig& rig, int32_t channel = 0)
{
    const Recorder images(rig, EVT_IMAGE16 | EVTF_INFO_CALL, {}, channel);
    EXPECT_TRUE(rig.camera.SendTurns());
    const Received image = images.Await();
    const Pixels pixels = image.Pixels();
    const Pixels ideal = rig.camera.IdealPanorama(image.info.width, image.info.height, channel);

    double sum = 0;
    for (size_t index = 0; index < ideal.size(); ++index)
        sum += std::abs(pixels.at(index) - ideal[index]);
    return 100 * sum / static_cast<double>(ideal.size()) / (1 << (rig.settings.channels[channel].bits - 1));
}

/// Taking the nearest pixel of so coarse a sensor costs less than this, and a lens that is one pixel off more.
constexpr double kTolerance = 2.1;

TEST(Scene, IsRemappedWithTheLensOfTheFile)
{
    OfferEveryHardwareType();
    for (const Model model : {Model::Wardline, Model::Demonstrator, Model::KorvexUInfrared, Model::KorvexUVisible,
                              Model::KorvexS, Model::KorvexX, Model::KorvexM})
    {
        const Rig rig(SceneCamera(model), Rig::Start::Capturing, kSerialPlacement);
        EXPECT_LT(MeasureError(rig), kTolerance) << *rig.settings.name;
    }
}

TEST(Scene, IsRemappedWithTheLensOfTheCamera)
{
    // The file knows the sizes only.
    const std::string wrongLens = "orientation;tilt;0;\ndistortion;r;0;\ndistortion;s;0;\ndistortion;t;100;\n"
                                  "offset;axis;0;\noffset;x;0;\noffset;y;0;\n";
    for (const char* const method : {"correction;method;-2;\n", "correction;method;-9;\n"})
    {
        for (const auto& [model, channel] :
             {std::pair{Model::KorvexS, 0}, {Model::KorvexM, 0}, {Model::KorvexU, 0}, {Model::KorvexU, 1}})
        {
            const Rig rig(SceneCamera(model), Rig::Start::Capturing, wrongLens + method);
            EXPECT_LT(MeasureError(rig, channel), kTolerance) << method << *rig.settings.name << channel;
        }
    }
}

TEST(Scene, IsRemappedAtFullSizeWithTheBuiltInLens)
{
    OfferEveryHardwareType();
    CameraSettings settings = SettingsOf(Model::Wardline);
    settings.showScene = true;
    const Rig rig(settings, Rig::Start::Unconfigured);
    ASSERT_EQ(rig.Configure(), QC_OK);
    ASSERT_EQ(QCX_startCapture(rig), QC_OK);
    EXPECT_LT(MeasureError(rig), kTolerance / 2);
}

TEST(Scene, IsLeftAloneWhenTheCameraCorrectsIt)
{
    const Rig rig(SceneCamera(Model::KorvexS), Rig::Start::Unconfigured);
    rig.camera.Set("VA 159", 1); // As an earlier application left it.
    rig.WriteCorrectionFiles(kNoCorrection);
    ASSERT_EQ(rig.Configure(), QC_OK);
    ASSERT_EQ(QCX_startCapture(rig), QC_OK);
    EXPECT_LT(MeasureError(rig), kTolerance);
}

TEST(Scene, ShowsEachMistakeInTheLens)
{
    for (const char* const mistake :
         {"offset;x;2;\n", "offset;x;4;\n", "offset;y;-1;\n", "offset;y;-3;\n", "offset;axis;-90;\n",
          "orientation;tilt;3;\n", "distortion;s;0.4;\n", "image;compensationType;1;\n"})
    {
        const Rig rig(SceneCamera(Model::KorvexM), Rig::Start::Capturing, kSerialPlacement + mistake);
        EXPECT_GT(MeasureError(rig), kTolerance) << mistake;
    }
}

} // namespace
} // namespace Testing
