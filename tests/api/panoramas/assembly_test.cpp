/*
 * Tests how frames, each with one sector of a turn, become panoramas: where sectors are placed,
 * what is reported when some are lost, refused or malformed, and how buffers running out, camera
 * modes and corrections interrupt a turn. The tests send frames through a simulated camera and
 * collect the resulting events in Recorders. The pattern usually changes with every turn, so
 * comparing with SideBySide() also reveals sectors left from an earlier one. Several tests block a
 * callback with a promise to fill the buffers in a known order. Images count turns from 1, but the
 * pattern counts them from 0.
 */
#include "api/support/pattern.h"

#include <atomic>
#include <future>

namespace Testing
{
namespace
{

using Simulator::Frame;
using Simulator::FrameFault;
using testing::ElementsAre;

/// Each turn differs from the one before, so that a stale sector shows.
CameraSettings ChangingCamera(Model model = Model::KorvexM)
{
    CameraSettings settings = SmallCamera(model);
    settings.pattern.perTurn = 17;
    return settings;
}

/// The sectors of a small panorama that carry the mark of a lost one.
std::vector<int> LostSectors(const Received& image)
{
    // A lost sector has both top bits of its pixels set. Only the first pixel of each sector, 64
    // apart in the top row, is looked at.
    const Pixels pixels = image.Pixels();
    std::vector<int> lost;
    for (int sector = 0; sector < 8; ++sector)
        if ((pixels.at(sector * 64) & 0xC000) == 0xC000)
            lost.push_back(sector);
    return lost;
}

// For some events the size holds a value instead of a length, such as 1 during a correction and 0
// at its end.
std::vector<uint64_t> Sizes(const Recorder& recorder)
{
    std::vector<uint64_t> sizes;
    for (const Received& event : recorder.Events())
        sizes.push_back(event.size);
    return sizes;
}

class Assembly : public testing::Test
{
protected:
    // The rig has to be declared before the recorders: members are built in this order and
    // destroyed in reverse, so the recorders are gone before the rig they listen to.
    const Rig rig{ChangingCamera(), Rig::Start::Capturing, kNoCorrection};
    Simulator::Camera& camera = rig.camera;
    const Recorder images{rig, EVT_IMAGE16_INFO};
    const Recorder errors{rig, EVT_ERROR};
};

TEST_F(Assembly, WaitsForTheFirstSectorOfATurnAndDescribesThePanorama)
{
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    camera.Change([](CameraSettings& settings) { settings.fixedTime = {1700000000, 250}; });
    // Sectors 0 to 2 of the first turn never arrive. Its other five are passed over without a raw
    // sector event or an error, and the second turn is the first to be assembled, with the image
    // number 2.
    camera.Spoil(FrameFault::Lost, 3);
    ASSERT_TRUE(camera.SendTurns(2));

    const Received image = images.Await();
    EXPECT_EQ(image.Pixels(), SideBySide(rig.settings, 0, 1));
    const ImageInfo info = image.info;
    EXPECT_THAT((std::vector{info.imageNumber, info.sectorCount, info.sectorIndex}), ElementsAre(2, 8, 7));
    EXPECT_THAT((std::vector<uint64_t>{info.seconds, info.milliseconds}), ElementsAre(1700000000, 250));
    EXPECT_THAT((std::vector{info.azimuthStart, info.azimuthEnd}), ElementsAre(0, 360));
    EXPECT_TRUE(std::isnan(info.bearing));
    EXPECT_EQ(sectors.Count(), 8U);
    EXPECT_EQ(errors.Count(), 0U);
}

TEST_F(Assembly, CountsLostSectorsAndStillDeliversTheTurn)
{
    // Five frames pass and two are lost, so sectors 5 and 6 are missing while sector 7 still
    // closes the turn.
    camera.Spoil(FrameFault::Lost, 2, 5);
    ASSERT_TRUE(camera.SendTurns());
    EXPECT_EQ(AsError(errors.Await(0)), Error(EVT_ERROR_LOST_SECTORS, 2, 1));
    EXPECT_THAT(LostSectors(images.Await(0)), ElementsAre(5, 6));

    // Here the first sector is lost. Once assembly is running this counts as a loss, whereas at
    // the very start the turn would be passed over.
    camera.Spoil(FrameFault::Lost);
    ASSERT_TRUE(camera.SendTurns());
    EXPECT_EQ(AsError(errors.Await(1)), Error(EVT_ERROR_LOST_SECTORS, 1, 2));
    EXPECT_THAT(LostSectors(images.Await(1)), ElementsAre(0));
}

TEST_F(Assembly, NeverDeliversATurnWithoutItsLastSector)
{
    // Sector 7 completes a turn, so without it the first turn is not delivered, and the first
    // image to come is the second turn.
    camera.Spoil(FrameFault::Lost, 1, 7);
    ASSERT_TRUE(camera.SendTurns(2));
    EXPECT_EQ(images.Await().Pixels(), SideBySide(rig.settings, 0, 1));
}

TEST_F(Assembly, DropsEachTurnThatFindsNoFreeBuffer)
{
    std::promise<void> release;
    const auto released = release.get_future();
    std::atomic<bool> holding = false;
    // Only the first turn is really held up: after the promise is kept, the wait returns at once.
    // The time limit keeps a failed check from blocking the test for good.
    const Recorder slow(rig, EVT_IMAGE16, [&](const Received&) {
        holding = true;
        released.wait_for(kPatience);
    });
    // The callback holds up the first turn, whose buffer is back once the callback has it. The next two turns wait
    // in the two buffers.
    ASSERT_TRUE(camera.SendTurns());
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));
    ASSERT_TRUE(camera.SendTurns(3));
    // Turn 1 is in the callback and turns 2 and 3 fill the buffers, so turn 4 is dropped. The
    // count adds up: turn 5 then gives 2, not 1.
    EXPECT_EQ(AsError(errors.Await(0)), Error(EVT_ERROR_NO_BUFFER, 1, 4));
    ASSERT_TRUE(camera.SendTurns());
    EXPECT_EQ(AsError(errors.Await(1)), Error(EVT_ERROR_NO_BUFFER, 2, 5));

    // Once the third turn has reached its callback, both buffers are free.
    release.set_value();
    images.Await(2);
    ASSERT_TRUE(camera.SendTurns());
    // The fourth image is turn 6, whose index in the pattern is 5.
    EXPECT_EQ(images.Await(3).Pixels(), SideBySide(rig.settings, 0, 5));
    EXPECT_EQ(errors.Count(), 2U);
}

/// Every sector camera, and both channels of the one that has two.
struct SectorChannel
{
    Model model;
    uint32_t channel;
};

const SectorChannel kSectorChannels[] = {
    {Model::Wardline, 0},       {Model::Demonstrator, 0}, {Model::KorvexUInfrared, 0},
    {Model::KorvexUVisible, 0}, {Model::KorvexS, 0},      {Model::KorvexX, 0},
    {Model::KorvexM, 0},        {Model::KorvexU, 0},      {Model::KorvexU, 1},
};

uint32_t OnChannel(uint32_t event, uint32_t channel)
{
    return channel == 0 ? event : event | EVTF_CHANNEL1;
}

class RawSectors : public testing::TestWithParam<std::tuple<SectorChannel, bool>>
{
};

TEST_P(RawSectors, ComeForEverySectorSentWhenTurnsAreDropped)
{
    const auto [camera, slowImages] = GetParam();
    OfferEveryHardwareType();
    const Rig rig(SmallCamera(camera.model));
    const Recorder sectors(rig, OnChannel(EVT_RAW_SECTOR, camera.channel));
    const Recorder errors(rig, OnChannel(EVT_ERROR, camera.channel));
    std::promise<void> release;
    const auto released = release.get_future().share();
    std::atomic<bool> holding = false;
    // The shared future is copied into the callback, and the flag is set whether or not images are
    // slow, because the test waits for it in both cases.
    const Recorder images(rig, OnChannel(EVT_IMAGE16, camera.channel), [=, &holding](const Received&) {
        holding = true;
        if (slowImages)
            released.wait_for(kPatience);
    });

    // A slow callback holds up the first image, whose buffer is back once the callback has it, and the next two
    // wait in the two buffers: the last two turns find no buffer, and each is reported once. Without it turns may
    // still be dropped, when processing falls behind.
    ASSERT_TRUE(rig.camera.SendTurns());
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));
    ASSERT_TRUE(rig.camera.SendTurns(4));
    // All five turns of eight sectors give raw sector events, including the two for which a slow
    // callback leaves no buffer.
    EXPECT_EQ(sectors.Count(), 5U * 8);
    if (slowImages)
    {
        EXPECT_TRUE(WaitUntil([&] {
            // Only the latest error matters, as its count covers the earlier drops. An empty Error
            // stands in while there is none, since back() must not be called on an empty list.
            const auto [kind, dropped, number] = errors.Count() > 0 ? AsError(errors.Events().back()) : Error();
            return kind == EVT_ERROR_NO_BUFFER && dropped == 2;
        }));
    }
    release.set_value();
    EXPECT_EQ(images.Await(2).size, 2U * 64 * 8 * 32);

    // A dropped turn keeps its number, whoever numbers the turns: the next one that comes has one of its own.
    if (slowImages)
    {
        ASSERT_TRUE(rig.camera.SendTurns());
        // Turns 4 and 5 were dropped, so the next image has to be number 6; reusing a dropped
        // number would show here.
        EXPECT_EQ(images.Await(3).imageNumber, errors.Events().back().imageNumber + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySectorCamera, RawSectors,
                         testing::Combine(testing::ValuesIn(kSectorChannels), testing::Bool()), [](const auto& info) {
                             // Test names must be unique: the Korvex U is listed once for each
                             // channel, and each entry runs both slow and fast.
                             const SectorChannel camera = std::get<0>(info.param);
                             return std::string(*SmallCamera(camera.model).name) + "Channel" +
                                    std::to_string(camera.channel) + (std::get<1>(info.param) ? "Slow" : "Fast");
                         });

/// A raw sector's callback holds up the frames behind it. With two transit buffers, one frame is in the callback and
/// one waits, and those that come meanwhile are refused before anything reads them: the next one shows them lost.
TEST(RefusedFrames, AreReportedAsLostSectorsOnEverySectorCamera)
{
    constexpr int32_t kRefused = 3;
    constexpr int32_t kSlots = 2;
    for (const SectorChannel camera : kSectorChannels)
    {
        // Frames are refused as a whole, before their channels matter, so one run for each model
        // is enough.
        if (camera.channel != 0)
            continue;
        WriteFile(SdkFolder() / "transit_buffers.xml",
                  "<a><MaxBuffersCount>" + std::to_string(kSlots) + "</MaxBuffersCount></a>");
        OfferEveryHardwareType();
        const Rig rig(SmallCamera(camera.model));
        SCOPED_TRACE(*rig.settings.name);
        std::promise<void> release;
        const auto released = release.get_future().share();
        const Recorder errors(rig, EVT_ERROR);
        std::atomic<bool> holding = false;
        const Recorder sectors(rig, EVT_RAW_SECTOR, [&, released](const Received&) {
            holding = true;
            released.wait_for(kPatience);
        });

        ASSERT_TRUE(rig.camera.Push(rig.camera.TakeFrame()));
        ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));
        // Frame 0 is in the callback and frame 1 takes the second slot, so frames 2, 3 and 4 are
        // refused. TakeFrame() moves on to the next sector even when Push() fails, which is what
        // leaves the gap.
        for (int32_t frame = 1; frame < kSlots + kRefused; ++frame)
            EXPECT_EQ(rig.camera.Push(rig.camera.TakeFrame()), frame < kSlots);
        release.set_value();
        // The next frame may only be sent when the slots are free again, or it would be refused as
        // well. It carries sector 5 and so shows that 2, 3 and 4 are missing.
        ASSERT_TRUE(rig.camera.WaitUntilHandled());
        ASSERT_TRUE(rig.camera.SendFrames());

        EXPECT_TRUE(WaitUntil([&] { return std::ssize(sectors.Events()) == kSlots + 1; }));
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<Received> reported = errors.Events();
            return !reported.empty() && AsError(reported.back()) == Error(EVT_ERROR_LOST_SECTORS, kRefused, 1);
        }));
    }
}

TEST_F(Assembly, ReportsEachNewCameraModeOnceAndPlacesNothingOfIt)
{
    const Recorder modes(rig, EVT_CAMERA_MODE);
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    size_t reported = 0;
    for (const uint64_t mode : {6, 3, 7, 0})
    {
        // This looks back at the mode before: neither of its two frames may have given a sector.
        // The last mode, 0, is the ordinary one, and its sectors are not checked.
        EXPECT_EQ(sectors.Count(), 0U);
        camera.Set("ST 196", static_cast<double>(mode));
        ASSERT_TRUE(camera.SendFrames(2));
        EXPECT_EQ(modes.Await(reported++).size, mode);
    }
    EXPECT_EQ(modes.Count(), reported);
    // Frames sent in the other modes must not be counted as lost sectors.
    EXPECT_EQ(errors.Count(), 0U);
}

TEST(LostSectors, AreFilledAsTheSettingSays)
{
    OfferEveryHardwareType("hardware;lost_sector_value;0x12;\n");
    const Rig rig(ChangingCamera(), Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_IMAGE16);
    rig.camera.Spoil(FrameFault::Lost, 1, 1);
    ASSERT_TRUE(rig.camera.SendTurns());
    // Pixel 64 is the first of sector 1, the lost one. The setting is a byte that fills both
    // halves of a pixel, so 0x12 gives 0x1212.
    EXPECT_EQ(images.Await().Pixels()[64], 0x1212);
}

/// A buffer that held a staring image lends a turn's lost sector what it would have after a refill of the whole.
class AfterStaring : public testing::TestWithParam<int32_t>
{
};

TEST_P(AfterStaring, ALostSectorShowsWhatAWholeRefillLeaves)
{
    const int32_t lostSectorValue = GetParam();
    OfferEveryHardwareType("hardware;lost_sector_value;" + std::to_string(lostSectorValue) + ";\n");
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_IMAGE16);
    const Recorder staring(rig, EVT_STARING16_INFO);

    // Each of the two buffers takes a turn, then a staring image at its start.
    ASSERT_TRUE(rig.camera.SendTurns(2));
    images.Await(1);
    const std::array angles{90.0, 1.0};
    ASSERT_EQ(QCX_StareAt(rig, angles.data()), QC_OK);
    ASSERT_TRUE(rig.camera.SendFrames(2));
    staring.Await(1);
    ASSERT_EQ(QCX_StopStaring(rig, 0), QC_OK);
    rig.camera.Spoil(FrameFault::Lost, 1, 1);
    ASSERT_TRUE(rig.camera.SendTurns());

    // The staring image's rows of 64 pixels run on across the first four rows of 512.
    const CameraSettings& camera = rig.settings;
    Pixels expected = SideBySide(camera);
    for (int32_t row = 0; row < 32; ++row)
        for (int32_t column = 64; column < 128; ++column)
        {
            // A staring image has 64 * 32 = 2048 pixels, which are four rows of a panorama. At row
            // 1 and column 70 the position is 582, so the pixel left there is column 6 of the
            // staring image's row 9.
            const int32_t at = row * 512 + column;
            const uint16_t before =
                row < 4 ? camera.PatternPixel(at % 64, at / 64) : camera.PatternPixel(column % 64, row, 1);
            expected[at] = lostSectorValue >= 0 ? 0x1212 : lostSectorValue == -1 ? before | 0xC000 : before;
        }
    EXPECT_EQ(images.Await(2).Pixels(), expected);
}

// 0x12 stands for the values from 0 up, which overwrite the sector; -1 keeps the old pixels but
// sets their two top bits, and -2 leaves them as they are.
INSTANTIATE_TEST_SUITE_P(EveryFill, AfterStaring, testing::Values(0x12, -1, -2));

TEST(CameraCorrection, IsAnnouncedAndCostsTheTurnThatItInterrupts)
{
    for (const Model model : {Model::Demonstrator, Model::KorvexS, Model::KorvexU})
    {
        const Rig rig(ChangingCamera(model), Rig::Start::Capturing, kNoCorrection);
        SCOPED_TRACE(*rig.settings.name);
        const Recorder images(rig, EVT_IMAGE16);
        const Recorder corrections(rig, EVT_NUC_IN_PROGRESS);
        const Recorder sectors(rig, EVT_RAW_SECTOR);
        ASSERT_TRUE(rig.camera.SendFrames(3));
        // The two frames after the first three are marked as taken during a correction.
        // SendTurns() counts the turn already begun as its first, so the second one is whole.
        rig.camera.Correct(2);
        ASSERT_TRUE(rig.camera.SendTurns(2));

        EXPECT_THAT(Sizes(corrections), ElementsAre(1, 1, 0));
        // Three sectors came before the correction and eight from the next turn. The rest of the
        // interrupted turn gives no raw sectors, even those sent after the correction ended.
        EXPECT_EQ(sectors.Count(), 3U + 8);
        EXPECT_EQ(images.Await().Pixels(), SideBySide(rig.settings, 0, 1));
    }
}

TEST(CameraCorrection, MeansNothingToAVisibleSensor)
{
    CameraSettings settings = ChangingCamera();
    settings.channels[0].imageType = 'V';
    const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_IMAGE16);
    const Recorder corrections(rig, EVT_NUC_IN_PROGRESS);
    // Three marked frames are placed like any others, because the channel's image type is not
    // infrared.
    rig.camera.Correct(3);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(images.Await().Pixels(), SideBySide(settings));
    EXPECT_EQ(corrections.Count(), 0U);
}

/// The Korvex U's correction covers both of its channels, however they are placed.
class KorvexUCorrection : public testing::TestWithParam<std::string>
{
};

TEST_P(KorvexUCorrection, LeavesNoSectorFromBeforeItUnmarkedOnEitherChannel)
{
    // Neither level has a top bit set, so a pixel that carries the mark of a lost sector cannot be
    // mistaken for either.
    constexpr uint16_t kBefore = 0x155;
    constexpr uint16_t kAfter = 0x2AA;
    std::atomic<uint16_t> level = kBefore;
    const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Capturing, GetParam());
    rig.camera.Tamper([&](Frame& frame) {
        // Everything ahead of the footer gets the current level, so both channels show whether a
        // sector was sent before or after the correction.
        for (size_t at = 0; at + sizeof(uint16_t) <= frame.footerOffset; at += sizeof(uint16_t))
            std::memcpy(&frame.bytes[at], &level, sizeof(uint16_t));
    });
    const Recorder images(rig, EVT_IMAGE16_INFO);
    const Recorder visibleImages(rig, EVT_IMAGE16_INFO | EVTF_CHANNEL1);

    // The correction interrupts the second turn after three sectors, and the third loses its sector 1.
    ASSERT_TRUE(rig.camera.SendTurns());
    ASSERT_TRUE(rig.camera.SendFrames(3));
    ASSERT_EQ(QCX_computeNUC(rig, 0), QC_OK);
    level = kAfter;
    // Six frames pass first: the five left of the second turn and sector 0 of the third. The gap
    // at sector 1 is where a pixel from before the correction could otherwise show through.
    rig.camera.Spoil(FrameFault::Lost, 1, 6);
    ASSERT_TRUE(rig.camera.SendTurns(2));

    const auto isFresh = [](uint16_t pixel) { return pixel == kAfter || (pixel & 0xC000) == 0xC000; };
    for (const Recorder* const channel : {&images, &visibleImages})
    {
        // The second turn is dropped, so the second image on each channel is the third turn.
        const Received third = channel->Await(1);
        EXPECT_EQ(int32_t{third.info.imageNumber}, 3);
        EXPECT_TRUE(std::ranges::all_of(third.Pixels(), isFresh));
        // Without this check, an image made up only of marks would pass.
        EXPECT_TRUE(std::ranges::any_of(third.Pixels(), [](uint16_t pixel) { return pixel == kAfter; }));
    }
    rig.camera.Tamper({});
}

std::string NamePlacement(const testing::TestParamInfo<std::string>& info)
{
    // The names follow the order of the values in the instantiation below. A value added there
    // needs a name here, or at() throws.
    const std::array<std::string, 3> names{"Default", "Serial", "SideBySide"};
    return names.at(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryPlacement, KorvexUCorrection, testing::Values("", kSerialPlacement, kNoCorrection),
                         NamePlacement);

TEST(SectorPosition, AKorvexMRejectsASectorFarFromItsUsualBearing)
{
    constexpr size_t kBearing = 0x3C;
    OfferEveryHardwareType("Mtol;LearningPeriod;2;\nMtol;Standard deviation;20;\n");
    const Rig rig(ChangingCamera(), Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_IMAGE16);
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    const Recorder errors(rig, EVT_ERROR);
    // Three turns with unchanged bearings give the camera's usual positions before any are
    // shifted; the learning period is set to two.
    for (size_t turn = 0; turn < 3; ++turn)
    {
        ASSERT_TRUE(rig.camera.SendTurns());
        images.Await(turn);
    }

    rig.camera.Tamper([](Frame& frame) {
        // The shift grows with the sector: 19, 20, then 21. With 20 as the setting, sectors 0 and
        // 1 still pass and sector 2 is rejected, hence two more raw sectors and an error that
        // names sector 2 of turn 4.
        frame.SetFooter<int32_t>(kBearing, frame.GetFooter<int32_t>(kBearing) + 19 + frame.sector);
    });
    ASSERT_TRUE(rig.camera.SendFrames(3));
    EXPECT_EQ(sectors.Count(), 3U * 8 + 2);
    // The rejection follows the report at once, and may take its place.
    EXPECT_THAT(AsError(errors.Await()),
                testing::AnyOf(Error(EVT_ERROR_SECTOR_POSITION, 2, 4), Error(EVT_ERROR_WRONG_IMAGE, 'I', 4)));
}

struct FooterKind
{
    Model model;
    uint32_t kind;
    uint32_t size;
};

class EveryFooterKind : public testing::TestWithParam<FooterKind>
{
protected:
    const Rig rig{ChangingCamera(GetParam().model), Rig::Start::Capturing, kNoCorrection};
};

TEST_P(EveryFooterKind, ReachesTheApplicationWithItsRawSector)
{
    const Frame frame = rig.camera.TakeFrame();
    const auto* const footer = &frame.bytes[frame.footerOffset];
    const auto readRecord = [](const Received& event) { return event.As<FooterEventRecord>().at(0); };
    const Recorder footers(rig, EVT_FRAME_FOOTER, [&](const Received& event) {
        // The record holds only a pointer to the footer, so its bytes are compared inside the
        // callback. Afterwards just the pointer's value is used, to match it with the raw sector's
        // extra argument.
        EXPECT_EQ(std::memcmp(readRecord(event).footer, footer, GetParam().size), 0);
    });
    const Recorder sectors(rig, EVT_RAW_SECTOR | EVTF_EXTRA_CALL);
    ASSERT_TRUE(rig.camera.Push(frame));

    const Received sector = sectors.Await();
    const FooterEventRecord record = readRecord(footers.Await());
    EXPECT_THAT((std::vector{record.kind, record.size}), ElementsAre(GetParam().kind, GetParam().size));
    EXPECT_EQ(sector.extra, reinterpret_cast<uintptr_t>(record.footer));
    EXPECT_EQ(sector.imageNumber, 1);
    // The raw sector starts 64 * 32 pixels of two bytes, 4096 bytes, ahead of the footer and runs
    // to the end of the frame, footer included.
    const auto firstByte = frame.bytes.begin() + frame.footerOffset - 64 * 32 * sizeof(uint16_t);
    EXPECT_EQ(sector.bytes, std::vector(firstByte, frame.bytes.end()));
}

TEST_P(EveryFooterKind, ABadFrameIsReportedDroppedAndSignalledBack)
{
    const auto cutAfter = [](size_t size) {
        return [=](Frame& frame) { frame.bytes.resize(frame.footerOffset + size); };
    };
    // The height shrinks along with the data, so the footer is still found right behind the image.
    // That is why this case reports the type 'I' and not 0.
    const auto loseRows = [](Frame& frame) {
        frame.bytes.erase(frame.bytes.begin(), frame.bytes.begin() + 16 * frame.width * sizeof(uint16_t));
        frame.height -= 16;
    };
    const struct
    {
        const char* name;
        std::function<void(Frame&)> spoil;
        // The type is 0 when no whole footer can be read, and 'I' when the footer is read but the
        // frame is refused for another reason.
        int64_t imageType;
    } cases[] = {
        {"no footer", cutAfter(0), 0},
        {"a byte short", cutAfter(GetParam().size - 1), 0},
        {"two bytes", [](Frame& frame) { frame.bytes.resize(2); }, 0},
        {"footer far outside", [](Frame& frame) { frame.height = frame.width = INT32_MAX; }, 0},
        {"footer nowhere", [](Frame& frame) { frame.height = 0; }, 0},
        {"half a sector", loseRows, 'I'},
        {"incomplete footer", [](Frame& frame) { frame.SetFooter<uint16_t>(0, 1); }, 'I'},
    };
    const Recorder images(rig, EVT_IMAGE16);
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    const Recorder errors(rig, EVT_ERROR);
    const Frame good = rig.camera.TakeFrame();
    size_t sent = 0;
    for (const auto& bad : cases)
    {
        SCOPED_TRACE(bad.name);
        Frame frame = good;
        bad.spoil(frame);
        ASSERT_TRUE(rig.camera.Push(frame) && rig.camera.WaitUntilHandled());
        // The image number stays at 1 throughout: bad frames do not advance the turn.
        EXPECT_EQ(AsError(errors.Await(sent++)), Error(EVT_ERROR_WRONG_IMAGE, bad.imageType, 1));
    }
    rig.camera.Spoil(FrameFault::WrongImageType);
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_EQ(AsError(errors.Await(sent++)), Error(EVT_ERROR_WRONG_IMAGE, 'X', 1));
    // Each bad frame is handed back to the link exactly once, so none of them keeps a transit
    // buffer.
    EXPECT_EQ(rig.camera.Counts().signalledBack, static_cast<int64_t>(sent));
    EXPECT_EQ(sectors.Count(), 0U);

    ASSERT_TRUE(rig.camera.SendTurns(2));
    // Sectors 0 and 1 of the first turn were used up by the bad frames. That turn lacks its start,
    // so the second is the first to be delivered.
    EXPECT_EQ(images.Await().Pixels(), SideBySide(rig.settings, 0, 1));
}

TEST_P(EveryFooterKind, IsFoundWhenTheLinkDoesNotTellTheFrameSize)
{
    const Recorder images(rig, EVT_IMAGE16);
    rig.camera.Change([](CameraSettings& settings) { settings.callForm = 0; });
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(images.Await().Pixels(), SideBySide(rig.settings));
}

TEST_P(EveryFooterKind, NoiseInItsPlaceDoesNoLastingHarm)
{
    const Recorder images(rig, EVT_IMAGE16);
    // All 200 frames of the first 25 turns have noise for a footer; the 26th is clean. Noise may
    // or may not yield images, so only the last one is compared.
    rig.camera.Spoil(FrameFault::CorruptFooter, 25 * 8);
    ASSERT_TRUE(rig.camera.SendTurns(26));
    const Pixels expected = SideBySide(rig.settings, 0, 25);
    EXPECT_TRUE(WaitUntil([&] { return images.Count() > 0 && images.Events().back().Pixels() == expected; }));
}

TEST_P(EveryFooterKind, GivesAllRawSectorsAndNoPanoramaWhenOnlySectorsAreWanted)
{
    // The capture is stopped before the mode is changed and started again afterwards.
    ASSERT_EQ(QCX_stopCapture(rig), QC_OK);
    ASSERT_EQ(QCX_SetSectorProcessingOnly(rig, 1, 0), QC_OK);
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    const Recorder images(rig, EVT_IMAGE16);
    ASSERT_EQ(QCX_startCapture(rig), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns(2));

    ASSERT_EQ(sectors.Count(), 16U);
    // Events 7 and 8 are the last sector of one turn and the first of the next, so turns are still
    // numbered although no panorama is built.
    EXPECT_EQ(sectors.Await(7).imageNumber, 1);
    EXPECT_EQ(sectors.Await(8).imageNumber, 2);
    EXPECT_EQ(images.Count(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Footers, EveryFooterKind,
                         testing::Values(FooterKind{Model::KorvexS, 1, 448}, FooterKind{Model::KorvexU, 2, 424},
                                         FooterKind{Model::Demonstrator, 3, 50}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

} // namespace
} // namespace Testing
