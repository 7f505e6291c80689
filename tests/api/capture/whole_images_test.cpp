// A camera that delivers whole images, from the link to the callbacks.
#include "api/support/rig.h"

#include <cmath>

namespace Testing
{
namespace
{

using Simulator::Link;
using testing::ElementsAre;
using Image = std::vector<uint16_t>;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;

CameraSettings ChangingScanner()
{
    CameraSettings settings = SmallCamera(Model::Scanning);
    settings.pattern.perTurn = 17;
    settings.pattern.strayBits = 0x8000;
    return settings;
}

/// The first 16 pixels of the odd rows are those of the image before, and 0 when there was none.
Image ExpectedImage(const CameraSettings& settings, int64_t turn, std::optional<int64_t> turnBefore,
                    bool turned = false)
{
    Image image;
    for (int32_t row = 0; row < kHeight; ++row)
        for (int32_t column = 0; column < kWidth; ++column)
        {
            const auto from = row % 2 == 1 && column < 16 ? turnBefore : turn;
            const int32_t x = turned ? kWidth - 1 - column : column;
            const int32_t y = turned ? kHeight - 1 - row : row;
            image.push_back(from ? settings.PatternPixel(x, y, 0, *from) & 0x3FFF : 0);
        }
    return image;
}

/// @return The turn that the frame shows.
int64_t SendImage(const Rig& rig)
{
    const Simulator::Frame frame = rig.camera.TakeFrame();
    EXPECT_TRUE(rig.camera.Push(frame) && rig.camera.WaitUntilHandled());
    return frame.turn;
}

Image GetOneFrame(QC_Handle device)
{
    Image image(kWidth * kHeight);
    return QCX_getOneFrame(device, image.data(), UINT64_MAX, 0) == 0 ? image : Image();
}

TEST(WholeImages, AreCapturedPausedStoppedAndRestarted)
{
    const Rig rig(ChangingScanner());
    const Recorder images(rig, EVT_IMAGE16);
    const int64_t first = SendImage(rig);
    EXPECT_EQ(images.Await(0).Pixels(), ExpectedImage(rig.settings, first, std::nullopt));

    EXPECT_EQ(QCX_pauseCapture(rig), 0);
    const int64_t hidden = SendImage(rig);
    EXPECT_EQ(images.Count(), 1U);
    EXPECT_EQ(GetOneFrame(rig), ExpectedImage(rig.settings, hidden, first));
    EXPECT_EQ(QCX_resumeCapture(rig), 0);
    const int64_t resumed = SendImage(rig);
    EXPECT_EQ(images.Await(1).Pixels(), ExpectedImage(rig.settings, resumed, hidden));

    EXPECT_EQ(QCX_stopCapture(rig), 0);
    EXPECT_FALSE(rig.camera.SendFrames());
    EXPECT_EQ(QCX_startCapture(rig), 0);
    const int64_t restarted = SendImage(rig);
    EXPECT_EQ(images.Await(2).Pixels(), ExpectedImage(rig.settings, restarted, resumed));
    EXPECT_EQ(rig.camera.Counts().signalledBack, 4);
}

TEST(WholeImages, AreTurnedOnRequestUnlessTheCameraAlreadyIs)
{
    for (const bool upsideDown : {false, true})
    {
        WriteFile(SdkFolder() / "Corrections/Wardline.csv", upsideDown ? "orientation;acquisition_mode;1;\n" : "");
        const Rig rig(SmallCamera(Model::Scanning));
        for (const uint8_t request : {1, 0, 1, 2})
        {
            QCX_setOrientation(rig, request);
            EXPECT_EQ(QCX_getOrientation(rig), request == 1);
            ASSERT_TRUE(rig.camera.SendFrames(2));
            EXPECT_EQ(GetOneFrame(rig), ExpectedImage(rig.settings, 0, 0, (request == 1) != upsideDown));
        }
    }
}

TEST(WholeImages, CarryTheirSlotAndTheLinksTimeStamp)
{
    WriteFile(SdkFolder() / "transit_buffers.xml", "<a><MaxBuffersCount>3</MaxBuffersCount></a>");
    CameraSettings settings = SmallCamera(Model::Scanning);
    settings.fixedTime = {0x100000002, 999};
    const Rig rig(settings);
    const Recorder images(rig, EVT_IMAGE16_INFO);
    const auto now = [] { return static_cast<double>(std::time(nullptr)); };

    for (int32_t callForm = 0; callForm <= 4; ++callForm)
    {
        rig.camera.Change([&](CameraSettings& own) { own.callForm = callForm; });
        ASSERT_TRUE(rig.camera.SendFrames());
        const ImageInfo info = images.Await(callForm).info;
        EXPECT_EQ(+info.imageNumber, callForm % 3);
        if (callForm < 2)
            EXPECT_NEAR(static_cast<double>(info.seconds), now(), 120);
        else
            EXPECT_EQ(std::pair(+info.seconds, +info.milliseconds), std::pair(uint64_t{0x100000002}, 999000U));
    }

    const ImageInfo info = images.Await().info;
    EXPECT_THAT((std::vector<int64_t>{info.size, info.reserved, info.width, info.height, info.sectorCount,
                                      info.sectorIndex, info.bearingPixel, info.elevationPixel, info.targetReached}),
                ElementsAre(83, 0xFFFF, kWidth, kHeight, -1, -1, -1, -1, 0));
    EXPECT_THAT((std::vector<float>{+info.pixelRatio, +info.azimuthStart, +info.azimuthEnd}), ElementsAre(-1, 0, 360));
    EXPECT_TRUE(std::isnan(info.bearing) && std::isnan(info.elevationStart) && std::isnan(info.elevationOffset));
}

TEST(WholeImages, AreConvertedTo8BitsExceptForTheVisibleKorvexS)
{
    const Rig rig(SmallCamera(Model::Scanning));
    const Recorder images(rig, EVT_IMAGE8);
    QCX_manualLUT(rig, 500, 3000, 0);
    Simulator::ImageProcessing().ClearCalls();
    ASSERT_TRUE(rig.camera.SendFrames());
    std::vector<uint8_t> expected;
    std::ranges::transform(ExpectedImage(rig.settings, 0, std::nullopt), std::back_inserter(expected),
                           Simulator::ConversionTable(500, 3000));
    EXPECT_EQ(images.Await().bytes, expected);
    EXPECT_THAT(ToStrings(Simulator::ImageProcessing().Calls("IPRX_SetImageProperties")),
                ElementsAre("IPRX_SetImageProperties(SDK-0, 16, 14, 1, 64, 32)"));

    const Rig visible(SmallCamera(Model::KorvexSVisible));
    const Recorder wide(visible, EVT_IMAGE16);
    const Recorder narrow(visible, EVT_IMAGE8);
    ASSERT_TRUE(visible.camera.SendFrames());
    EXPECT_EQ(wide.Await().Pixels().back(), visible.settings.PatternPixel(kWidth - 1, kHeight - 1));
    EXPECT_EQ(narrow.Count(), 0U);
    EXPECT_EQ(Simulator::ImageProcessing().Count("IPRX_ProcessImage"), 1);
}

TEST(WholeImages, CanBeCopiedOnlyWhileOneHasBeenWritten)
{
    const Rig rig(SmallCamera(Model::Scanning));
    EXPECT_EQ(GetOneFrame(rig), Image());
    // A frame of another size has the buffers made, and is signalled back, but writes nothing.
    rig.camera.Spoil(Simulator::FrameFault::Short);
    ASSERT_TRUE(rig.camera.SendFrames());
    EXPECT_EQ(GetOneFrame(rig), Image());

    ASSERT_TRUE(rig.camera.SendFrames());
    uint16_t pixels[2] = {1, 1};
    EXPECT_EQ(QCX_getOneFrame(rig, pixels, 0, 0), -1);
    EXPECT_EQ(QCX_getOneFrame(rig, pixels, 2, 1), -1);
    EXPECT_EQ(QCX_getOneFrame(rig, pixels, 2, 0), 0);
    EXPECT_THAT(pixels, ElementsAre(rig.settings.PatternPixel(0, 0), 1));
    EXPECT_EQ(QCX_disconnect(rig), 0);
    EXPECT_EQ(GetOneFrame(rig), Image());
}

TEST(WholeImages, ACallbackSlowerThanTheCameraGetsTheNewestAndTheOthersAreReported)
{
    constexpr int32_t kFramesPerCall = 4;
    constexpr int32_t kCalls = 20;
    // With two slots one image is delivered and one waits, and the frames that find no slot are refused.
    for (const char* slots : {"128", "2"})
        for (const Model model : {Model::Scanning, Model::ScanningFirst, Model::KorvexSVisible})
        {
            WriteFile(SdkFolder() / "transit_buffers.xml",
                      std::string("<a><MaxBuffersCount>") + slots + "</MaxBuffersCount></a>");
            const Rig rig(SmallCamera(model));
            SCOPED_TRACE(*rig.settings.name + " with " + slots + " slots");
            // Each frame carries its number as its time. The callback returns after as many frames as it lets come.
            std::atomic<int64_t> sent = 0;
            std::atomic<int32_t> calls = 0;
            std::atomic<int32_t> released = 0;
            std::vector<int64_t> ages;
            const Recorder errors(rig, EVT_ERROR);
            const Recorder images(rig, EVT_IMAGE16_INFO, [&](const Received& image) {
                ages.push_back(sent - static_cast<int64_t>(image.info.seconds));
                const int32_t call = ++calls;
                EXPECT_TRUE(WaitUntil([&] { return released >= call; }));
            });
            const auto send = [&] {
                Simulator::Frame frame = rig.camera.TakeFrame();
                frame.time = {static_cast<uint64_t>(++sent), 0};
                rig.camera.Push(frame);
            };

            send();
            for (int32_t call = 1; call <= kCalls; ++call)
            {
                ASSERT_TRUE(WaitUntil([&] { return calls >= call; }));
                for (int32_t frame = 0; frame < kFramesPerCall; ++frame)
                    send();
                released = call;
            }
            released = std::numeric_limits<int32_t>::max();
            ASSERT_TRUE(rig.camera.WaitUntilHandled());

            const auto reported = [&] {
                int64_t count = 0;
                for (const Received& error : errors.Events())
                    if (error.size == EVT_ERROR_NO_BUFFER)
                        count = std::max(count, error.Value());
                return count;
            };
            EXPECT_TRUE(WaitUntil([&] { return std::ssize(images.Events()) + reported() == sent; }));
            EXPECT_THAT(ages, testing::Each(testing::Le(kFramesPerCall - 1)));
        }
}

TEST(Capture, ARefusedStartLeavesNothingRegisteredAndASecondStartRegistersNothingAgain)
{
    const Rig rig(SmallCamera(Model::Scanning), Rig::Start::Configured);
    Link().ClearCalls();
    Link().Force("RegisterCallBack", 0, 1);
    Link().Force("StartGrabContinuous", 0, 1);
    EXPECT_EQ(QCX_startCapture(rig), -1);
    EXPECT_EQ(QCX_startCapture(rig), -1);
    EXPECT_THAT(ToStrings(Link().Calls()),
                ElementsAre("RegisterCallBack(*, *, *)", "RegisterCallBack(*, *, *)",
                            "RegisterCallBackError(*, 1, *, *)", "RegisterCallBackInfo(*, *, *)",
                            "StartGrabContinuous(*)", "UnRegisterCallBack(*)", "UnRegisterCallBackError(*)",
                            "UnRegisterCallBackInfo(*)"));

    EXPECT_EQ(QCX_startCapture(rig), 0);
    Link().ClearCalls();
    EXPECT_EQ(QCX_startCapture(rig), 0);
    EXPECT_THAT(ToStrings(Link().Calls()), ElementsAre("StartGrabContinuous(*)"));
    EXPECT_TRUE(rig.camera.SendFrames());
}

TEST(Capture, AFrameThatCannotBePreparedForIsLoggedAndSignalledBack)
{
    if (RerunInChild({.environment = LoggingAt(1)}))
        return;
    const Rig rig(SmallCamera(Model::Scanning), Rig::Start::Unconfigured);
    Link().Choose(rig.camera);
    ASSERT_EQ(QCX_findDevice(rig), 0);
    ASSERT_EQ(QCX_startCapture(rig), 0);
    EXPECT_TRUE(rig.camera.SendFrames());
    EXPECT_TRUE(WaitUntil([] {
        return std::ranges::count(ReadLoggerLines(), "Transit buffer processing failed with error code: 0") == 1;
    }));

    // The next frame tries again.
    QCX_SetDeviceParameters(rig, &rig);
    EXPECT_TRUE(rig.camera.SendFrames());
    EXPECT_NE(GetOneFrame(rig), Image());
}

} // namespace
} // namespace Testing
