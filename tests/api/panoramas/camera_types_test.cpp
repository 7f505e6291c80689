/*
 * Runs simulated cameras of the different models from set-up to the delivered image and compares
 * the result with pixels computed from the same settings. A Rig joins one simulated camera to one
 * SDK instance, and Recorders are attached before frames are sent, so that index 0 is the first
 * event the test causes. The tests start with what the models have in common, go on to the
 * full-size geometry, and end with the model that carries two channels in one frame, where sizes,
 * bit depths, footer fields and errors have to stay separate.
 */
#include "api/support/pattern.h"

namespace Testing
{
namespace
{

// The parameter is a Model as a number. The range below stops before Model::Count, so a model
// added ahead of Count is tested without a change here.
class EveryCamera : public testing::TestWithParam<int>
{
};

TEST_P(EveryCamera, IsSetUpFromDiscoveryAndDeliversWhatItSees)
{
    OfferEveryHardwareType();
    Simulator::Link().WithdrawAll();
    const auto model = static_cast<Model>(GetParam());
    const Rig rig(SmallCamera(model), Rig::Start::Unconfigured);
    rig.WriteCorrectionFiles(kNoCorrection);
    ASSERT_EQ(ConfigureFromDiscovery(rig, rig.settings.serialNumber), QC_OK);
    // The recorders precede the start of the capture, so Await(1) below means the second image of
    // this capture.
    const Recorder images(rig, EVT_IMAGE16_INFO);
    const Recorder previews(rig, EVT_IMAGE8);
    const Recorder errors(rig, EVT_ERROR);
    ASSERT_EQ(QCX_startCapture(rig), QC_OK);

    // A scanning camera's odd rows are whole only from the second image on.
    ASSERT_TRUE(rig.camera.SendTurns(2));
    const Received image = images.Await(1);
    // Small cameras have sectors of 64 x 32 pixels: eight of them give 512 x 32, a single one 64 x
    // 32.
    EXPECT_EQ(int32_t{image.info.width}, 64 * rig.settings.sectorCount);
    EXPECT_EQ(int32_t{image.info.height}, 32);
    EXPECT_EQ(image.Pixels(), SideBySide(rig.settings));
    if (model != Model::KorvexSVisible)
    {
        // A preview has one byte per pixel and the image two, so 512 x 32 pixels take 16384 and
        // 32768 bytes.
        EXPECT_EQ(previews.Await(1).size, image.size / 2);
    }
    EXPECT_EQ(errors.Count(), 0U);
}

// The camera's name becomes part of the test's name, so it must be set, differ between models and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CameraTypes, EveryCamera, testing::Range(0, static_cast<int>(Model::Count)),
                         [](const auto& info) { return *SettingsOf(static_cast<Model>(info.param)).name; });

TEST(CameraTypes, FullSizeCamerasGetTheGeometryOfTheirModel)
{
    const struct
    {
        Model model;
        // The image width is not always sectors times sector width: Wardline has 12 x 640 = 7680
        // pixels of sectors but an image of 4992.
        uint32_t width, height, sectors, sectorWidth, sectorHeight;
        // For KorvexS the ratio is 46080 * 4.95 / 640 / 360 = 0.99. KorvexUVisible comes to about
        // 1.0003, which the tolerance of 1e-4 still tells from 1.
        double field, pixelRatio;
    } cases[] = {
        {Model::Scanning, 10296, 288, 1, 10296, 288, 20.137, 2},
        {Model::Wardline, 4992, 565, 12, 640, 480, 0.71 / Simulator::kDegree, 1},
        {Model::Demonstrator, 41940, 576, 90, 640, 512, 4.95, 1},
        {Model::KorvexUInfrared, 10240, 512, 16, 640, 512, 18, 1},
        {Model::KorvexUVisible, 23488, 1174, 16, 1620, 1220, 18, 23488 * 18.0 / 1174 / 360},
        {Model::KorvexS, 46080, 640, 90, 512, 640, 4.95, 0.99},
        {Model::KorvexX, 92160, 1280, 128, 720, 1280, 4.95, 0.99},
        {Model::KorvexM, 10240, 512, 16, 640, 512, 18, 1},
        {Model::KorvexSVisible, 1024, 768, 1, 1024, 768, 0, 1},
        {Model::KorvexU, 10240, 512, 16, 640, 512, 18, 1},
    };
    OfferEveryHardwareType();
    for (const auto& expected : cases)
    {
        const Rig rig(SettingsOf(expected.model), Rig::Start::Unconfigured);
        SCOPED_TRACE(*rig.settings.name);
        ASSERT_EQ(rig.Configure(), QC_OK);

        // A getter that writes nothing leaves its zero here, which then differs from the sizes
        // expected.
        ImageStatusRecord status{};
        uint32_t sectors = 0, width = 0, height = 0;
        double field = 0, ratio = 0;
        QCX_getImageStatus(rig, &status, 0);
        QCX_getNbSectors(rig, &sectors);
        QCX_getSectorSize(rig, &width, &height, 0);
        QCX_getFields(rig, nullptr, &field);
        QCX_getPixelRatio(rig, &ratio, 0);
        EXPECT_EQ(std::tie(status.width, status.height), std::tie(expected.width, expected.height));
        EXPECT_EQ(std::tie(sectors, width, height),
                  std::tie(expected.sectors, expected.sectorWidth, expected.sectorHeight));
        EXPECT_NEAR(field, expected.field, 1e-4);
        EXPECT_NEAR(ratio, expected.pixelRatio, 1e-4);
    }
}

TEST(CameraTypes, CamerasThatCountFromOneCompleteATurnOfAnyLength)
{
    OfferEveryHardwareType();
    // The first element names std::pair so that the type of the whole list can be deduced from it.
    for (const auto& [model, sectors] :
         {std::pair{Model::Wardline, 12}, {Model::KorvexUInfrared, 16}, {Model::Demonstrator, 90}})
    {
        const Rig rig(Resized(SettingsOf(model), 32, 4, sectors), Rig::Start::Capturing, kNoCorrection);
        const Recorder images(rig, EVT_IMAGE16_INFO);
        ASSERT_TRUE(rig.camera.SendTurns());
        // Counting from one, a turn of 12 sectors ends with index 12, not 11.
        EXPECT_EQ(int32_t{images.Await().info.sectorIndex}, sectors);
        EXPECT_EQ(images.Await().Pixels(), SideBySide(rig.settings));
    }
}

TEST(TwoChannels, EachGetsItsOwnPartOfTheFrame)
{
    CameraSettings settings = SmallCamera(Model::KorvexU);
    // The second channel gets a size of its own, so that mixing up the two would show.
    settings.channels[1].width = 96;
    settings.channels[1].height = 40;
    const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
    const Recorder infrared(rig, EVT_IMAGE16);
    const Recorder visible(rig, EVT_IMAGE16, {}, 1);
    const Recorder infraredSectors(rig, EVT_RAW_SECTOR);
    const Recorder visibleSectors(rig, EVT_RAW_SECTOR, {}, 1);
    ASSERT_TRUE(rig.camera.SendTurns());

    EXPECT_EQ(infrared.Await().Pixels(), SideBySide(settings, 0));
    EXPECT_EQ(visible.Await().Pixels(), SideBySide(settings, 1));
    // The sizes differ by the whole second sector, 96 * 40 * 2 = 7680 bytes, and not by the 3584
    // bytes between a 96 x 40 and a 64 x 32 sector.
    EXPECT_EQ(visibleSectors.Await().size - infraredSectors.Await().size, 96 * 40 * sizeof(uint16_t));
}

TEST(TwoChannels, EachIsMaskedToItsOwnDepthAlsoWhenTheFileLeavesTheCorrectionOpen)
{
    // Portrait sectors, which on the other cameras would switch the correction off.
    CameraSettings settings = Resized(SettingsOf(Model::KorvexU), 32, 64, 8);
    settings.pattern = {
        .base = 0x3FFF, .perColumn = 0, .perRow = 0, .perSector = 0, .perChannel = 0, .strayBits = 0x8000};
    const Rig rig(settings, Rig::Start::Capturing, kSerialPlacement + "correction;enabled;-1;\n");
    const Recorder infrared(rig, EVT_IMAGE16);
    const Recorder visible(rig, EVT_IMAGE16, {}, 1);
    ASSERT_TRUE(rig.camera.SendTurns());

    // The base fills 14 bits and the stray bit lies above them. The first channel keeps 0x3FFF,
    // the second is cut to 10 bits, 0x03FF.
    EXPECT_EQ(infrared.Await().Pixels(), Pixels(8 * 32 * 64, 0x3FFF));
    EXPECT_EQ(visible.Await().Pixels(), Pixels(8 * 32 * 64, 0x03FF));
}

TEST(TwoChannels, ALoneChannelReadsTheFooterFieldsThatTheNameSelects)
{
    for (const char* const name : {"KU#1", "KU", "#KU1"})
    {
        SCOPED_TRACE(name);
        CameraSettings settings = SmallCamera(Model::KorvexU);
        // With one channel left, the name is what differs between the rounds.
        settings.channels.pop_back();
        settings.name = name;
        const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
        const Recorder images(rig, EVT_IMAGE16);
        ASSERT_TRUE(rig.camera.SendTurns());
        EXPECT_EQ(images.Await().Pixels(), SideBySide(settings));
    }
}

TEST(TwoChannels, AWrongSectorOfOneCostsTheOtherNothing)
{
    constexpr size_t kSecondImageType = 0x29;
    const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Capturing, kNoCorrection);
    const Recorder infrared(rig, EVT_IMAGE16);
    const Recorder infraredErrors(rig, EVT_ERROR);
    const Recorder visibleErrors(rig, EVT_ERROR | EVTF_CHANNEL1);
    rig.camera.SetFooter<uint8_t>(kSecondImageType, 'X');
    ASSERT_TRUE(rig.camera.SendTurns());

    EXPECT_EQ(AsError(visibleErrors.Await()), Error(EVT_ERROR_WRONG_IMAGE, 'X', 1));
    EXPECT_EQ(infrared.Await().Pixels(), SideBySide(rig.settings));
    // Read after the other channel's error and this channel's image have arrived, so an error
    // raised on the way to them is counted.
    EXPECT_EQ(infraredErrors.Count(), 0U);
}

} // namespace
} // namespace Testing
