/*
 * Loads profiles by keyword, a text such as *KORVEX-S handed to QCX_loadProfile() in place of a
 * path, and checks what it makes of the handle. Most tests connect a simulated camera first,
 * either through ConnectByXml() or through the rig's own start, then load the keyword and look at
 * the commands the camera received, the correction settings or the pixels of delivered images. The
 * remaining tests cover texts that are refused and what such a refusal leaves changed.
 */
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using testing::ElementsAre;

/// As an application does that names the camera afterwards.
void ConnectByXml(const Rig& rig)
{
    // The simulated link has to know its camera before the configuration is loaded, since loading
    // is what connects. An empty configuration is enough for that.
    Simulator::Link().Choose(rig.camera);
    WriteFile("link.xml", "<configuration/>");
    ASSERT_EQ(QCX_loadConfig(rig, "link.xml"), QC_OK);
}

/// The footer's position then has to come from the keyword.
CameraSettings WithoutFrameSizes(CameraSettings settings)
{
    settings.callForm = 0;
    return settings;
}

// Asks for the correction mode of channel 1 and takes an argument error as the sign that there is
// no such channel. Any other answer counts as a yes.
bool HasSecondChannel(QC_Handle device)
{
    return QCX_GetPanoramicCorrectionMode(device, 1) != QC_ERR_ARGUMENT;
}

TEST(Keywords, EachRotatingCameraDeliversItsPanorama)
{
    const std::pair<const char*, Model> cameras[] = {
        {"*WARDLINE", Model::Wardline},
        {"*QUORVAN_HD", Model::Demonstrator},
        {"*KORVEX-S", Model::KorvexS},
        {"*KORVEX-X", Model::KorvexX},
        {"*WARDLINE_2-IR", Model::KorvexUInfrared},
        {"*WARDLINE_2-VIS", Model::KorvexUVisible},
    };
    for (const auto& [keyword, model] : cameras)
    {
        SCOPED_TRACE(keyword);
        const Rig rig(WithoutFrameSizes(SmallCamera(model)), Rig::Start::Unconfigured);
        // The sector size of 5 by 5 is wrong on purpose. The last pixel checked below, column 63
        // of row 31 in sector 7, can only be right if the file's sector size is not used.
        rig.WriteCorrectionFiles(kNoCorrection + "image;sector_width;5;\nimage;sector_height;5;\n" +
                                 "image;display_width;512;\nimage;display_height;32;\n");
        ConnectByXml(rig);
        ASSERT_EQ(QCX_loadProfile(rig, keyword), QC_OK);
        // Only the Wardline is sent anything when its keyword is loaded; the other cameras must be
        // left alone.
        EXPECT_EQ(rig.camera.TakeCommands().size(), model == Model::Wardline ? 3U : 0U);

        double horizontal = 0, vertical = 0;
        EXPECT_EQ(QCX_getFields(rig, &horizontal, &vertical), QC_OK);
        EXPECT_EQ(horizontal, 360);
        EXPECT_NEAR(vertical, rig.settings.verticalField, 1e-6);

        const Recorder images(rig, EVT_IMAGE16);
        ASSERT_EQ(QCX_startCapture(rig), QC_OK);
        ASSERT_TRUE(rig.camera.SendTurns());
        const std::vector<uint16_t> pixels = images.Await().Pixels();
        ASSERT_EQ(pixels.size(), 8U * 64 * 32);
        EXPECT_EQ(pixels.front(), rig.settings.PatternPixel(0, 0, 0));
        EXPECT_EQ(pixels.back(), rig.settings.PatternPixel(63, 31, 7));
    }
}

TEST(Keywords, EachScanningCameraSetsItsGainAndDeliversImages)
{
    // Keyword, the gain command it leads to, and the settings its serial line is opened with.
    const std::tuple<const char*, const char*, const char*> cameras[] = {
        {"*QUORVAN_20", "GAIN 3\r", "8N1-19200"},   {"*QUORVAN_LEGACY", "GAIN 3\r", "8N1-19200"},
        {"*QUORVAN_10", "GAIN 3\r", "8N1-9600"},    {"*QUORVAN_II", "GAIN 3\r", "8N1-9600"},
        {"*QUORVAN_II_20", "GAIN 3\r", "8N1-9600"}, {"*QUORVAN_II_10", "GAIN 1\r", "8N1-9600"},
        {"*QUORVAN_II_5", "GAIN 0\r", "8N1-9600"},
    };
    for (const auto& [keyword, gain, line] : cameras)
    {
        SCOPED_TRACE(keyword);
        const Rig rig(SmallCamera(Model::Scanning), Rig::Start::Unconfigured);
        ConnectByXml(rig);
        ASSERT_EQ(QCX_loadProfile(rig, keyword), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("SLCT 5\r", "SLCT 0\r", gain, "TINT 6\r"));
        // The list of openings may still hold those of earlier rounds, so the last one is this
        // camera's.
        EXPECT_EQ(Simulator::Link().Calls("InitSerialCom").back().Text(2), line);

        // The start of each odd row comes with the frame before.
        const Recorder images(rig, EVT_IMAGE16);
        ASSERT_EQ(QCX_startCapture(rig), QC_OK);
        ASSERT_TRUE(rig.camera.SendTurns(2));
        const std::vector<uint16_t> pixels = images.Await(1).Pixels();
        // Pixel 64 + 3 lies near the start of row 1, the part that arrives a frame early, and 18 *
        // 64 + 40 lies in an even row, which has no such lead.
        EXPECT_EQ(pixels.at(64 + 3), rig.settings.PatternPixel(3, 1));
        EXPECT_EQ(pixels.at(18 * 64 + 40), rig.settings.PatternPixel(40, 18));
    }
}

TEST(Keywords, ResizeTheBuffersWhetherCaptureRunsOrHasStopped)
{
    for (const bool stopped : {false, true})
    {
        // Capture starts with buffers for the small sectors, and the camera then grows to 80 by 48
        // before the keyword is loaded again.
        const Rig rig(WithoutFrameSizes(SmallCamera(Model::KorvexS)), Rig::Start::Capturing, kNoCorrection);
        const Recorder images(rig, EVT_IMAGE16_INFO);
        const Recorder geometryChanges(rig, EVT_GEOMETRY_CHANGED);
        ASSERT_TRUE(rig.camera.SendTurns());
        images.Await();

        if (stopped)
            QCX_stopCapture(rig);
        rig.camera.Configure(Resized(rig.settings, 80, 48, 8));
        EXPECT_EQ(QCX_loadProfile(rig, "*KORVEX-S"), QC_OK);
        if (stopped)
        {
            // Loading the keyword must not restart a capture that was stopped, so the camera finds
            // no taker for its frames until the next start.
            EXPECT_FALSE(rig.camera.SendFrames());
            QCX_startCapture(rig);
        }
        ASSERT_TRUE(rig.camera.SendTurns());
        // Image 0 came before the change, so image 1 is the first of the new size, 8 * 80 = 640
        // columns wide.
        EXPECT_EQ(int32_t{images.Await(1).info.width}, 8 * 80);
        EXPECT_EQ(int32_t{images.Await(1).info.height}, 48);
        EXPECT_EQ(geometryChanges.Count(), 0U);
    }
}

TEST(Keywords, AKorvexIsCorrectedWhenTheFileSaysSoOrItsSectorsAreLandscape)
{
    // With -1 the sector's shape decides: 64 by 32 is landscape and is corrected, 64 by 64 is not.
    // A 1 corrects the square one too, but sectors only outweighs both.
    const std::tuple<int32_t, int32_t, bool, int32_t> cases[] = {
        // The file's choice, the sector's height, sectors only, and the outcome.
        {-1, 32, false, 1},
        {-1, 64, false, 0},
        {1, 64, false, 1},
        {1, 32, true, 0},
    };
    for (const auto& [choice, height, sectorsOnly, enabled] : cases)
    {
        const Rig rig(Resized(SettingsOf(Model::KorvexX), 64, height, 8), Rig::Start::Unconfigured);
        rig.WriteCorrectionFiles("correction;enabled;" + std::to_string(choice) +
                                 ";\nimage;display_count;6;\nimage;display_width;300;\nimage;maximum_count;0;\n");
        ConnectByXml(rig);
        // Has to come before the keyword, which decides about the correction as it is loaded.
        QCX_SetSectorProcessingOnly(rig, sectorsOnly, 0);
        ASSERT_EQ(QCX_loadProfile(rig, "*KORVEX-X"), QC_OK);

        ICP icp{};
        QCX_GetICP(rig, &icp, QC_ICP_CURRENT, 0);
        EXPECT_EQ(icp.enabled, enabled);
        // The file's width of 300 counts only with correction. Without it the width follows from
        // the sectors: the 6 of display_count give 384, and sectors only shows all 8, giving 512.
        EXPECT_EQ(icp.display_width, enabled != 0 ? 300 : sectorsOnly ? 8 * 64 : 6 * 64);
        // A maximum of 0 in the file stands for no limit, whether or not the image is corrected.
        EXPECT_EQ(icp.maximum_count, INT32_MAX);
    }
}

TEST(Keywords, ForARotatingCameraChangeNothingWithoutALink)
{
    const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Configured);
    // Takes the link away but leaves the handle set up for two channels, which gives the keyword
    // something it could spoil.
    QCX_CleanUp(rig);
    ICP before{}, after{};
    QCX_GetICP(rig, &before, QC_ICP_CURRENT, 0);
    EXPECT_EQ(QCX_loadProfile(rig, "*KORVEX-S"), QC_ERR_NOT_READY);
    QCX_GetICP(rig, &after, QC_ICP_CURRENT, 0);
    // Both records start out zeroed, so bytes that the call does not fill compare equal too.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_TRUE(HasSecondChannel(rig));
}

TEST(Keywords, ChooseTheWeatherByNumberOrName)
{
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Configured);
    for (const int32_t mode : {1, 2, 3})
        ASSERT_EQ(QCX_loadProfile(rig, ("*WEATHER " + std::to_string(mode)).c_str()), QC_OK);
    const std::vector<std::string> commands = rig.camera.TakeCommands();
    // The commands are kept as the reference for the names below: mode 3 has to send exactly
    // commands[2] again.
    ASSERT_THAT(commands,
                ElementsAre(testing::EndsWith(" 1\r\n"), testing::EndsWith(" 2\r\n"), testing::EndsWith(" 3\r\n")));

    const std::pair<const char*, int32_t> names[] = {{"*WEATHER NORMAL", 1}, {"*WEATHER mr", 1},  {"*Weather Cold", 2},
                                                     {"*WEATHER LR", 2},     {"*weather hot", 3}, {"*WEATHER HR", 3}};
    for (const auto& [text, mode] : names)
    {
        EXPECT_EQ(QCX_loadProfile(rig, text), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(commands[mode - 1])) << text;
    }
    // Names are taken in any case, but a number only after the keyword in capitals, and only from
    // 1 to 3.
    for (const char* const text : {"*WEATHER FOGGY", "*weather 2", "*WEATHER 4"})
        EXPECT_EQ(QCX_loadProfile(rig, text), QC_ERR_ARGUMENT) << text;
}

TEST(Keywords, AnyOtherTextFailsButLeavesOneChannelAndAFreshTiltCalibration)
{
    const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Configured);
    // Written after the rig was configured, so the new range can only show up if the load reads
    // the file again. With gain 1 and offset 0 the limits come out unchanged, as -3 and 4.
    WriteFile(SdkFolder() / "config.csv", "tilt;gain;1;\ntilt;offset;0;\ntilt;min;-3;\ntilt;max;4;\n");
    EXPECT_EQ(QCX_loadProfile(rig, ">GAIN 1"), QC_ERR_UNSUPPORTED);
    // The text is refused, yet the second channel is already gone: these effects come with the
    // load itself and not with its success.
    EXPECT_FALSE(HasSecondChannel(rig));
    double lowest = 0, highest = 0;
    QCX_getTiltRangeEx(rig, &lowest, &highest);
    EXPECT_EQ(std::pair(lowest, highest), std::pair(-3.0, 4.0));

    // Unlike the weather, camera names must match exactly: lower case or a trailing space makes
    // the text fail just like a file that does not exist.
    for (const char* const text : {"*KORVEX-M", "*KORVEX-U", "*UNKNOWN", "*korvex-s", "*NO_NUC ", "missing", ""})
        EXPECT_EQ(QCX_loadProfile(rig, text), QC_ERR_FAILED) << text;
    EXPECT_EQ(QCX_loadProfile(rig, nullptr), QC_ERR_ARGUMENT);
}

TEST(Keywords, TheChannelThatIsLeftKeepsItsPlaceInTheFrame)
{
    const Rig rig(SmallCamera(Model::KorvexU));
    const Recorder images(rig, EVT_IMAGE16);
    ASSERT_EQ(QCX_loadProfile(rig, "*NO_NUC"), QC_OK);
    // Without correction the pixels come out as the camera sent them and can be compared with its
    // pattern.
    ASSERT_EQ(QCX_SetPanoramicCorrectionMode(rig, QC_CORRECTION_NONE, 0), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns());
    // The camera still sends frames for two channels. Had the frame been laid out anew for the one
    // that is left, this pixel would come from another place.
    EXPECT_EQ(images.Await().Pixels().front(), rig.settings.PatternPixel(0, 0, 0, 0, 0));
}

} // namespace
} // namespace Testing
