// What an application commands every kind of camera to do while it captures.
#include "api/kinds/kinds.h"

#include <cmath>
#include <future>

namespace Testing
{
namespace
{

using testing::IsEmpty;

/// Sectors 1, 4 and 5 of 8.
const std::vector<SectorRange> kRanges{{202.5, 270}, {45, 90}, {225, 247.5}};
constexpr uint32_t kTurning = 0;
constexpr uint32_t kScanning = 2;

/// Whether all of an image comes from one turn of a Counting() camera.
bool IsOneTurn(const Received& image)
{
    const std::vector<uint16_t> pixels = image.Pixels();
    return !pixels.empty() && std::ranges::all_of(pixels, [&](uint16_t pixel) { return pixel == pixels.front(); });
}

size_t CountErrors(const Recorder& errors, uint64_t kind)
{
    const std::vector<Received> events = errors.Events();
    return std::ranges::count_if(events, [&](const Received& error) { return error.size == kind; });
}

/// Calls the camera's own correction while the camera sends frames, until it is over.
void CorrectWhileSending(const Rig& rig)
{
    auto result = std::async(std::launch::async, QCX_computeNUC, rig.device, 0);
    const auto isDone = [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    ASSERT_TRUE(WaitUntil([&] { return rig.camera.Get("ST 85") == 1 || isDone(); }));
    while (rig.camera.Get("ST 85") == 1)
        ASSERT_TRUE(rig.camera.SendFrames());
    // The first frame without the flag tells that it is over.
    ASSERT_TRUE(rig.camera.SendFrames());
    ASSERT_TRUE(WaitUntil(isDone));
    EXPECT_EQ(result.get(), QC_OK);
}

/// Sends each turn once the one before has reached every channel's callback, so that no turn is dropped.
void SendTurnsOneByOne(const Rig& rig, const std::list<Recorder>& images, int32_t turns)
{
    for (int32_t turn = 0; turn < turns; ++turn)
    {
        std::vector<size_t> counts;
        for (const Recorder& channel : images)
            counts.push_back(channel.Count());
        ASSERT_TRUE(rig.camera.SendTurns());
        auto count = counts.begin();
        for (const Recorder& channel : images)
            channel.Await(*count++);
    }
}

TEST_P(EveryKind, LosesOnlyTheTurnThatItsOwnCorrectionInterrupts)
{
    if (const char* const reason = GetParam().correction)
        GTEST_SKIP() << reason;
    CameraSettings settings = Counting(GetModel());
    // The Korvex S and X ask whether it is over, and each question shortens it by one frame.
    settings.correctionLength = 3;
    const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
    std::list<Recorder> images, errors;
    for (int32_t channel = 0; channel < ChannelCount(settings); ++channel)
    {
        images.emplace_back(rig, EVT_IMAGE16, Recorder::Hook(), channel);
        errors.emplace_back(rig, ErrorsOf(channel));
    }
    const Recorder progress(rig, EVT_NUC_IN_PROGRESS);
    SendTurnsOneByOne(rig, images, 1);
    ASSERT_TRUE(rig.camera.SendFrames(settings.sectorCount / 2));
    CorrectWhileSending(rig);
    // The rest of the interrupted turn, and two more.
    ASSERT_TRUE(rig.camera.SendTurns());
    SendTurnsOneByOne(rig, images, 2);

    for (const Recorder& channel : images)
    {
        for (const Received& image : channel.Events())
            EXPECT_TRUE(IsOneTurn(image)) << "the image of turn " << TurnOf(image) << " mixes turns";
    }
    for (const Recorder& channel : errors)
        EXPECT_EQ(CountErrors(channel, EVT_ERROR_LOST_SECTORS), 0U);
    // 1 for each frame of the correction, then 0.
    const std::vector<Received> reports = progress.Events();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().size, 0U);
    EXPECT_TRUE(
        std::all_of(reports.begin(), reports.end() - 1, [](const Received& report) { return report.size == 1; }));
}

/// Whether the elevation of a staring image is that of the head, or unknown.
bool IsElevation(const Received& image, double degrees)
{
    constexpr double kTolerance = 0.3;
    return std::isnan(image.info.elevation) || std::abs(image.info.elevation - degrees) < kTolerance;
}

TEST_P(EveryKind, StaresAndGoesBackToItsTiltOnRequest)
{
    if (const char* const reason = GetParam().staring)
        GTEST_SKIP() << reason;
    constexpr double kStart = 5;
    constexpr double kMove = 2;
    constexpr double kTolerance = 0.3;
    // A camera without a head stays level.
    const double start = GetParam().tilts ? kStart : 0;
    const double moved = GetParam().tilts ? kStart + kMove : 0;
    const Rig rig(SmallCamera(GetModel()), Rig::Start::Capturing, kNoCorrection);
    const Recorder panoramas(rig, EVT_IMAGE16);
    const Recorder staring(rig, EVT_STARING16_INFO);
    ASSERT_TRUE(rig.camera.SendTurns());
    panoramas.Await();

    EXPECT_EQ(QCX_StareAt(rig, std::array{90.0, kStart}.data()), QC_OK);
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_TRUE(IsElevation(staring.Await(0), start)) << staring.Await(0).info.elevation;
    EXPECT_EQ(QCX_IsStaring(rig), 1);
    EXPECT_NEAR(QCX_getTiltEx(rig), start, kTolerance);

    EXPECT_EQ(QCX_MoveStaring(rig, std::array{0.0, kMove}.data()), QC_OK);
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_TRUE(IsElevation(staring.Await(1), moved)) << staring.Await(1).info.elevation;
    EXPECT_NEAR(QCX_getTiltEx(rig), moved, kTolerance);

    EXPECT_EQ(QCX_StopStaring(rig, 1), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(QCX_IsStaring(rig), 0);
    EXPECT_EQ(panoramas.Await(1).Pixels(), SideBySide(rig.settings));
    // A head that finds its target by itself may still be on its way.
    EXPECT_TRUE(WaitUntil([&] { return std::abs(QCX_getTiltEx(rig) - start) < kTolerance; })) << QCX_getTiltEx(rig);
}

TEST_P(EveryKind, ScansSectorsOrKeepsTheSettingsForACameraThatCan)
{
    const SectorScanSettings settings{1, kRanges.data(), static_cast<uint32_t>(kRanges.size())};
    const Rig rig(SmallCamera(GetModel()), Rig::Start::Capturing, kNoCorrection);
    const Recorder panoramas(rig, EVT_IMAGE16_INFO);
    ASSERT_TRUE(rig.camera.SendTurns());
    panoramas.Await();
    rig.camera.TakeCommands();
    if (!GetParam().scans)
    {
        EXPECT_EQ(QCX_SetSectorScanSettings(rig, &settings), QC_OK);
        EXPECT_EQ(QCX_SetSectorScan(rig, 1), QC_ERR_ARGUMENT);
        EXPECT_EQ(QCX_SetSectorScan(rig, 0), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
        ASSERT_TRUE(rig.camera.SendTurns());
        panoramas.Await(1);
        return;
    }

    // The application follows the camera's mode as EVT_CAMERA_MODE tells it, from the first frame in that mode.
    const Recorder modes(rig, EVT_CAMERA_MODE);
    const auto follow = [&](uint32_t mode) {
        EXPECT_TRUE(WaitUntil([&] { return modes.Count() > 0 && modes.Events().back().size == mode; }));
        EXPECT_EQ(QCX_SetKorvexMode(rig, mode), QC_OK);
    };
    const auto nextPanorama = [&](int32_t frames) {
        const size_t count = panoramas.Count();
        EXPECT_TRUE(rig.camera.SendFrames(frames));
        panoramas.Await(count);
    };
    ASSERT_EQ(QCX_SetSectorScanSettings(rig, &settings), QC_OK);
    ASSERT_EQ(QCX_SetSectorScan(rig, 1), QC_OK);
    ASSERT_TRUE(rig.camera.SendFrames());
    follow(kScanning);
    // The camera sends the three chosen sectors, and each return to the first composes a panorama.
    nextPanorama(3);
    nextPanorama(3);
    // The camera stops after the first sector of a pass, which is then lost: the first frame of the whole turn, before
    // the application knows of the stop, ends it, and the turn goes on from that frame.
    ASSERT_EQ(QCX_SetSectorScan(rig, 0), QC_OK);
    ASSERT_TRUE(rig.camera.SendFrames());
    follow(kTurning);
    nextPanorama(rig.settings.sectorCount - 1);
    nextPanorama(rig.settings.sectorCount);

    // No two images carry one number.
    std::vector<int32_t> numbers;
    for (const Received& panorama : panoramas.Events())
        numbers.push_back(int32_t{panorama.info.imageNumber}); // A copy: the record is packed.
    EXPECT_TRUE(std::ranges::adjacent_find(numbers, std::greater_equal()) == numbers.end())
        << testing::PrintToString(numbers);
    // A turn, two passes and two turns: nothing of the pass that was cut short.
    EXPECT_EQ(numbers.size(), 5U) << testing::PrintToString(numbers);
}

} // namespace
} // namespace Testing
