/*
 * Announces new sector sizes and counts in frame footers during capture and checks whether the
 * instance follows, ignores, refuses or postpones the change. A test either reconfigures the
 * simulated camera, so that its frames really change, or pushes one frame in which the footer
 * alone was altered. The outcome is read from the ICP, the change and error events, the images and
 * the log. Tests of the log run in a child process with its own logging level.
 */
#include "api/support/pattern.h"
#include "imaging/gpu_imports.h"

namespace Testing
{
namespace
{

using Simulator::Frame;
using testing::Contains;
using testing::ElementsAre;

/// The first frame of a small camera with a long footer, which claims another geometry.
Frame Announcing(const Rig& rig, uint16_t width, uint16_t height, uint16_t count)
{
    // The pixels keep the camera's present size and just the footer words are replaced, so the
    // claim and the real frame can disagree.
    Frame frame = rig.camera.TakeFrame();
    frame.SetFooter<uint16_t>(0x08, height);
    frame.SetFooter<uint16_t>(0x0A, width);
    // Index 0 makes this the first sector of a turn, wherever the camera stood.
    frame.SetFooter<uint16_t>(0x10, 0);
    frame.SetFooter<uint16_t>(0x12, count);
    return frame;
}

bool Send(const Rig& rig, const Frame& frame)
{
    // Waiting until the frame is handled lets callers read the shape, events and log right
    // afterwards.
    return rig.camera.Push(frame) && rig.camera.WaitUntilHandled();
}

std::vector<int32_t> Shape(const Rig& rig)
{
    const ICP icp = CurrentIcp(rig);
    return {icp.sector_width, icp.sector_height, icp.sector_count, icp.width, icp.height};
}

// In the order of Shape(): eight sectors of 64 x 32 make an image of 512 x 32.
const std::vector<int32_t> kSmallShape{64, 32, 8, 512, 32};

TEST(GeometryChange, GrowsAndShrinksBuffersSectorsAndFilters)
{
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Capturing, kNoCorrection);
    ASSERT_EQ(QCX_set_EnhPreprocessing(rig, 1, 1, 0), QC_OK);
    const Recorder images(rig, EVT_IMAGE16_INFO);
    const Recorder changes(rig, EVT_GEOMETRY_CHANGED);
    size_t turn = 0;
    // The first size is the one already in use and must not count as a change. The second grows
    // every dimension and the third shrinks them, so the change count equals the turn: 0, 1, 2.
    for (const auto& [width, height, count] : {std::array{64, 32, 8}, {96, 48, 12}, {32, 16, 4}})
    {
        const CameraSettings settings = Resized(rig.settings, width, height, count);
        rig.camera.Configure(settings);
        // The first frame is sent on its own and kept, because the change event has to carry
        // exactly its bytes.
        const Frame first = rig.camera.TakeFrame();
        ASSERT_TRUE(Send(rig, first) && rig.camera.SendTurns());

        ASSERT_EQ(changes.Count(), turn);
        EXPECT_TRUE(turn == 0 || changes.Events().back().bytes == first.bytes);
        const Received image = images.Await(turn++);
        EXPECT_EQ(int32_t{image.info.width}, width * count);
        EXPECT_EQ(image.Pixels(), SideBySide(settings, 0, 0, Simulator::kDeadPixelsStep));
        EXPECT_THAT(Shape(rig), ElementsAre(width, height, count, width * count, height));
        double ratio = 0;
        QCX_getPixelRatio(rig, &ratio, 0);
        // For 96 x 48 x 12 this is 1152 * 4.95 / 48 / 360 = 0.33; the other two sizes give 0.22
        // and 0.11.
        EXPECT_NEAR(ratio, width * count * 4.95 / height / 360, 1e-6);
    }
}

TEST(GeometryChange, MovesTheFooterForALinkThatDoesNotTellTheFrameSize)
{
    CameraSettings settings = SmallCamera(Model::KorvexM);
    settings.callForm = 0;
    const Rig rig(settings, Rig::Start::Capturing, kNoCorrection);
    const Recorder images(rig, EVT_IMAGE16);
    // This frame still has the old 32 rows, so its footer lies where the current geometry expects
    // it. The camera is switched afterwards, when the footer follows 64 * 16 * 2 = 2048 bytes of
    // pixels instead of 4096. In the other order the announcement itself would sit in the wrong
    // place.
    ASSERT_TRUE(Send(rig, Announcing(rig, 64, 16, 8)));

    rig.camera.Configure(Resized(settings, 64, 16, 8));
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(images.Await().Pixels(), SideBySide(rig.camera.Settings()));
}

TEST(GeometryChange, IsFollowedOnlyWhereTheCameraHasTheLastWord)
{
    const std::tuple<Model, std::string, bool> cases[] = {{Model::KorvexS, kSerialPlacement, true},
                                                          {Model::KorvexX, "", true},
                                                          {Model::KorvexM, kNoCorrection, true},
                                                          {Model::KorvexM, kSerialPlacement, false},
                                                          {Model::KorvexU, kNoCorrection, false}};
    for (const auto& [model, lines, follows] : cases)
    {
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, lines);
        SCOPED_TRACE(*rig.settings.name + lines);
        const Recorder images(rig, EVT_IMAGE16_INFO);
        const Recorder changes(rig, EVT_GEOMETRY_CHANGED);
        // The sector size stays the same and the count goes from 8 to 12, so the frames fit
        // whether or not the change is followed: the image then has 49152 or 32768 bytes.
        rig.camera.Configure(Resized(rig.settings, 64, 32, 12));
        ASSERT_TRUE(rig.camera.SendTurns());
        EXPECT_EQ(changes.Count(), follows ? 1U : 0U);
        EXPECT_EQ(images.Await().size, (follows ? 12U : 8U) * 64 * 32 * sizeof(uint16_t));
    }
}

TEST(GeometryChange, IsRefusedFromAFooterThatCannotBeTrusted)
{
    const Rig rig(Resized(SettingsOf(Model::KorvexS), 128, 128, 8), Rig::Start::Capturing, kNoCorrection);
    const Recorder changes(rig, EVT_GEOMETRY_CHANGED);
    const Recorder errors(rig, EVT_ERROR);
    // Both frames claim 32 x 16 x 8, which fits into the frame, and the copy is taken before
    // either is damaged. The one altered word is therefore what gets them refused.
    Frame incomplete = Announcing(rig, 32, 16, 8), wrongType = incomplete;
    incomplete.SetFooter<uint16_t>(0x00, 1);
    wrongType.SetFooter<uint16_t>(0x02, 'X');

    size_t sent = 0;
    // One rig takes all these frames in turn, so a refusal must also leave it fit to judge the
    // next one.
    for (const Frame& frame :
         {incomplete, wrongType, Announcing(rig, 128, 129, 8), Announcing(rig, 128, 0, 8), Announcing(rig, 128, 128, 1),
          Announcing(rig, 128, 128, 0xFFFF), Announcing(rig, 0xFFFF, 0xFFFF, 0xFFFF)})
    {
        SCOPED_TRACE(sent);
        ASSERT_TRUE(Send(rig, frame));
        // For an error event, size holds the error code and not a number of bytes.
        EXPECT_EQ(errors.Await(sent++).size, static_cast<uint64_t>(EVT_ERROR_WRONG_IMAGE));
        EXPECT_THAT(Shape(rig), ElementsAre(128, 128, 8, 1024, 128));
    }
    EXPECT_EQ(changes.Count(), 0U);
}

TEST(GeometryChange, IsRefusedWithItsReasonInTheLog)
{
    // True in the parent, which ends here; the body runs in the child, where the environment sets
    // the logging level.
    if (RerunInChild({.environment = LoggingAt(3)}))
        return;
    const Rig rig(Resized(SettingsOf(Model::KorvexS), 128, 128, 8), Rig::Start::Capturing, kNoCorrection);
    for (const Frame& frame :
         {Announcing(rig, 128, 128, 1), Announcing(rig, 0xFFFF, 0xFFFF, 0xFFFF), Announcing(rig, 128, 256, 8)})
        ASSERT_TRUE(Send(rig, frame));

    // The current width is 8 * 128 = 1024. The refused claim of 65535 sectors of 65535 pixels
    // would be 4294836225 wide, more than a signed 32-bit number holds, so that line is matched by
    // its two ends only.
    const std::string from = "Geometry change from 1024 x 128 (8 sectors) to ";
    EXPECT_THAT(ReadLoggerLines(),
                AllOf(Contains(from + "128 x 128 (1 sectors) refused: fewer than two sectors"),
                      Contains(AllOf(testing::StartsWith(from),
                                     testing::EndsWith(" refused: an image size that cannot be processed"))),
                      Contains(from + "1024 x 256 (8 sectors) refused: sectors larger than the frame"),
                      Not(Contains(testing::HasSubstr("Geometry changed")))));
}

TEST(GeometryChange, ThatCannotBePreparedIsMadeByALaterFooter)
{
    if (RerunInChild({.environment = LoggingAt(3)}))
        return;
    const Rig rig(SmallCamera(Model::KorvexS));
    const Recorder images(rig, EVT_IMAGE16_INFO);
    const Recorder changes(rig, EVT_GEOMETRY_CHANGED);
    ASSERT_TRUE(rig.camera.SendFrames());

    // The stop makes the preparation give up its wait for the graphics processor.
    Simulator::Gpu().ClearCalls();
    Simulator::Gpu().Force("GPU_GetStatus", kGpuStatusBusy);
    rig.camera.Configure(Resized(rig.settings, 96, 48, 12));
    // Pushed without waiting for it to be handled, since its handling hangs on the busy graphics
    // processor until the stop.
    ASSERT_TRUE(rig.camera.Push(rig.camera.TakeFrame()));
    // The preparation must have begun to poll before the stop, or the stop would not interrupt it.
    // The calls were cleared above, so one call is proof.
    ASSERT_TRUE(WaitUntil([] { return Simulator::Gpu().Count("GPU_GetStatus") > 0; }));
    ASSERT_EQ(QCX_stopCapture(rig), QC_OK);
    EXPECT_EQ(changes.Count(), 0U);
    EXPECT_EQ(Shape(rig), kSmallShape);
    EXPECT_THAT(ReadLoggerLines(),
                AllOf(Contains("Geometry change from 512 x 32 (8 sectors) to 1152 x 48 (12 sectors) refused: the "
                               "buffers for it could not be prepared"),
                      Not(Contains(testing::HasSubstr("Geometry changed")))));

    // The processor has to answer again before capture restarts; the first footer of the new turn
    // then makes the change that was given up.
    Simulator::Gpu().ClearForced();
    ASSERT_EQ(QCX_startCapture(rig), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(changes.Count(), 1U);
    EXPECT_EQ(int32_t{images.Await().info.width}, 12 * 96);
}

TEST(GeometryChange, IsLoggedWithTheFooterAlsoWhenItsWidthIsRefused)
{
    if (RerunInChild({.environment = LoggingAt(4)}))
        return;
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Capturing, kNoCorrection);
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    // A width of 0 is refused, yet the frame still counts as a sector: the raw sector arrives and
    // the old shape stays, height and count included.
    ASSERT_TRUE(Send(rig, Announcing(rig, 0, 16, 4)));
    EXPECT_EQ(Shape(rig), kSmallShape);
    EXPECT_EQ(sectors.Count(), 1U);

    // The log holds both the announced change and its refusal. At 16 bytes a row, the last row of
    // the dump starts at 0x1B0 = 432 and ends at 448 = 0x1C0.
    const Lines lines = ReadLoggerLines();
    EXPECT_THAT(lines, Contains("Geometry changed from 512 x 32 (8 sectors) to 0 x 16 (4 sectors)"));
    EXPECT_THAT(lines, Contains("Unexpected new width, not applied"));
    // The frame ends with the footer's 448 bytes, and so does the dump.
    EXPECT_THAT(lines, Contains(AllOf(testing::StartsWith("Footer = "), testing::HasSubstr("0000 : e0 00 49 00 78 00 "),
                                      testing::HasSubstr("01b0 : "), Not(testing::HasSubstr("01c0 : ")))));
}

} // namespace
} // namespace Testing
