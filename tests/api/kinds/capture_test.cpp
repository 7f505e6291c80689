// What an application does with every kind of camera while it captures.
#include "api/kinds/kinds.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace Testing
{
namespace
{

using testing::Each;
using testing::Le;

/// Long enough for a callback to hold both panorama buffers of a turning camera, and a few whole images.
constexpr int64_t kSlowTurns = 3;
constexpr int64_t kTurns = 4 * kSlowTurns + 1;

bool IsWhole(const CameraSettings& settings)
{
    return settings.sectorCount == 1;
}

/// An image callback that takes as long as the camera needs to send so many turns: it waits until CountSent() has
/// been called that often since it began. Waiting for turns rather than time lets a test count the age of each image.
class SlowImages
{
public:
    SlowImages(QC_Handle device, int32_t channel, int64_t turns)
        : turns(turns), images(device, EVT_IMAGE16, std::bind_front(&SlowImages::Hold, this), channel)
    {
    }
    SlowImages(const SlowImages&) = delete;
    SlowImages& operator=(const SlowImages&) = delete;

    /// Lets the call under way return, and every later one.
    ~SlowImages() { Open(); }

    void CountSent() { ++sent; }
    void Open() { open = true; }

    /// Whether a call waits for turns that have not been sent yet.
    bool IsHolding() const { return holding && sent < until; }

    size_t Count() const { return images.Count(); }

    /// For each image, how many turns the camera had finished after its own when the callback began.
    std::vector<int64_t> Ages() const
    {
        const std::scoped_lock guard(lock);
        return ages;
    }

private:
    void Hold(const Received& image)
    {
        const int64_t now = sent;
        {
            const std::scoped_lock guard(lock);
            ages.push_back(now - 1 - TurnOf(image));
        }
        until = now + turns;
        holding = true;
        EXPECT_TRUE(WaitUntil([&] { return open || sent >= until; }));
        holding = false;
    }

    const int64_t turns;
    std::atomic<int64_t> sent = 0;
    std::atomic<int64_t> until = 0;
    std::atomic<bool> holding = false;
    std::atomic<bool> open = false;
    mutable std::mutex lock;
    std::vector<int64_t> ages;
    const Recorder images; ///< Last, so that it goes first, once the calls have been let go.
};

/// The kinds share some names of correction files, so each set-up finds only its own.
void WriteOnlyCorrectionFilesOf(const Rig& rig)
{
    std::filesystem::remove_all(SdkFolder() / "Corrections");
    rig.WriteCorrectionFiles(kNoCorrection);
}

/// The images of this size among those from `first` on.
std::vector<Received> ImagesOfSize(const Recorder& images, size_t first, const CameraSettings& settings)
{
    std::vector<Received> found;
    const std::vector<Received> events = images.Events();
    for (size_t index = first; index < events.size(); ++index)
        if (events[index].info.width == settings.channels[0].width * settings.sectorCount &&
            events[index].info.height == settings.channels[0].height)
            found.push_back(events[index]);
    return found;
}

TEST_P(EveryKindAfterAnother, IsSetUpWhileTheOtherCaptures)
{
    // The same kind, too: another camera of it.
    const auto& [kind, before] = GetParam();
    std::filesystem::remove_all(SdkFolder() / "Corrections");
    const Rig rig(SmallCamera(before.model), Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_IMAGE16_INFO);
    ASSERT_TRUE(rig.camera.SendTurns());
    images.Await();

    const CameraSettings settings = SmallCamera(kind.model);
    const Rig next(settings, Rig::Start::Unconfigured);
    WriteOnlyCorrectionFilesOf(next);
    ASSERT_EQ(next.Configure(rig), QC_OK);
    // A scanning camera's odd rows are whole only from its second image on.
    const size_t first = images.Count();
    for (size_t count = 1; count <= 2; ++count)
    {
        ASSERT_TRUE(next.camera.SendTurns()) << "capture stopped";
        ASSERT_TRUE(WaitUntil([&] { return ImagesOfSize(images, first, settings).size() >= count; }))
            << "no image of the new size";
    }
    EXPECT_EQ(ImagesOfSize(images, first, settings).back().Pixels(), SideBySide(settings));
    ImageStatusRecord status{};
    EXPECT_EQ(QCX_getImageStatus(rig, &status, 0), QC_OK);
    EXPECT_EQ(int32_t(status.width), settings.channels[0].width * settings.sectorCount);
    EXPECT_EQ(int32_t(status.height), settings.channels[0].height);
}

/// Sends turns while the callback of one channel is slow. Each turn comes once that callback waits for later ones,
/// and the other channel's for none.
void SendWhileSlow(const Rig& rig, SlowImages& slow, const std::optional<Recorder>& fast)
{
    for (int64_t turn = 0; turn < kTurns; ++turn)
    {
        if (IsWhole(rig.settings))
            rig.camera.Push(rig.camera.TakeFrame());
        else
            ASSERT_TRUE(rig.camera.SendTurns());
        slow.CountSent();
        ASSERT_TRUE(WaitUntil([&] { return slow.IsHolding() && (!fast || fast->Count() > static_cast<size_t>(turn)); }))
            << "after turn " << turn;
    }
}

TEST_P(EveryKind, ReportsWhatASlowCallbackCostsAndKeepsTheOtherChannelsRate)
{
    const CameraSettings settings = Counting(GetModel());
    for (int32_t channel = 0; channel < ChannelCount(settings); ++channel)
    {
        SCOPED_TRACE("slow on channel " + std::to_string(channel));
        const int32_t other = 1 - channel;
        const bool twoChannels = ChannelCount(settings) == 2;
        const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
        const Recorder errors(rig, ErrorsOf(channel));
        std::optional<Recorder> fast, fastErrors;
        if (twoChannels)
        {
            fast.emplace(rig, EVT_IMAGE16, Recorder::Hook(), other);
            fastErrors.emplace(rig, ErrorsOf(other));
        }
        SlowImages slow(rig, channel, kSlowTurns);
        SendWhileSlow(rig, slow, fast);
        slow.Open();

        ASSERT_TRUE(rig.camera.WaitUntilHandled());
        // Every turn is delivered or reported, and none waits for long.
        const auto accounted = [&] { return static_cast<int64_t>(slow.Count()) + CountDropped(errors); };
        EXPECT_TRUE(WaitUntil([&] { return accounted() >= kTurns; }));
        EXPECT_EQ(accounted(), kTurns);
        // A panorama waits for the call under way and for the one in the other buffer; a whole image only for the
        // call under way.
        EXPECT_THAT(slow.Ages(), Each(Le(IsWhole(settings) ? kSlowTurns : 2 * kSlowTurns - 1)));
        if (twoChannels)
        {
            EXPECT_TRUE(WaitUntil([&] { return fast->Count() >= size_t{kTurns}; }));
            EXPECT_EQ(fast->Count(), size_t{kTurns});
            EXPECT_EQ(CountDropped(*fastErrors), 0);
        }
    }
}

TEST_P(EveryKind, RaisesEveryRawSectorAndFooterThatWasSent)
{
    if (const char* const reason = GetParam().sectors)
        GTEST_SKIP() << reason;
    const CameraSettings settings = SmallCamera(GetModel());
    const auto sent = size_t{kTurns} * settings.sectorCount;
    // A slow image callback costs turns, but no sector.
    for (int32_t slowChannel = -1; slowChannel < ChannelCount(settings); ++slowChannel)
    {
        SCOPED_TRACE(slowChannel < 0 ? "no slow callback" : "slow on channel " + std::to_string(slowChannel));
        const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
        std::list<Recorder> sectors;
        for (int32_t channel = 0; channel < ChannelCount(settings); ++channel)
            sectors.emplace_back(rig, EVT_RAW_SECTOR, Recorder::Hook(), channel);
        const Recorder footers(rig, EVT_FRAME_FOOTER);
        std::optional<SlowImages> slow;
        if (slowChannel >= 0)
            slow.emplace(rig, slowChannel, INT32_MAX);
        ASSERT_TRUE(rig.camera.SendTurns(kTurns));

        for (const Recorder& channel : sectors)
            EXPECT_EQ(channel.Count(), sent);
        EXPECT_EQ(footers.Count(), sent);
    }
}

std::atomic<int> calls;
void CountCall(void* /*data*/, uint64_t /*size*/, int32_t /*imageNumber*/, uint32_t /*id*/)
{
    ++calls;
}

/// Makes an instance for the rig's camera, with registrations that stay, and has it capture until they are called.
QC_Handle StartCapturing(const Rig& rig)
{
    calls = 0;
    const QC_Handle device = QCX_newInstance("Kind");
    EXPECT_EQ(rig.Configure(device), QC_OK);
    for (int32_t channel = 0; channel < ChannelCount(rig.settings); ++channel)
        for (const uint32_t code : {EVT_IMAGE16, EVT_IMAGE8, EVT_RAW_SECTOR})
            QCX_registerCallback(device, code, reinterpret_cast<QC_Callback>(CountCall), channel);
    EXPECT_EQ(QCX_startCapture(device), QC_OK);
    EXPECT_TRUE(rig.camera.SendTurns(2));
    EXPECT_TRUE(WaitUntil([] { return calls >= 2; }));
    return device;
}

TEST_P(EveryKind, IsCleanedUpAndFreedWhileCapturing)
{
    // A handle that is used after it was freed may crash the test.
    if (RerunInChild({}))
        return;
    const Rig rig(SmallCamera(GetModel()), Rig::Start::Unconfigured);
    rig.WriteCorrectionFiles(kNoCorrection);
    // The first instance starts what the process keeps.
    const QC_Handle first = StartCapturing(rig);
    QCX_CleanUp(first);
    ASSERT_EQ(QCX_freeInstance(first), QC_OK);
    const size_t threads = CountThreads();
    const size_t filters = Simulator::ImageProcessing().LiveInstances();

    const QC_Handle device = StartCapturing(rig);
    QCX_CleanUp(device);
    EXPECT_EQ(Simulator::Link().Live(), Simulator::LiveObjects{});
    // An instance that is not set up keeps the settings of a sector scan for later.
    const std::vector<SectorRange> ranges{{45, 90}};
    const SectorScanSettings scan{1, ranges.data(), 1};
    EXPECT_EQ(QCX_SetSectorScanSettings(device, &scan), QC_OK);
    EXPECT_EQ(QCX_freeInstance(device), QC_OK);
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threads; })) << CountThreads() << " after " << threads;
    EXPECT_EQ(Simulator::ImageProcessing().LiveInstances(), filters);
    EXPECT_EQ(Simulator::ImageProcessing().LiveGraphicsBuffers(), 0);
    EXPECT_EQ(Simulator::Gpu().LiveInstances(), 0);

    // A handle that is no live instance is refused.
    EXPECT_EQ(QCX_startCapture(device), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_freeInstance(device), QC_ERR_ARGUMENT);
}

} // namespace
} // namespace Testing
