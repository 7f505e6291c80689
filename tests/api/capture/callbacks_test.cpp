// Registering callbacks, and what reaches them.
#include "api/support/rig.h"

namespace Testing
{
namespace
{

void Ignore() {}

TEST(Callbacks, RegistrationChecksItsArgumentsAndCountsAcrossInstances)
{
    EXPECT_EQ(QC_registerCallback(EVT_ERROR, Ignore, 1), 160);
    EXPECT_EQ(QC_registerCallback(EVT_ERROR, Ignore, 0), -6);
    ASSERT_EQ(QC_connect(), 0);
    EXPECT_EQ(QC_registerCallback(EVT_IMAGE16_INFO, Ignore, 1), 160);
    EXPECT_EQ(QC_registerCallback(EVT_ERROR, nullptr, 0), -1);
    EXPECT_EQ(QC_registerCallback(0, Ignore, 0), -1);
    EXPECT_EQ(QC_registerCallback(0x80000001, Ignore, 0), -1);

    EXPECT_EQ(QC_registerCallback(EVT_ERROR, Ignore, 2), 2);
    const Rig rig(SmallCamera(Model::Scanning));
    EXPECT_EQ(QCX_registerCallback(rig, uint32_t{EVT_IMAGE16} | EVTF_INFO_CALL, Ignore, 1), 3);
    EXPECT_EQ(QCX_unregisterImageCallback(rig, 99), 0);
}

TEST(Callbacks, NoIdentifierLooksLikeTheRefusalOfAChannelEvent)
{
    ASSERT_EQ(QC_connect(), 0);
    std::vector<int32_t> ids(200);
    for (int32_t& id : ids)
        id = QC_registerCallback(EVT_ERROR, Ignore, 0);

    std::vector<int32_t> expected(201);
    std::iota(expected.begin(), expected.end(), 2);
    std::erase(expected, QC_ERR_CHANNEL_EVENT);
    EXPECT_EQ(ids, expected);
    for (const int32_t id : ids)
        EXPECT_EQ(QC_unregisterCallback(id), QC_OK);
}

TEST(Callbacks, EachReceivesTheChannelsThatItAskedFor)
{
    const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Capturing, kNoCorrection);
    const Recorder first(rig, uint32_t{EVT_IMAGE16} | EVTF_ALL_CHANNELS);
    const Recorder second(rig, uint32_t{EVT_IMAGE16} | EVTF_INFO_CALL, {}, 1);
    const Recorder secondSectors(rig, EVT_RAW_SECTOR, {}, 1);
    const Recorder allSectors(rig, uint32_t{EVT_RAW_SECTOR} | EVTF_ALL_CHANNELS);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(QCX_disconnect(rig), 0); // It waits for the panoramas.

    ASSERT_EQ(first.Count(), 1U);
    ASSERT_EQ(second.Count(), 1U);
    EXPECT_EQ(first.Await().Pixels().front(), rig.settings.PatternPixel(0, 0, 0, 0, 0));
    EXPECT_EQ(second.Await().Pixels().front(), rig.settings.PatternPixel(0, 0, 0, 0, 1));
    EXPECT_EQ(+second.Await().info.width, 8 * 64);
    EXPECT_EQ(secondSectors.Count(), 8U);
    EXPECT_EQ(allSectors.Count(), 16U);
}

TEST(Callbacks, TheInfoFormOfAnEventDescribesOnlyWhatItsRaiserKnows)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, kNoCorrection);
    const Recorder footers(rig, uint32_t{EVT_FRAME_FOOTER} | EVTF_INFO_CALL);
    const Recorder sectors(rig, uint32_t{EVT_RAW_SECTOR} | EVTF_INFO_CALL);
    rig.camera.Change([](CameraSettings& settings) { settings.fixedTime = {1700000000, 250}; });
    ASSERT_TRUE(rig.camera.SendTurns());

    const ImageInfo footer = footers.Await(7).info;
    EXPECT_THAT((std::vector<int64_t>{footer.imageNumber, footer.sectorCount, footer.sectorIndex,
                                      int64_t(footer.seconds), footer.milliseconds}),
                testing::ElementsAre(0, 0, 0, 0, 0));
    const ImageInfo sector = sectors.Await(7).info;
    EXPECT_THAT(
        (std::vector<int64_t>{sector.sectorCount, sector.sectorIndex, int64_t(sector.seconds), sector.milliseconds}),
        testing::ElementsAre(8, 7, 1700000000, 250));
}

TEST(Callbacks, TheLinksErrorsAndMasterReportsArePosted)
{
    const Rig rig(SmallCamera(Model::Scanning));
    const Recorder errors(rig, EVT_ERROR);
    const Recorder reports(rig, EVT_MASTER_STATUS);
    ASSERT_TRUE(rig.camera.RaiseError(-3, 42));
    const Received error = errors.Await();
    EXPECT_EQ(std::tuple(error.size, error.Value(), error.imageNumber), std::tuple(4, -3, 42));

    ASSERT_TRUE(rig.camera.Inform(2, 0));
    EXPECT_EQ(QCX_isMaster(rig), 1);
    size_t count = 0;
    for (const int32_t value : {2, 1})
    {
        ASSERT_TRUE(rig.camera.ReportMaster(value));
        EXPECT_EQ(QCX_isMaster(rig), value == 1);
        const Received report = reports.Await(count++);
        EXPECT_EQ(std::pair(report.size, report.Value()), (std::pair<uint64_t, int64_t>(1, value)));
    }
}

TEST(Callbacks, OneThatThrowsIsLoggedAndCalledAgain)
{
    if (RerunInChild({.environment = LoggingAt(1)}))
        return;
    const Rig rig(SmallCamera(Model::Scanning));
    const QC_PlainCallback fail = [](void*, uint64_t, int32_t imageNumber, uint32_t) {
        // Only Windows can catch a fault.
        if (int* volatile nowhere = nullptr; kOnWindows && imageNumber == 1)
            *nowhere = 1;
        throw 1;
    };
    QCX_registerCallback(rig, uint32_t{EVT_IMAGE8} | EVTF_ALL_CHANNELS, reinterpret_cast<QC_Callback>(fail), 0);
    ASSERT_TRUE(rig.camera.SendFrames(3));
    const auto logged = testing::AllOf(testing::StartsWith("Exception "), testing::HasSubstr(" for Event 2 in "));
    EXPECT_THAT(ReadLoggerLines(), testing::Contains(logged).Times(3));
}

} // namespace
} // namespace Testing
