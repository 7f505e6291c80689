/*
 * Configures instances for simulated cameras and checks what that sends to the camera, writes to
 * the logs and sets in the instance. The earlier tests look at one set-up each or at a table of
 * them: commands, lens, result codes, log texts, tilt range and image sizes. The later ones set up
 * again while capture runs or after it was stopped. They use SwitchTo, which leaves the rig's
 * instance in place but gives it another camera, so from then on frames have to come from the
 * camera it returns.
 */
#include "api/support/pattern.h"

namespace Testing
{
namespace
{

using namespace std::string_literals;
using testing::ElementsAre;

// Makes one command of ten bytes per letter, so "IZ[" gives three. The s suffix keeps the four
// zero bytes, at which a plain literal would be cut off when turned into a string.
Lines Framed(std::string_view letters)
{
    Lines frames;
    for (const char letter : letters)
        frames.push_back("\x1BP\x01"s + letter + "\x01\0\0\0\0\r"s);
    return frames;
}

/// Offers one more small camera and sets a rig's instance up for it.
Simulator::Camera& SwitchTo(const Rig& rig, CameraSettings settings)
{
    // Counts on through the whole process, so each switch gets a fresh serial number and discovery
    // cannot pick a camera from an earlier one.
    static uint32_t serialNumber = 5000;
    settings.serialNumber = ++serialNumber;
    Simulator::Camera& camera = Simulator::Link().Offer(settings);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return the camera.
    EXPECT_EQ(ConfigureFromDiscovery(rig, settings.serialNumber), QC_OK);
    return camera;
}

TEST(SetUp, SendsEachCameraItsFirstCommands)
{
    const Lines wholeLens{"ST ? 106\r\n", "VA ? 185\r\n", "VA ? 176\r\n", "VA ? 178\r\n",
                          "VA ? 177\r\n", "VA ? 179\r\n", "ST ? 162\r\n", "VA 159 1\r\n"};
    const Lines oneSide{"VA ? 66\r\n", "ST ? 106\r\n", "VA ? 176\r\n", "VA ? 177\r\n", "ST ? 162\r\n"};
    // The second channel repeats the questions of the first with numbers of its own, 107, 180 and
    // 181, while 66 and 162 are asked again unchanged.
    Lines twoChannels = oneSide;
    twoChannels.insert(twoChannels.end(),
                       {"VA ? 66\r\n", "ST ? 107\r\n", "VA ? 180\r\n", "VA ? 181\r\n", "ST ? 162\r\n"});
    // An empty list means that set-up must send this model nothing at all.
    const std::pair<Model, Lines> cases[] = {
        {Model::Wardline, Framed("IZ[")}, {Model::Demonstrator, {}},   {Model::KorvexUInfrared, {}},
        {Model::KorvexUVisible, {}},      {Model::KorvexS, wholeLens}, {Model::KorvexX, wholeLens},
        {Model::KorvexM, oneSide},        {Model::KorvexSVisible, {}}, {Model::KorvexU, twoChannels},
    };
    OfferEveryHardwareType();
    for (const auto& [model, commands] : cases)
    {
        const Rig rig(SettingsOf(model), Rig::Start::Unconfigured);
        ASSERT_EQ(rig.Configure(), QC_OK);
        // Compares the order of the commands as well as their texts.
        EXPECT_EQ(rig.camera.TakeCommands(), commands) << *rig.settings.name;
    }
}

TEST(SetUp, GivesAScanningCameraTheGainAndTheFieldOfItsLens)
{
    // The field of the lens selects the gain: about 20 degrees give 3, 10 give 1 and 5 give 0.
    const struct
    {
        float field;
        int32_t width; ///< 2 x 360 x 28 / width is close to the field.
        const char* gain;
    } cases[] = {{20.137F, 1000, "GAIN 3\r"}, {10.0619F, 2100, "GAIN 1\r"}, {5.0215F, 3000, "GAIN 0\r"}};
    for (const auto& lens : cases)
    {
        CameraSettings settings = Resized(SettingsOf(Model::Scanning), lens.width, 28);
        settings.verticalField = lens.field;
        const Rig rig(settings, Rig::Start::Unconfigured);
        ASSERT_EQ(rig.Configure(), QC_OK);
        // The first four commands are the same for all three lenses. The gain of the lens comes
        // fifth, also when it repeats the 3 already sent, and is followed by the integration
        // command again.
        EXPECT_THAT(rig.camera.TakeCommands(),
                    ElementsAre("SLCT 5\r", "SLCT 0\r", "GAIN 3\r", "TINT 6\r", lens.gain, "TINT 6\r"));
        double horizontal = 0, vertical = 0;
        EXPECT_EQ(QCX_getFields(rig, &horizontal, &vertical), QC_OK);
        EXPECT_EQ(horizontal, 360);
        EXPECT_NEAR(vertical, lens.field, 1e-5);
    }
}

TEST(SetUp, AnswersZeroOnceTheLinkAcceptsAndLogsItsOwnResult)
{
    OfferEveryHardwareType();
    Simulator::Link().WithdrawAll();
    CameraSettings settings = SmallCamera(Model::Wardline);
    settings.name = "CAM";
    settings.identification = "42";
    settings.address = "ADDR";
    const Rig rig(settings, Rig::Start::Configured);

    // Makes the exchange of the camera's first commands, which start with this byte, go wrong.
    // Configure still answers QC_OK, and the failure appears as -1 in the log.
    rig.camera.FailExchange("\x1B");
    EXPECT_EQ(rig.Configure(), QC_OK);
    // These types are logged as -2 although Configure answers QC_OK. Type 9 is accepted further
    // down, so 10 tests the value right after it.
    for (const uint32_t type : {0U, 10U, 0xFFFFFFFFU})
    {
        rig.camera.Change([&](CameraSettings& own) { own.hardwareType = type; });
        EXPECT_EQ(rig.Configure(), QC_OK);
    }
    // Here the link itself refuses, once. That is the one failure the caller sees, and the log
    // expected below has no line for it.
    Simulator::Link().Force("InitUsingDeviceConnection", 0, 1);
    EXPECT_EQ(rig.Configure(), QC_ERR_REFUSED);

    settings.hardwareType = 9;
    // Missing texts are logged as empty ones, hence the two spaces after "Device:" in the last
    // line.
    settings.name = settings.address = settings.identification = std::nullopt;
    SwitchTo(rig, settings);

    const std::string unusable = "[ERROR] (-2) Device: CAM [42] (A: ADDR) - Unicast";
    EXPECT_THAT(ReadPlainLog("SDK.log"), ElementsAre("[OK] (0) Device: CAM [42] (A: ADDR) - Unicast",
                                                     "[ERROR] (-1) Device: CAM [42] (A: ADDR) - Unicast", unusable,
                                                     unusable, unusable, "[OK] (0) Device:  [] (A: ) - Unicast"));
}

TEST(SetUp, WritesTheCameraTextsEscapedSoThatTheyCannotForgeALine)
{
    if (RerunInChild({.environment = LoggingAt(4)}))
        return;
    CameraSettings settings = SmallCamera(Model::KorvexM);
    // After the line break comes a complete entry in the log's own form. Written raw, it would
    // look like a second set-up, whereas the test expects exactly one line.
    settings.name = "CAM\r\n2024-01-31 23:59:59 - [OK] (0) Device: Forged";
    settings.identification = "4\t2";
    settings.address = "A\x01";
    const Rig rig(settings, Rig::Start::Configured);
    EXPECT_EQ(QCX_disconnect(rig), QC_OK);

    const std::string name = "CAM\\r\\n2024-01-31 23:59:59 - [OK] (0) Device: Forged";
    EXPECT_THAT(ReadPlainLog("SDK.log"), ElementsAre("[OK] (0) Device: " + name + " [4\\t2] (A: A\\x01) - Unicast"));
    // The camera's answer is escaped like its name, but the line break after the closing quote is
    // real and belongs to the message.
    const Lines expected = {"LoadconfigDevice " + name, "Disconnect " + name,
                            "Checking Firmware for KorvexM : VA ? 66 returns \"VA 66 2100\\r\\n\"\r\n"};
    EXPECT_THAT(ReadLoggerLines(), testing::IsSupersetOf(expected));
}

TEST(SetUp, LogsTheMulticastModeAndThePortInUse)
{
    ASSERT_TRUE(StartNetwork());
    // The file has to exist before the rig is configured, as its port is the one the log must
    // name.
    WriteFile(SdkFolder() / "config.csv", "Multicast;group_port;" + std::to_string(TestPort()) + ";\n");
    CameraSettings settings = SmallCamera(Model::KorvexM);
    settings.address = "ADDR";
    settings.multicastMode = 1;
    settings.multicastGroup = "239.1.2.3";
    settings.multicastPort = 1042; // The record's own, which nothing uses.
    const Rig rig(settings, Rig::Start::Configured);
    EXPECT_THAT(ReadPlainLog("SDK.log"),
                ElementsAre("[OK] (0) Device: KorvexM [SIM1007] (A: ADDR) - Multicast (mode 1) port " +
                            std::to_string(TestPort())));
}

TEST(SetUp, ReadsTheTiltCalibrationOfItsKindOfCamera)
{
    // Demonstrator reads the section "tilt" and KorvexS "tilt_korvex". The first two rows fill the
    // other model's section and must leave the default range.
    const struct
    {
        Model model;
        const char* config;
        // The values fit steps = offset + 100 * gain * angle, with offset 9000 and gain 1 by
        // default. A minimum of -0.005 gives 8999.5, cut to 8999, which is -0.01. The default
        // minimum of -20 is 7000 steps; with offset 8000 and gain 2 that becomes (7000 - 8000) /
        // 200 = -5. A gain of 0, which could not be divided by, gives the default range.
        double lowest, highest;
    } cases[] = {
        {Model::Demonstrator, "tilt_korvex;min;-1;\n", -20, 45},
        {Model::KorvexS, "tilt;min;-1;\n", -45, 45},
        {Model::KorvexS, "tilt_korvex;min;-1;\ntilt_korvex;max;2.5;\n", -1, 2.5},
        {Model::Demonstrator, "tilt;min;-0.005;\n", -0.01, 45}, // 8999.5 steps lose their fraction.
        {Model::Demonstrator, "tilt;gain;2;\ntilt;offset;8000;\ntilt;max;10;\n", -5, 10},
        {Model::Demonstrator, "tilt;gain;0;\n", -20, 45},
    };
    for (const auto& expected : cases)
    {
        SCOPED_TRACE(expected.config);
        OfferEveryHardwareType(expected.config);
        const Rig rig(SmallCamera(expected.model), Rig::Start::Configured);
        double lowest = 0, highest = 0;
        EXPECT_EQ(QCX_getTiltRangeEx(rig, &lowest, &highest), QC_OK);
        EXPECT_DOUBLE_EQ(lowest, expected.lowest);
        EXPECT_DOUBLE_EQ(highest, expected.highest);
    }
}

TEST(SetUp, LetsTheSectorFormatDecideWhoCorrects)
{
    // Enabled as -1 leaves the choice open, and display sizes of 0 take over the image size.
    const std::string open = "correction;enabled;-1;\nimage;width;400;\nimage;height;20;\n"
                             "image;display_width;0;\nimage;display_height;0;\n";
    const auto shape = [&](int32_t width, int32_t height) {
        const Rig rig(Resized(SettingsOf(Model::KorvexS), width, height, 8), Rig::Start::Configured, open);
        const ICP icp = CurrentIcp(rig);
        return std::vector{icp.enabled, icp.width, icp.height, icp.display_width, icp.display_height};
    };
    // Landscape sectors switch the correction on and keep the 400 x 20 of the file. Portrait ones
    // switch it off, and the image gets the size of the sectors side by side, 8 * 48 = 384 by 64.
    EXPECT_THAT(shape(64, 48), ElementsAre(1, 400, 20, 400, 20));
    EXPECT_THAT(shape(48, 64), ElementsAre(0, 8 * 48, 64, 8 * 48, 64));
}

TEST(SetUp, GivesANewCameraNewBuffersAndLeavesCaptureAsItWas)
{
    const CameraSettings larger = Resized(SettingsOf(Model::KorvexUInfrared), 96, 48, 12);
    for (const bool stopFirst : {true, false})
    {
        SCOPED_TRACE(stopFirst);
        const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Capturing, kNoCorrection);
        // This rig serves to write the correction files for the larger camera and is never
        // configured itself.
        const Rig owner(larger, Rig::Start::Unconfigured);
        owner.WriteCorrectionFiles(kNoCorrection);
        const Recorder images(rig, EVT_IMAGE16);
        ASSERT_TRUE(rig.camera.SendTurns());
        // Takes the old camera's image as index 0, so that Await(1) below can only be one of the
        // new camera.
        images.Await();

        if (stopFirst)
            QCX_stopCapture(rig);
        Simulator::Camera& camera = SwitchTo(rig, larger);
        if (stopFirst)
        {
            // Setting up must not restart a stopped capture, so no frame is accepted before the
            // explicit start. In the other round capture goes on without one.
            EXPECT_FALSE(camera.SendFrames());
            ASSERT_EQ(QCX_startCapture(rig), QC_OK);
        }
        ASSERT_TRUE(camera.SendTurns());
        EXPECT_EQ(images.Await(1).Pixels(), SideBySide(larger));
    }
}

TEST(SetUp, OfAWholeImageCameraIsSafeWhileFramesFlow)
{
    for (const Model model : {Model::Scanning, Model::KorvexSVisible})
    {
        CameraSettings settings = SmallCamera(model);
        SCOPED_TRACE(*settings.name);
        // At this pace the frames come without the test sending them, so the set-ups below happen
        // in the middle of the stream.
        settings.pace = Simulator::Pace::Lockstep;
        const Rig rig(settings);
        const Recorder images(rig, EVT_IMAGE16);
        images.Await();

        // Forgets the calls made so far, so the count below covers just the three set-ups.
        Simulator::Link().ClearCalls();
        for (int round = 0; round < 3; ++round)
            ASSERT_EQ(rig.Configure(), QC_OK);
        EXPECT_EQ(Simulator::Link().Count("StopGrabContinuous"), 0);
        ASSERT_EQ(QCX_startCapture(rig), QC_OK);
        // Count() is the index of the next image. One more is added to pass over an image that was
        // already under way.
        EXPECT_EQ(images.Await(images.Count() + 1).Pixels(), SideBySide(settings));
    }
}

// The parameter is the model that captures before the switch; the test itself goes through the
// models switched to.
class SetUpWhileCapturing : public testing::TestWithParam<int>
{
};

TEST_P(SetUpWhileCapturing, ForACameraOfWholeImagesGivesItsImagesAtTheirOwnSize)
{
    OfferEveryHardwareType();
    const auto from = static_cast<Model>(GetParam());
    for (const Model to : {Model::Scanning, Model::ScanningFirst, Model::KorvexSVisible})
    {
        // Another size than the camera before had, whichever it was.
        const CameraSettings settings = Resized(SettingsOf(to), 96, 48);
        SCOPED_TRACE(*settings.name);
        const Rig rig(SmallCamera(from), Rig::Start::Capturing, kNoCorrection);
        const Recorder images(rig, EVT_IMAGE16_INFO);
        ASSERT_TRUE(rig.camera.SendTurns());
        images.Await();

        // A scanning camera's odd rows are whole only from its second image on.
        Simulator::Camera& camera = SwitchTo(rig, settings);
        ASSERT_TRUE(camera.SendFrames(2));
        // Index 0 is the old camera's image and 1 the first of the new one, so 2 is the second,
        // with its odd rows whole.
        const Received image = images.Await(2);
        // The plus signs make copies, since std::pair takes references, which cannot be bound to
        // packed or bit-field members.
        EXPECT_EQ(std::pair(+image.info.width, +image.info.height), std::pair(96, 48));
        EXPECT_EQ(image.Pixels(), SideBySide(settings));
        // The status has to follow the switch too, not just the image that was delivered.
        ImageStatusRecord status{};
        EXPECT_EQ(QCX_getImageStatus(rig, &status, 0), QC_OK);
        EXPECT_EQ(std::pair(status.width, status.height), std::pair(96U, 48U));
    }
}

INSTANTIATE_TEST_SUITE_P(SetUp, SetUpWhileCapturing, testing::Range(0, static_cast<int>(Model::Count)),
                         [](const auto& info) { return *SettingsOf(static_cast<Model>(info.param)).name; });

} // namespace
} // namespace Testing
