// Taking an instance down while it works, and calling it from its own callbacks.
#include "api/support/rig.h"

#include <atomic>

namespace Testing
{
namespace
{

using Simulator::Link;

/// One calls back from the transit thread's deliveries, the other from the processing thread's.
constexpr Model kBothPaths[] = {Model::Scanning, Model::KorvexM};

CameraSettings Streaming(Model model)
{
    CameraSettings settings = SmallCamera(model);
    settings.pace = Simulator::Pace::Lockstep;
    settings.framesAhead = 4;
    return settings;
}

TEST(Lifetime, FreeingACapturingInstanceEndsItsThreadsAndCallbacks)
{
    for (const Model model : kBothPaths)
    {
        Rig rig(Streaming(model), Rig::Start::Capturing, kSerialPlacement);
        static std::atomic<int> entered, left;
        const QC_PlainCallback linger = [](void*, uint64_t, int32_t, uint32_t) {
            ++entered;
            std::this_thread::sleep_for(5ms);
            ++left;
        };
        entered = left = 0;
        for (const uint32_t code : {EVT_IMAGE16, EVT_IMAGE8, EVT_RAW_SECTOR, EVT_ERROR})
            QCX_registerCallback(rig, code, reinterpret_cast<QC_Callback>(linger), 0);
        ASSERT_TRUE(WaitUntil([] { return entered > 20; }));

        const size_t threads = CountThreads();
        EXPECT_EQ(QCX_freeInstance(std::exchange(rig.device, nullptr)), 0);
        const int calls = left;
        EXPECT_FALSE(rig.camera.RaiseError(1, 1));
        EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threads - 5; }));
        EXPECT_EQ(entered, calls);
    }
}

TEST(Lifetime, RegistrationsOutliveDisconnectAndCleanUpWhileOthersCopyAndTurnImages)
{
    for (const Model model : kBothPaths)
    {
        const Rig rig(Streaming(model), Rig::Start::Capturing, kSerialPlacement);
        const Recorder images(rig, EVT_IMAGE16);
        const std::jthread meddler([&](const std::stop_token& stop) {
            std::vector<uint16_t> image(8 * 64 * 32);
            for (uint8_t round = 0; !stop.stop_requested(); ++round)
            {
                QCX_getOneFrame(rig, image.data(), image.size() * 2, 0);
                QCX_setOrientation(rig, round % 2);
                std::this_thread::sleep_for(100us);
            }
        });

        for (int round = 0; round < 6; ++round)
        {
            images.Await(images.Count());
            if (round % 2 == 0)
                EXPECT_EQ(QCX_disconnect(rig), 0);
            else
            {
                QCX_CleanUp(rig);
                QCX_CleanUp(rig);
                EXPECT_EQ(Link().Live(), Simulator::LiveObjects{});
            }
            EXPECT_FALSE(rig.camera.RaiseError(1, 1));
            EXPECT_EQ(QCX_stopCapture(rig), round % 2 == 0 ? 0 : -4);
            ASSERT_EQ(rig.Configure(), 0);
            ASSERT_EQ(QCX_startCapture(rig), 0);
        }
    }
}

TEST(CallsFromCallbacks, ThoseThatWouldFreeSomethingAreRefusedAndTheOthersWork)
{
    for (const Model model : kBothPaths)
    {
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, kSerialPlacement);
        ICP icp{};
        QCX_GetICP(rig, &icp, QC_ICP_CURRENT, 0);
        const Recorder images(rig, EVT_IMAGE16, [&](const Received& image) {
            QCX_CleanUp(rig);
            EXPECT_THAT((std::vector{QCX_freeInstance(rig), QCX_disconnect(rig), QCX_findDevice(rig), rig.Configure(),
                                     QCX_loadConfig(rig, "a.xml"), QCX_setHardwareType(rig),
                                     QCX_loadProfile(rig, "*KORVEX-S"), QCX_UpdateICPFile(rig, &icp, 0, 0),
                                     QCX_RestoreICPBackup(rig, 0), QCX_SetPanoramicCorrectionMode(rig, 0, 0)}),
                        testing::Each(-14));

            std::vector<uint8_t> copy(image.size);
            EXPECT_EQ(QCX_getOneFrame(rig, copy.data(), copy.size(), 0), 0);
            EXPECT_TRUE(copy == image.bytes);
            QCX_setOrientation(rig, 1);
            EXPECT_EQ(QCX_startRotation(rig), 0);
            EXPECT_EQ(QCX_unregisterCallback(rig, QCX_registerCallback(
                                                      rig, EVT_ERROR, [] {}, 0)),
                      0);
            EXPECT_EQ(QCX_freeInstance(QCX_newInstance("Another")), 0);
        });
        for (size_t image = 0; image < 2; ++image)
        {
            ASSERT_TRUE(rig.camera.SendTurns());
            images.Await(image);
        }
    }
}

TEST(CallsFromCallbacks, TheInstanceBeingFreedIsStillTheirsUntilTheyReturn)
{
    for (const Model model : kBothPaths)
    {
        Rig rig(SmallCamera(model), Rig::Start::Capturing, kSerialPlacement);
        const QC_Handle device = rig;
        std::atomic<bool> inside = false, freeing = false, answered = false;
        const Recorder images(rig, EVT_IMAGE16, [&](const Received&) {
            if (inside.exchange(true))
                return;
            EXPECT_TRUE(WaitUntil([&] { return freeing.load(); }));
            // The list of registrations is closed once the free has come to the callbacks.
            int32_t id = 0;
            EXPECT_TRUE(WaitUntil([&] {
                id = QCX_registerCallback(
                    device, EVT_ERROR, [] {}, 0);
                return id < 2 || QCX_unregisterCallback(device, id) != QC_OK;
            }));
            EXPECT_EQ(id, QC_ERR_FAILED);
            EXPECT_EQ(QCX_getVersion(device), QC_VERSION);
            EXPECT_EQ(QCX_disconnect(device), QC_ERR_BUSY);
            EXPECT_EQ(QCX_freeInstance(device), QC_ERR_BUSY);
            answered = true;
        });
        // A whole image is signalled back only once its callbacks have returned.
        ASSERT_TRUE(rig.settings.sectorCount > 1 ? rig.camera.SendTurns() : rig.camera.Push(rig.camera.TakeFrame()));
        ASSERT_TRUE(WaitUntil([&] { return inside.load(); }));
        freeing = true;
        EXPECT_EQ(QCX_freeInstance(std::exchange(rig.device, nullptr)), QC_OK);
        EXPECT_TRUE(answered);
    }
}

TEST(CallsFromCallbacks, CaptureCanBeStoppedAndStartedAgain)
{
    for (const Model model : kBothPaths)
    {
        const Rig rig(Streaming(model), Rig::Start::Configured, kSerialPlacement);
        std::atomic<int> restarts = 5;
        std::atomic<bool> started = false;
        const Recorder images(rig, EVT_IMAGE16, [&](const Received&) {
            EXPECT_TRUE(WaitUntil([&] { return started.load(); }));
            EXPECT_EQ(QCX_stopCapture(rig), 0);
            if (restarts-- > 0)
            {
                EXPECT_EQ(QCX_startCapture(rig), 0);
            }
        });
        ASSERT_EQ(QCX_startCapture(rig), 0);
        started = true;
        images.Await(5);
        EXPECT_FALSE(rig.camera.RaiseError(1, 1));

        EXPECT_EQ(QCX_disconnect(rig), 0);
        ASSERT_EQ(rig.Configure(), 0);
        const size_t count = images.Count();
        ASSERT_EQ(QCX_startCapture(rig), 0);
        images.Await(count);
    }
}

TEST(CallsFromCallbacks, OneThatTheApplicationIsWaitingForCannotRestartCapture)
{
    const Rig rig(SmallCamera(Model::Scanning));
    std::atomic<bool> inside = false;
    const Recorder images(rig, EVT_IMAGE16, [&](const Received&) {
        inside = true;
        EXPECT_TRUE(WaitUntil([] { return Link().Count("StopGrabContinuous") > 0; }));
        EXPECT_EQ(QCX_stopCapture(rig), 0);
        EXPECT_EQ(QCX_startCapture(rig), -14);
    });
    ASSERT_TRUE(rig.camera.Push(rig.camera.TakeFrame()));
    ASSERT_TRUE(WaitUntil([&] { return inside.load(); }));
    EXPECT_EQ(QCX_stopCapture(rig), 0);
    EXPECT_EQ(images.Count(), 1U);
}

} // namespace
} // namespace Testing
