// Every turn that a sector camera begins is delivered or reported, whichever of its frames never arrive.
#include "api/kinds/kinds.h"

#include <cctype>
#include <future>
#include <set>

namespace Testing
{
namespace
{

using Simulator::FrameFault;

constexpr int32_t kTurns = 4;
constexpr uint16_t kLostMark = 0xC000;

/// Frames of the stream that never reach the library, counted from the first frame of the first turn.
struct Cut
{
    const char* name;
    int32_t first;
    int32_t count;
    bool refused;      ///< By the transit buffers, behind a slow raw-sector callback; else lost on the way.
    int32_t delivered; ///< At most.
};

// 8 sectors a turn. A turn that lacks its last sector cannot be handed on, so it is reported.
const Cut kCuts[] = {
    {"the middle of a turn", 8 + 2, 3, false, kTurns},
    {"the start of a turn", 8, 2, false, kTurns},
    {"the end of a turn", 8 + 4, 4, false, kTurns - 1},
    {"the end of a turn and the start of the next", 8 + 4, 6, false, kTurns - 1},
    {"the end of a turn, refused", 8 + 6, 2, true, kTurns - 1},
    // Only a footer that numbers the turns can tell this from a turn that lost its middle.
    {"the end of a turn and the middle of the next", 8 + 4, 9, false, kTurns - 1},
};

/// Whether the library can tell where the next turn begins: by its number, or by an index that falls back.
bool CanTell(const Cut& cut, const CameraSettings& settings)
{
    const int32_t lastCame = cut.first % 8 - 1;
    const int32_t resumesAt = cut.first % 8 + cut.count;
    return resumesAt < 8 || resumesAt % 8 < lastCame || settings.layout != Simulator::FrameLayout::ShortFooter;
}

/// The one turn whose pixels an image shows where none was lost, or -1 when it shows several.
int64_t OnlyTurnIn(const Received& image)
{
    int64_t turn = -2;
    for (const uint16_t pixel : image.Pixels())
    {
        if ((pixel & kLostMark) == kLostMark)
            continue;
        if (turn != -2 && turn != pixel - int64_t{kCountingBase})
            return -1;
        turn = pixel - int64_t{kCountingBase};
    }
    return turn;
}

/// Sends the stream, with the raw-sector callback of channel 0 holding up the frames behind the one two before the
/// cut while they are pushed: with two transit buffers, one waits and the rest are refused.
void SendRefusing(const Rig& rig, const Cut& cut, std::atomic<int32_t>& holdAt, std::promise<void>& release)
{
    ASSERT_TRUE(rig.camera.SendFrames(cut.first - 2));
    holdAt = 1;
    ASSERT_TRUE(rig.camera.Push(rig.camera.TakeFrame()));
    ASSERT_TRUE(WaitUntil([&] { return holdAt == 0; }));
    EXPECT_TRUE(rig.camera.Push(rig.camera.TakeFrame()));
    for (int32_t frame = 0; frame < cut.count; ++frame)
        EXPECT_FALSE(rig.camera.Push(rig.camera.TakeFrame()));
    release.set_value();
    ASSERT_TRUE(rig.camera.WaitUntilHandled());
    ASSERT_TRUE(rig.camera.SendTurns(kTurns - 2));
}

class EveryKindAndCut : public testing::TestWithParam<std::tuple<Kind, Cut>>
{
protected:
    void SetUp() override { OfferEveryHardwareType(); }
};

TEST_P(EveryKindAndCut, DeliversOrReportsEveryTurnThatTheCameraBegan)
{
    const auto& [kind, cut] = GetParam();
    if (kind.sectors != kTaken)
        GTEST_SKIP() << kind.sectors;
    if (cut.refused)
        WriteFile(SdkFolder() / "transit_buffers.xml", "<a><MaxBuffersCount>2</MaxBuffersCount></a>");
    const CameraSettings settings = Counting(kind.model);
    ASSERT_EQ(settings.sectorCount, 8);
    if (!CanTell(cut, settings))
        GTEST_SKIP() << "its footers do not number the turns";
    const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
    std::list<Recorder> images, errors;
    for (int32_t channel = 0; channel < ChannelCount(settings); ++channel)
    {
        images.emplace_back(rig, uint32_t{EVT_IMAGE16_INFO} | (channel == 0 ? 0U : uint32_t{EVTF_CHANNEL1}));
        errors.emplace_back(rig, ErrorsOf(channel));
    }
    std::atomic<int32_t> holdAt = 0;
    std::promise<void> release;
    const auto released = release.get_future().share();
    const Recorder holder(rig, EVT_RAW_SECTOR, [&, released](const Received&) {
        if (holdAt.exchange(0) != 0)
            released.wait_for(kPatience);
    });

    if (cut.refused)
        SendRefusing(rig, cut, holdAt, release);
    else
    {
        rig.camera.Spoil(FrameFault::Lost, cut.count, cut.first);
        ASSERT_TRUE(rig.camera.SendTurns(kTurns));
    }

    auto channelErrors = errors.begin();
    for (const Recorder& channelImages : images)
    {
        const Recorder& channelReports = *channelErrors++;
        const auto accounted = [&] { return std::ssize(channelImages.Events()) + CountDropped(channelReports); };
        EXPECT_TRUE(WaitUntil([&] { return accounted() >= kTurns; }));
        EXPECT_EQ(accounted(), kTurns);
        // Processing may fall behind and cost a turn more, which is reported as well.
        const std::vector<Received> delivered = channelImages.Events();
        ASSERT_FALSE(delivered.empty());
        EXPECT_LE(std::ssize(delivered), cut.delivered);

        // Each image holds its own turn alone, and is numbered after the one before it; a turn that was cut short
        // shows in none.
        const int64_t cutTurn = OnlyTurnIn(delivered.front()) + 1;
        int32_t lastNumber = 0;
        for (const Received& image : delivered)
        {
            const int32_t number = image.info.imageNumber; // A copy: the record is packed.
            const int64_t turn = OnlyTurnIn(image);
            EXPECT_GE(turn, 0) << "image " << number;
            EXPECT_FALSE(cut.delivered < kTurns && turn == cutTurn) << "image " << number;
            EXPECT_GT(number, lastNumber);
            lastNumber = number;
        }
        const std::vector<Received> reports = channelReports.Events();
        for (const Received& report : reports)
        {
            const auto isReported = [&](const Received& image) { return image.info.imageNumber == report.imageNumber; };
            EXPECT_FALSE(report.size == EVT_ERROR_NO_BUFFER && std::ranges::any_of(delivered, isReported))
                << "reported and delivered: " << report.imageNumber;
        }
        // And an image that shows lost sectors is one whose loss was reported.
        for (const Received& image : delivered)
        {
            const int32_t number = image.info.imageNumber;
            const auto namesIt = [&](const Received& report) {
                return report.size == EVT_ERROR_LOST_SECTORS && report.imageNumber == number;
            };
            const bool lostAny =
                std::ranges::any_of(image.Pixels(), [](uint16_t pixel) { return (pixel & kLostMark) == kLostMark; });
            EXPECT_TRUE(!lostAny || std::ranges::any_of(reports, namesIt)) << "lost sectors unreported in " << number;
        }
    }
}

TEST_P(EveryKind, ReportsTheTurnUnderWayWhenASetUpFreesItsBuffer)
{
    if (const char* const reason = GetParam().sectors)
        GTEST_SKIP() << reason;
    const Rig rig(Counting(GetModel()), Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_IMAGE16_INFO);
    const Recorder errors(rig, EVT_ERROR);
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    ASSERT_TRUE(rig.camera.SendTurns());
    ASSERT_TRUE(rig.camera.SendFrames(4));
    ASSERT_EQ(rig.Configure(), QC_OK);

    // The set-up starts the count of drops again.
    EXPECT_TRUE(WaitUntil([&] { return CountDropped(errors) == 1; }));
    const size_t reportedBefore = errors.Count();
    const int32_t firstNumber = images.Await().info.imageNumber;
    EXPECT_EQ(errors.Events().back().imageNumber, firstNumber + 1);
    ASSERT_TRUE(rig.camera.SendTurns(2));

    // Whether the camera goes on with the turn or begins another after the set-up, each turn that the library began
    // to assemble is delivered or reported, and the one cut short is not delivered as well.
    std::set<int64_t> begun;
    for (const Received& sector : sectors.Events())
        begun.insert(sector.Pixels().at(0) - int64_t{kCountingBase});
    int64_t droppedAfter = 0;
    const auto accounted = [&] {
        const std::vector<Received> reported = errors.Events();
        for (size_t index = reportedBefore; index < reported.size(); ++index)
            if (reported[index].size == EVT_ERROR_NO_BUFFER)
                droppedAfter = std::max(droppedAfter, reported[index].Value());
        return std::ssize(images.Events()) + 1 + droppedAfter;
    };
    EXPECT_TRUE(WaitUntil([&] { return accounted() >= std::ssize(begun); }));
    EXPECT_EQ(accounted(), std::ssize(begun)) << testing::PrintToString(begun);
    for (const Received& image : images.Events())
        EXPECT_NE(TurnOf(image), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindAndCut, testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kCuts)),
                         [](const auto& info) {
                             std::string name = *SettingsOf(std::get<0>(info.param).model).name + "_";
                             for (const char* letter = std::get<1>(info.param).name; *letter != 0; ++letter)
                                 if (std::isalnum(static_cast<unsigned char>(*letter)))
                                     name += *letter;
                             return name;
                         });

} // namespace
} // namespace Testing
