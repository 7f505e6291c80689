#include "api/support/rig.h"

#include <future>

#include <cmath>

namespace Testing
{
namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr uint32_t kTurning = 0;
constexpr uint32_t kScanning = 2;
constexpr uint32_t kChanging = 6;

const std::string kStart = "ST 2001 1\r";
const std::string kStop = "ST 2001 2\r";

/// Out of order, and one inside another: columns 64 to 127 and 288 to 383, in the sectors 1, 4 and 5 of 8.
const std::vector<SectorRange> kRanges{{202.5, 270}, {45, 90}, {225, 247.5}};

class SectorScan : public testing::Test
{
protected:
    int32_t Choose(const std::vector<SectorRange>& ranges, uint8_t panoramicBackground = 0) const
    {
        const SectorScanSettings settings{panoramicBackground, ranges.data(), static_cast<uint32_t>(ranges.size())};
        return QCX_SetSectorScanSettings(rig, &settings);
    }

    void StartScanning(uint8_t panoramicBackground) const
    {
        EXPECT_EQ(Choose(kRanges, panoramicBackground), QC_OK);
        EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_OK);
        EXPECT_EQ(QCX_SetKorvexMode(rig, kScanning), QC_OK);
    }

    /// Makes every pixel that the camera sends from now on this value.
    void Show(uint16_t level) const
    {
        rig.camera.Change([&](CameraSettings& settings) { settings.pattern = {level, 0, 0, 0}; });
    }

    /// Sends frames up to the one that completes a panorama.
    std::vector<uint16_t> NextPanorama(int32_t frames) const
    {
        const size_t index = panoramas->Count();
        EXPECT_TRUE(rig.camera.SendFrames(frames));
        // Its buffer is back once its callback has it, so the next pass may begin with the next frame.
        return panoramas->Await(index).Pixels();
    }

    /// After a whole turn, a scan's first pass is complete when the second begins.
    std::vector<uint16_t> FirstFullScan() const { return NextPanorama(4); }

    static std::vector<uint16_t> Composed(uint16_t live, uint16_t background)
    {
        std::vector<uint16_t> pixels(512 * 32, background);
        for (auto row = pixels.begin(); row != pixels.end(); row += 512)
        {
            std::fill(row + 64, row + 128, live);
            std::fill(row + 288, row + 384, live);
        }
        return pixels;
    }

    /// Keeps a whole panorama of 700 for the background, starts the scan, and sends its first pass, of 901.
    void ScanAPassOf901() const
    {
        Show(700);
        NextPanorama(8);
        StartScanning(1);
        Show(901);
        EXPECT_TRUE(rig.camera.SendFrames(3));
    }

    /// Leaves the scan stopped for want of a whole panorama, and the camera turning. The pass that found no
    /// background is reported, and not delivered.
    void MakeRestartPending() const
    {
        const Recorder errors(rig, EVT_ERROR);
        StartScanning(1);
        EXPECT_TRUE(rig.camera.SendFrames(4));
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<Received> reported = errors.Events();
            return !reported.empty() && reported.back().size == EVT_ERROR_NO_BUFFER && reported.back().Value() == 1;
        }));
        EXPECT_EQ(panoramas->Count(), 0U);
        EXPECT_EQ(rig.camera.TakeCommands().back(), kStop);
        EXPECT_EQ(QCX_SetKorvexMode(rig, kTurning), QC_OK);
    }

    Rig rig{SmallCamera(Model::KorvexM), Rig::Start::Capturing, kNoCorrection};
    std::optional<Recorder> panoramas{std::in_place, rig, EVT_IMAGE16};
};

TEST_F(SectorScan, TheCameraIsGivenTheMaskAndIsCheckedBeforeItStarts)
{
    EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_ERR_ARGUMENT) << "nothing is chosen";
    rig.camera.TakeCommands();
    StartScanning(0);
    EXPECT_EQ(QCX_SetSectorScan(rig, 0), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 2000 50\r", "ST ? 2000\r", kStart, kStop));

    rig.camera.FailExchange(kStart);
    EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_ERR_SERIAL);
    rig.camera.Set("ST 2000", 51);
    EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_ERR_ARGUMENT);
    EXPECT_EQ(rig.camera.Get("ST 196"), kTurning);
}

TEST_F(SectorScan, TheReplyToTheMaskDecidesTheResult)
{
    for (const auto& [reply, result] : {std::pair<std::optional<std::string>, int32_t>{"ST !\r\n", QC_ERR_ARGUMENT},
                                        {"ST 2000 500\r\n", QC_ERR_FAILED},
                                        {std::nullopt, QC_ERR_SERIAL}})
    {
        rig.camera.Garble("ST 2000", reply);
        EXPECT_EQ(Choose(kRanges), result);
    }
}

TEST_F(SectorScan, ZerosFillWhatIsNotChosenAndBadRangesChangeNothing)
{
    Show(700);
    NextPanorama(8);
    StartScanning(0);
    rig.camera.TakeCommands();
    for (const double bad : {double{NAN}, double{INFINITY}, -1.0, 360.5})
    {
        EXPECT_EQ(Choose({{0, 10}, {bad, 360}}, 1), QC_ERR_ARGUMENT);
        EXPECT_EQ(Choose({{0, bad}}, 1), QC_ERR_ARGUMENT);
    }
    EXPECT_EQ(Choose({{0, 10}, {300, 30}}, 1), QC_ERR_ARGUMENT); // It wraps round.
    EXPECT_EQ(QCX_SetSectorScanSettings(rig, nullptr), QC_ERR_FAILED);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());

    Show(900);
    EXPECT_TRUE(FirstFullScan() == Composed(900, 0));

    // An empty range chooses nothing, even inside a camera sector, and so does a choice of none at all.
    EXPECT_EQ(Choose({{50, 50}}, 1), QC_OK);
    const SectorScanSettings none{1, kRanges.data(), 0};
    EXPECT_EQ(QCX_SetSectorScanSettings(rig, &none), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 2000 0\r", "ST 2000 0\r"));
}

TEST_F(SectorScan, ATurnedPassKeepsTheColumnsThatItsChosenSectorsWerePlacedIn)
{
    // The sectors of a turned panorama land mirrored, and so must the columns that are kept of them.
    QCX_setOrientation(rig, 1);
    Show(700);
    NextPanorama(8);
    StartScanning(0);
    Show(900);
    const std::vector<uint16_t> upright = Composed(900, 0);
    EXPECT_TRUE(FirstFullScan() == std::vector<uint16_t>(upright.rbegin(), upright.rend()));
}

TEST_F(SectorScan, TheLastWholePanoramaFillsWhatIsNotChosen)
{
    for (const uint16_t level : {500, 700})
    {
        Show(level);
        NextPanorama(8);
    }
    StartScanning(1);
    Show(900);
    EXPECT_TRUE(FirstFullScan() == Composed(900, 700));

    // Settings without ranges only choose the background.
    for (const uint8_t panoramic : {0, 1})
    {
        const SectorScanSettings settings{panoramic, nullptr, 3};
        EXPECT_EQ(QCX_SetSectorScanSettings(rig, &settings), QC_OK);
        EXPECT_TRUE(NextPanorama(3) == Composed(900, 700 * panoramic));
    }
}

TEST_F(SectorScan, EachComposedPanoramaIsOnePassWithANumberOfItsOwn)
{
    ScanAPassOf901();
    for (const uint16_t pass : {902, 903})
    {
        Show(pass);
        NextPanorama(3);
    }
    // The camera turns again before the application hears of it: the first sector of its turn ends the last pass.
    EXPECT_EQ(QCX_SetSectorScan(rig, 0), QC_OK);
    Show(1100);
    NextPanorama(1);
    EXPECT_EQ(QCX_SetKorvexMode(rig, kTurning), QC_OK);
    EXPECT_TRUE(NextPanorama(7) == std::vector<uint16_t>(512 * 32, 1100));

    const std::vector<Received> delivered = panoramas->Events();
    ASSERT_EQ(delivered.size(), 5U);
    for (size_t pass = 1; pass <= 3; ++pass)
        EXPECT_TRUE(delivered[pass].Pixels() == Composed(static_cast<uint16_t>(900 + pass), 700)) << pass;
    for (size_t index = 1; index < delivered.size(); ++index)
        EXPECT_LT(delivered[index - 1].imageNumber, delivered[index].imageNumber) << index;
}

TEST_F(SectorScan, TheLastPassComesWhenTheApplicationHearsOfTheStopBeforeTheTurn)
{
    ScanAPassOf901();
    Show(902);
    EXPECT_TRUE(NextPanorama(3) == Composed(901, 700));
    EXPECT_EQ(QCX_SetSectorScan(rig, 0), QC_OK);
    EXPECT_EQ(QCX_SetKorvexMode(rig, kTurning), QC_OK);
    Show(1100);
    EXPECT_TRUE(NextPanorama(1) == Composed(902, 700));
    EXPECT_TRUE(NextPanorama(7) == std::vector<uint16_t>(512 * 32, 1100));
}

TEST_F(SectorScan, APassThatTheCamerasCorrectionInterruptsIsLostAndReported)
{
    ScanAPassOf901();
    Show(902);
    EXPECT_TRUE(NextPanorama(1) == Composed(901, 700));
    const Recorder errors(rig, EVT_ERROR);

    // The pass of 902 has its first sector when the correction comes, and goes on after it without that sector, as
    // that of 950: neither is delivered, and each is reported.
    rig.camera.Correct(1);
    EXPECT_TRUE(rig.camera.SendFrames(1));
    Show(950);
    EXPECT_TRUE(rig.camera.SendFrames(1));
    Show(960);
    EXPECT_TRUE(NextPanorama(4) == Composed(960, 700));
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<Received> reported = errors.Events();
        return !reported.empty() && reported.back().size == EVT_ERROR_NO_BUFFER && reported.back().Value() == 2;
    }));
}

TEST_F(SectorScan, ATurnWhoseSectorsGoIntoTheNextOnesPassIsReported)
{
    // The camera turns while the application takes it for scanning, and loses the frames from a turn's second sector
    // to the next turn's first: what is left of both makes one pass, handed on under the later number.
    const Recorder errors(rig, EVT_ERROR);
    EXPECT_EQ(Choose(kRanges), QC_OK);
    EXPECT_EQ(QCX_SetKorvexMode(rig, kScanning), QC_OK);
    rig.camera.Spoil(Simulator::FrameFault::Lost, 8, 1);
    EXPECT_TRUE(rig.camera.SendFrames(17));
    EXPECT_EQ(panoramas->Await(0).imageNumber, 2);
    EXPECT_TRUE(WaitUntil([&] {
        return std::ranges::any_of(errors.Events(), [](const Received& report) {
            return report.size == EVT_ERROR_NO_BUFFER && report.imageNumber == 1;
        });
    }));
}

TEST_F(SectorScan, APassThatFindsNoBufferIsReportedOnce)
{
    Show(700);
    NextPanorama(8);
    const Recorder errors(rig, EVT_ERROR);
    std::promise<void> release;
    const auto released = release.get_future().share();
    std::atomic<int32_t> held = 0;
    const Recorder slow(rig, EVT_IMAGE16_INFO, [&, released](const Received&) {
        ++held;
        released.wait_for(kPatience);
    });
    StartScanning(1);
    // The first pass is held in its callback, but its buffer is back once the callback has it: the second and the
    // third wait in the two buffers, so the fourth finds none.
    Show(901);
    EXPECT_TRUE(rig.camera.SendFrames(4));
    EXPECT_TRUE(WaitUntil([&] { return held > 0; }));
    EXPECT_TRUE(rig.camera.SendFrames(3));
    EXPECT_TRUE(rig.camera.SendFrames(3));
    EXPECT_TRUE(rig.camera.SendFrames(2));
    release.set_value();
    // Once the third pass has come, both buffers are free again.
    ASSERT_TRUE(WaitUntil([&] { return panoramas->Count() == 4; }));
    Show(905);
    EXPECT_TRUE(NextPanorama(4) == Composed(905, 700));

    // The last of the posts always comes, and says how many were dropped so far.
    ASSERT_TRUE(WaitUntil([&] { return errors.Count() > 0; }));
    for (const Received& error : errors.Events())
        EXPECT_EQ(error.size, EVT_ERROR_NO_BUFFER);
    EXPECT_EQ(errors.Events().back().Value(), 1);
}

/// The columns of a composed panorama of live 900 on a background of 700 that are live, or -1 for one that is neither
/// or not the same in every row.
std::vector<int32_t> LiveColumns(const std::vector<uint16_t>& pixels)
{
    std::vector<int32_t> live;
    for (int32_t column = 0; column < 512; ++column)
    {
        const uint16_t top = pixels[column];
        for (size_t row = 1; row < 32; ++row)
            if (pixels[row * 512 + column] != top || (top != 900 && top != 700))
                return {-1, column};
        if (top == 900)
            live.push_back(column);
    }
    return live;
}

std::vector<int32_t> ColumnsFrom(std::initializer_list<std::pair<int32_t, int32_t>> spans)
{
    std::vector<int32_t> columns;
    for (const auto& [first, end] : spans)
        for (int32_t column = first; column < end; ++column)
            columns.push_back(column);
    return columns;
}

TEST_F(SectorScan, APassIsComposedWithTheRangesThatItWasScannedUnderWhenTheyChange)
{
    // Camera sectors 0 and 1; the fixture's ranges take 1, 4 and 5.
    const std::vector<SectorRange> other{{0, 90}};
    const std::vector<int32_t> otherColumns = ColumnsFrom({{0, 128}});
    const std::vector<int32_t> rangeColumns = ColumnsFrom({{64, 128}, {288, 384}});
    Show(700);
    NextPanorama(8);
    panoramas.emplace(rig, EVT_IMAGE16);
    const Recorder eightBit(rig, EVT_IMAGE8);
    const Recorder errors(rig, EVT_ERROR);
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    StartScanning(1);
    Show(900);

    // Frames in between that fall on every point of a pass of either choice, from before its first sector to its
    // end.
    bool toOther = true;
    for (const int32_t frames : {1, 2, 3, 4, 1, 1, 2, 3, 1, 4, 2})
    {
        // A pass whose buffer is still taken is dropped, and reported as well; this keeps them few.
        EXPECT_TRUE(WaitUntil([&] { return eightBit.Count() == panoramas->Count(); }));
        EXPECT_EQ(Choose(std::exchange(toOther, !toOther) ? other : kRanges, 1), QC_OK);
        EXPECT_TRUE(rig.camera.SendFrames(frames));
    }
    // Every pass that began is delivered or reported, but the last, which goes on, unless it found no buffer.
    std::vector<int32_t> begun;
    for (const Received& sector : sectors.Events())
        if (begun.empty() || begun.back() != sector.imageNumber)
            begun.push_back(sector.imageNumber);
    const auto accounted = [&] {
        int64_t dropped = 0;
        for (const Received& error : errors.Events())
            if (error.size == EVT_ERROR_NO_BUFFER)
                dropped = std::max(dropped, error.Value());
        return std::ssize(panoramas->Events()) + dropped;
    };
    EXPECT_TRUE(WaitUntil([&] { return accounted() >= std::ssize(begun) - 1; }));
    const std::vector<Received> reported = errors.Events();
    const bool lastReported = !reported.empty() && reported.back().imageNumber == begun.back();
    EXPECT_EQ(accounted(), std::ssize(begun) - (lastReported ? 0 : 1)) << testing::PrintToString(begun);

    const std::vector<Received> delivered = panoramas->Events();
    EXPECT_GE(delivered.size(), 3U);
    for (const Received& pass : delivered)
    {
        const std::vector<int32_t> live = LiveColumns(pass.Pixels());
        EXPECT_TRUE(live == otherColumns || live == rangeColumns)
            << "pass " << pass.imageNumber << ": " << testing::PrintToString(live);
    }
}

TEST_F(SectorScan, BeforeTheApplicationTellsTheModeEachPassIsReportedAsATurnWithoutItsLastSector)
{
    Show(700);
    NextPanorama(8);
    const size_t wholeTurns = panoramas->Count();
    const Recorder errors(rig, EVT_ERROR);
    EXPECT_EQ(Choose(kRanges), QC_OK);
    EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_OK);

    // Four passes over the sectors 1, 4 and 5, and the first sector of a fifth, which ends the fourth.
    constexpr int64_t kPasses = 4;
    EXPECT_TRUE(rig.camera.SendFrames(kPasses * 3 + 1));
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Received> reported = errors.Events();
        return !reported.empty() && reported.back().size == EVT_ERROR_NO_BUFFER && reported.back().Value() == kPasses;
    }));
    // The lost sectors are reported too.
    EXPECT_EQ(panoramas->Count(), wholeTurns);
}

TEST_F(SectorScan, WithoutAWholePanoramaItReportsThePassStopsFetchesOneAndStartsAgain)
{
    MakeRestartPending();
    Show(700);
    NextPanorama(8);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST ? 196\r", "ST ? 2000\r", kStart));

    EXPECT_EQ(QCX_SetKorvexMode(rig, kScanning), QC_OK);
    Show(900);
    EXPECT_TRUE(FirstFullScan() == Composed(900, 700));
}

TEST_F(SectorScan, TheApplicationsStopCancelsARestart)
{
    MakeRestartPending();
    EXPECT_EQ(QCX_SetSectorScan(rig, 0), QC_OK);
    NextPanorama(8);
    EXPECT_THAT(rig.camera.TakeCommands(), Not(Contains(kStart)));
}

TEST_F(SectorScan, AStartWaitsWhileTheCameraChangesItsMode)
{
    EXPECT_EQ(Choose(kRanges), QC_OK);
    rig.camera.TakeCommands();
    EXPECT_EQ(QCX_SetKorvexMode(rig, kChanging), QC_OK);
    auto started = std::async(std::launch::async, QCX_SetSectorScan, rig.device, int8_t{1});
    EXPECT_TRUE(WaitUntil([&] { return !rig.camera.TakeCommands().empty(); }));
    NextPanorama(8);
    EXPECT_EQ(rig.camera.Get("ST 2001"), 0);

    EXPECT_EQ(QCX_SetKorvexMode(rig, kTurning), QC_OK);
    EXPECT_EQ(started.get(), QC_OK);
    EXPECT_EQ(rig.camera.Get("ST 2001"), 1);
}

/// Returns when the processing thread is about to wait for a camera that stays busy.
void BlockRestart(const Rig& rig)
{
    EXPECT_EQ(QCX_SetKorvexMode(rig, kChanging), QC_OK);
    EXPECT_TRUE(rig.camera.SendTurns());
    EXPECT_TRUE(WaitUntil([&] { return testing::Value(rig.camera.TakeCommands(), Contains("ST ? 2000\r")); }));
}

TEST_F(SectorScan, AWaitingRestartDoesNotHoldUpDisconnecting)
{
    MakeRestartPending();
    BlockRestart(rig);
    EXPECT_EQ(QCX_disconnect(rig), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

TEST_F(SectorScan, AWaitingRestartDoesNotHoldUpFreeingTheInstance)
{
    MakeRestartPending();
    BlockRestart(rig);
    panoramas.reset();
    EXPECT_EQ(QCX_freeInstance(std::exchange(rig.device, nullptr)), QC_OK);
}

TEST_F(SectorScan, AWaitInACallbackThatHoldsTheFramesUpDoesNotHoldUpDisconnecting)
{
    EXPECT_EQ(QCX_SetKorvexMode(rig, kChanging), QC_OK);
    std::atomic<bool> called = false;
    const Recorder footers(rig, EVT_FRAME_FOOTER, [&](const Received&) {
        called = true;
        EXPECT_EQ(QCX_SetSectorScan(rig, 0), QC_ERR_FAILED);
    });
    EXPECT_TRUE(rig.camera.Push(rig.camera.TakeFrame()));
    EXPECT_TRUE(WaitUntil([&] { return called.load(); }));
    EXPECT_EQ(QCX_disconnect(rig), QC_OK);
}

TEST(SectorScanThenTurning, ALostSectorIsFilledWhereTheBackgroundWas)
{
    WriteFile(SdkFolder() / "config.csv", "hardware;lost_sector_value;0x12;\n");
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, kNoCorrection);
    const Recorder panoramas(rig, EVT_IMAGE16);
    rig.camera.Change([&](CameraSettings& settings) { settings.pattern = {900, 0, 0, 0}; });
    const SectorScanSettings settings{0, kRanges.data(), 3};
    ASSERT_EQ(QCX_SetSectorScanSettings(rig, &settings), QC_OK);
    ASSERT_EQ(QCX_SetSectorScan(rig, 1), QC_OK);
    ASSERT_EQ(QCX_SetKorvexMode(rig, kScanning), QC_OK);

    // Both buffers are composed, with zeros around the chosen sectors, the last of which ends before sector 6.
    ASSERT_TRUE(rig.camera.SendFrames(7));
    panoramas.Await(1);
    ASSERT_EQ(QCX_SetSectorScan(rig, 0), QC_OK);
    ASSERT_EQ(QCX_SetKorvexMode(rig, kTurning), QC_OK);
    rig.camera.Spoil(Simulator::FrameFault::Lost, 1, 6);
    ASSERT_TRUE(rig.camera.SendTurns());

    std::vector<uint16_t> expected(512 * 32, 900);
    for (auto row = expected.begin(); row != expected.end(); row += 512)
        std::fill(row + 384, row + 448, 0x1212);
    EXPECT_TRUE(panoramas.Await(2).Pixels() == expected);
}

TEST(SectorScanAfterCleaningUp, OnlyStoresTheSettingsOnEveryCameraAndWaitsForNone)
{
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n");
    for (int32_t model = 0; model < static_cast<int32_t>(Model::Count); ++model)
    {
        const Rig rig(SmallCamera(static_cast<Model>(model)), Rig::Start::Configured);
        QCX_CleanUp(rig);
        const SectorScanSettings settings{1, kRanges.data(), 3};
        EXPECT_EQ(QCX_SetSectorScanSettings(rig, &settings), QC_OK) << *rig.settings.name;
        EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_ERR_ARGUMENT) << *rig.settings.name;

        // Nor is there a camera whose change of mode a stop would wait for.
        EXPECT_EQ(QCX_SetKorvexMode(rig, kChanging), QC_OK);
        auto stopped = std::async(std::launch::async, QCX_SetSectorScan, rig.device, int8_t{0});
        EXPECT_TRUE(WaitUntil([&] { return stopped.wait_for(0s) == std::future_status::ready; })) << *rig.settings.name;
        EXPECT_EQ(QCX_SetKorvexMode(rig, kTurning), QC_OK);
        EXPECT_EQ(stopped.get(), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty()) << *rig.settings.name;
    }
}

TEST(SectorScanAfterCleaningUp, DoesNotStartOnRangesThatTheCameraHeldBefore)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Configured);
    const std::vector<SectorRange> before{{0, 90}};
    const SectorScanSettings sent{0, before.data(), 1};
    ASSERT_EQ(QCX_SetSectorScanSettings(rig, &sent), QC_OK);
    QCX_CleanUp(rig);
    const SectorScanSettings kept{0, kRanges.data(), 3};
    ASSERT_EQ(QCX_SetSectorScanSettings(rig, &kept), QC_OK);
    ASSERT_EQ(rig.Configure(), QC_OK);
    EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_ERR_ARGUMENT);
}

TEST(SectorScanOfAnotherCamera, OnlyStoresItsSettings)
{
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Configured);
    const SectorScanSettings settings{1, kRanges.data(), 3};
    EXPECT_EQ(QCX_SetSectorScanSettings(rig, &settings), QC_OK);
    EXPECT_EQ(QCX_SetKorvexMode(rig, kChanging), QC_OK);
    EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_SetSectorScan(rig, 0), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

} // namespace
} // namespace Testing
