// What the settings of every kind of camera do to its images, and what a setting that cannot be made leaves.
#include "api/kinds/kinds.h"

#include <filesystem>

namespace Testing
{
namespace
{

/// One recorder for each channel of the camera.
std::list<Recorder> RecordEachChannel(const Rig& rig, uint32_t event)
{
    std::list<Recorder> channels;
    for (int32_t channel = 0; channel < ChannelCount(rig.settings); ++channel)
        channels.emplace_back(rig, event, Recorder::Hook(), channel);
    return channels;
}

/// Sends turns one by one, each once every channel has had the image of the one before.
void SendTurnToEach(const Rig& rig, const std::list<Recorder>& channels, int32_t turns = 1)
{
    for (int32_t turn = 0; turn < turns; ++turn)
    {
        std::vector<size_t> counts;
        for (const Recorder& channel : channels)
            counts.push_back(channel.Count());
        ASSERT_TRUE(rig.camera.SendTurns());
        auto count = counts.begin();
        for (const Recorder& channel : channels)
            channel.Await(*count++);
    }
}

/// A pixel that a whole image swaps with the next comes from the image before, so a change shows whole in the second
/// image after it.
constexpr int32_t kTurnsToShowAChange = 2;

/// The last image that a recorder has.
Received Last(const Recorder& images)
{
    return images.Events().back();
}

TEST_P(EveryKind, RefusesAConfigurationFileThatCannotBeReadAndGoesOnCapturing)
{
    const Rig rig(SmallCamera(GetModel()), Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_IMAGE16);
    ASSERT_TRUE(rig.camera.SendTurns());
    images.Await(0);
    const int32_t hardwareType = QCX_getHardwareType(rig);

    std::filesystem::create_directories(TestFolder() / "folder.xml");
    WriteFile("empty.xml", "");
    for (const std::string& path : {std::string("missing.xml"), std::string(), std::string(200000, 'a'),
                                    WindowsPath(TestFolder() / "folder.xml"), std::string("empty.xml")})
    {
        EXPECT_EQ(QCX_loadConfig(rig, path.c_str()), QC_ERR_REFUSED) << path.substr(0, 40);
        EXPECT_EQ(QCX_getHardwareType(rig), hardwareType);
        const size_t before = images.Count();
        ASSERT_TRUE(rig.camera.SendTurns());
        images.Await(before);
    }
}

/// How many pixels of an image differ from those expected; 0 when they all agree, and the larger size when the sizes
/// differ.
size_t CountDiffering(const std::vector<uint16_t>& image, const std::vector<uint16_t>& expected)
{
    if (image.size() != expected.size())
        return std::max(image.size(), expected.size());
    size_t differing = 0;
    for (size_t index = 0; index < image.size(); ++index)
        differing += image[index] != expected[index];
    return differing;
}

TEST_P(EveryKind, TurnsChannel0sImagesBy180DegreesWhenInverted)
{
    const Rig rig(SmallCamera(GetModel()));
    const std::list<Recorder> channels = RecordEachChannel(rig, EVT_IMAGE16);
    SendTurnToEach(rig, channels, kTurnsToShowAChange);
    const std::vector<uint16_t> upright = Last(channels.front()).Pixels();
    const std::vector<uint16_t> other = Last(channels.back()).Pixels();

    QCX_setOrientation(rig, 1);
    ASSERT_EQ(QCX_getOrientation(rig), 1);
    SendTurnToEach(rig, channels, kTurnsToShowAChange);
    EXPECT_EQ(CountDiffering(Last(channels.front()).Pixels(), std::vector(upright.rbegin(), upright.rend())), 0U);
    if (channels.size() > 1)
    {
        EXPECT_EQ(CountDiffering(Last(channels.back()).Pixels(), other), 0U) << "channel 1 keeps its orientation";
    }

    QCX_setOrientation(rig, 0);
    SendTurnToEach(rig, channels, kTurnsToShowAChange);
    EXPECT_EQ(CountDiffering(Last(channels.front()).Pixels(), upright), 0U);
}

/// The value of each pixel after a conversion whose bounds lie one level apart: black up to the lower one.
std::vector<uint8_t> Thresholded(const std::vector<uint16_t>& pixels, uint16_t lower)
{
    std::vector<uint8_t> expected;
    for (const uint16_t pixel : pixels)
        expected.push_back(pixel > lower ? 255 : 0);
    return expected;
}

TEST_P(EveryKind, ConvertsTo8BitsWithinTheBoundsSetOrFound)
{
    if (GetModel() == Model::KorvexSVisible)
        GTEST_SKIP() << "gives no images of 8 bits";
    const Rig rig(SmallCamera(GetModel()), Rig::Start::Capturing, kNoCorrection);
    const std::list<Recorder> images16 = RecordEachChannel(rig, EVT_IMAGE16);
    const std::list<Recorder> images8 = RecordEachChannel(rig, EVT_IMAGE8);
    SendTurnToEach(rig, images8, kTurnsToShowAChange);

    int32_t channel = 0;
    auto image16 = images16.begin();
    for (const Recorder& image8 : images8)
    {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const std::vector<uint16_t> pixels = Last(*image16++).Pixels();
        const auto [lowest, highest] = std::ranges::minmax(pixels);
        ASSERT_LT(lowest + 1, highest);
        // Black up to the middle of the image's range and white above it, whatever the method found.
        const auto middle = static_cast<uint16_t>((lowest + highest) / 2);
        ASSERT_EQ(QCX_manualLUT(rig, middle, middle + 1, channel), QC_OK);
        ImageStatusRecord status{};
        ASSERT_EQ(QCX_getImageStatus(rig, &status, channel), QC_OK);
        EXPECT_EQ(status.lutLower, middle);
        EXPECT_EQ(status.lutUpper, middle + 1);
        SendTurnToEach(rig, images8, kTurnsToShowAChange);
        EXPECT_EQ(Last(image8).bytes, Thresholded(pixels, middle));

        // The automatic bounds are the darkest and the brightest pixel of a small image.
        ASSERT_EQ(QCX_autoLUT(rig, 0, channel), QC_OK);
        SendTurnToEach(rig, images8, kTurnsToShowAChange);
        ASSERT_EQ(QCX_getImageStatus(rig, &status, channel), QC_OK);
        EXPECT_EQ(status.lutLower, lowest);
        EXPECT_EQ(status.lutUpper, highest);
        const std::vector<uint8_t> converted = Last(image8).bytes;
        ASSERT_EQ(converted.size(), pixels.size());
        size_t wrong = 0;
        for (size_t index = 0; index < pixels.size(); ++index)
            wrong += (pixels[index] == lowest && converted[index] != 0) ||
                     (pixels[index] == highest && converted[index] != 255);
        EXPECT_EQ(wrong, 0U) << "of the darkest and brightest pixels";
        ++channel;
    }
}

TEST_P(EveryKind, ReadsBackTheCorrectionModeThatItTookOrRefusesIt)
{
    const Rig rig(SmallCamera(GetModel()));
    const Recorder images(rig, EVT_IMAGE16);
    const bool whole = GetParam().sectors != kTaken;
    for (const int32_t mode : {QC_CORRECTION_NONE, QC_CORRECTION_CAMERA, QC_CORRECTION_GPU_CAMERA, QC_CORRECTION_FILE,
                               QC_CORRECTION_GPU_FILE})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const int32_t before = QCX_GetPanoramicCorrectionMode(rig, 0);
        EXPECT_EQ(QCX_SetPanoramicCorrectionMode(rig, mode, 0), whole ? QC_ERR_UNSUPPORTED : QC_OK);
        EXPECT_EQ(QCX_GetPanoramicCorrectionMode(rig, 0), whole ? before : mode);
        const size_t count = images.Count();
        ASSERT_TRUE(rig.camera.SendTurns());
        // Without correction the sectors lie side by side as they came, as they do when a Korvex S or X corrects
        // them itself; a lens moves them.
        const bool sideBySide = images.Await(count).Pixels() == SideBySide(rig.settings);
        const bool correctsItself =
            mode == QC_CORRECTION_CAMERA && (GetModel() == Model::KorvexS || GetModel() == Model::KorvexX);
        if (!whole)
        {
            EXPECT_EQ(sideBySide, mode == QC_CORRECTION_NONE || correctsItself);
        }
    }
}

/// A processing switch: how to turn it on or off, and what it then says.
struct Switch
{
    const char* name;
    int32_t (*set)(QC_Handle device, bool on, int32_t channel);
    int32_t (*get)(QC_Handle device, int32_t channel);
};

const Switch kSwitches[] = {
    {"denoising",
     [](QC_Handle device, bool on, int32_t channel) { return QCX_Denoise_setActivation(device, on ? 1 : 0, channel); },
     QCX_Denoise_getActivation},
    {"denoising of whole images",
     [](QC_Handle device, bool on, int32_t channel) {
         DenoiseSettings settings{};
         QCX_Denoise_getSettings(device, &settings, channel);
         settings.wholeImage = on ? 1 : 0;
         QCX_Denoise_setSettings(device, &settings, channel);
         return QCX_Denoise_setActivation(device, on ? 1 : 0, channel);
     },
     QCX_Denoise_getActivation},
    {"enhanced preprocessing",
     [](QC_Handle device, bool on, int32_t channel) {
         return QCX_set_EnhPreprocessing(device, on ? 1 : 0, 2.0, channel);
     },
     QCX_get_EnhPreprocessing},
};

/// Each switch, on each channel: on, it says so only where the images change; off, the images are as before.
void ExpectEachSwitchToSayWhetherItChangesTheImages(const Rig& rig)
{
    const std::list<Recorder> channels = RecordEachChannel(rig, EVT_IMAGE16);
    SendTurnToEach(rig, channels, kTurnsToShowAChange);
    for (const Switch& which : kSwitches)
    {
        int32_t channel = 0;
        for (const Recorder& images : channels)
        {
            SCOPED_TRACE(std::string(which.name) + " on channel " + std::to_string(channel));
            const std::vector<uint16_t> before = Last(images).Pixels();
            ASSERT_EQ(which.set(rig, true, channel), QC_OK);
            const int32_t on = which.get(rig, channel);
            SendTurnToEach(rig, channels, kTurnsToShowAChange);
            const size_t changed = CountDiffering(Last(images).Pixels(), before);
            EXPECT_EQ(on, changed != 0 ? 1 : 0) << changed << " pixels changed";

            ASSERT_EQ(which.set(rig, false, channel), QC_OK);
            EXPECT_EQ(which.get(rig, channel), 0);
            SendTurnToEach(rig, channels, kTurnsToShowAChange);
            EXPECT_EQ(CountDiffering(Last(images).Pixels(), before), 0U);
            ++channel;
        }
    }
}

TEST_P(EveryKind, SaysThatAProcessingSwitchIsOnOnlyWhereItChangesTheImages)
{
    ExpectEachSwitchToSayWhetherItChangesTheImages(Rig(SmallCamera(GetModel())));
}

TEST_P(EveryKind, SaysThatAProcessingSwitchIsOnOnlyWhereItChangesTheImagesPlacedByTheProcessor)
{
    if (GetParam().sectors != kTaken)
        GTEST_SKIP() << "whole images are not placed";
    ExpectEachSwitchToSayWhetherItChangesTheImages(
        Rig(SmallCamera(GetModel()), Rig::Start::Capturing, kSerialPlacement));
}

} // namespace
} // namespace Testing
