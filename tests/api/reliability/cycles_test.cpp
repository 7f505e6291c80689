// What an application that runs for months does: make an instance, capture, free it, and again.
#include "api/support/pattern.h"

#include <future>
#include <list>

namespace Testing
{
namespace
{

constexpr int kWarmUpRounds = 10;
constexpr int kRounds = 50;
constexpr int kRoundsPerLargeCycle = 10;

/// The C library counts its own arenas, which grow with the threads that happen to run at once. Smaller leaks are for
/// the leak check of the asan preset.
constexpr size_t kHeapSlack = 192 * 1024;
/// With one thread at a time, the arenas hardly move.
constexpr size_t kQuietHeapSlack = 8 * 1024;

CameraSettings Tiny(Model model)
{
    return Resized(SettingsOf(model), 32, 16, 4);
}

void RunCycle(const Rig& rig)
{
    const QC_Handle device = QCX_newInstance("Cycle");
    ASSERT_EQ(rig.Configure(device), QC_OK);
    {
        const Recorder images(device, EVT_IMAGE16_INFO);
        const Recorder footers(device, EVT_FRAME_FOOTER);
        ASSERT_EQ(QCX_set_EnhPreprocessing(device, 1, 1, -1), QC_OK);
        ASSERT_EQ(QCX_startCapture(device), QC_OK);
        ASSERT_TRUE(rig.camera.SendTurns());
        images.Await();
    }
    QCX_CleanUp(device);
    ASSERT_EQ(QCX_freeInstance(device), QC_OK);
    rig.camera.TakeExchanges();
}

void RunCycles(const Rig& rig, int count)
{
    for (int done = 0; done < count && !testing::Test::HasFailure(); ++done)
        RunCycle(rig);
}

TEST(Cycles, HundredsOfInstancesLeaveThreadsHandlesAndMemoryFlat)
{
    // Between them they start every kind of thread. The large one is worth a team on the processing thread.
    const Rig large(Resized(SettingsOf(Model::KorvexM), 512, 256, 8), Rig::Start::Unconfigured);
    large.WriteCorrectionFiles(kNoCorrection);
    std::list<Rig> rigs;
    for (const auto& [settings, lines] : std::initializer_list<std::pair<CameraSettings, std::string>>{
             {Tiny(Model::KorvexS), "correction;enabled;1;\ncorrection;method;7;\ncorrection;num_threads;2;\n"},
             {Tiny(Model::KorvexX), "correction;enabled;1;\ncorrection;method;8;\ncorrection;num_threads;2;\n"},
             {Tiny(Model::KorvexU), "correction;method;9;\n"},
             {SmallCamera(Model::KorvexSVisible), ""}})
        rigs.emplace_back(settings, Rig::Start::Unconfigured).WriteCorrectionFiles(lines);

    const auto run = [&](int rounds) {
        std::list<std::future<void>> others;
        for (const Rig& rig : rigs)
            others.push_back(std::async(std::launch::async, RunCycles, std::cref(rig), rounds));
        RunCycles(large, rounds / kRoundsPerLargeCycle);
        std::ranges::for_each(others, &std::future<void>::get);
    };
    run(kWarmUpRounds);
    const size_t threads = CountThreads();
    const size_t handles = CountHandles();
    const std::optional<size_t> heap = HeapBytes();
    const size_t filters = Simulator::ImageProcessing().LiveInstances();
    run(kRounds);

    // A team's threads end a moment after the thread that led them.
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threads; })) << CountThreads() << " after " << threads;
    // Each camera has locks of its own.
    EXPECT_LE(CountHandles(), handles + kHandleSlack * rigs.size());
    if (heap)
    {
        EXPECT_LE(*HeapBytes(), *heap + kHeapSlack);
    }
    EXPECT_EQ(Simulator::Link().Live(), Simulator::LiveObjects{});
    EXPECT_EQ(Simulator::ImageProcessing().LiveInstances(), filters);
    EXPECT_EQ(Simulator::ImageProcessing().LiveGraphicsBuffers(), 0);
    EXPECT_EQ(Simulator::Gpu().LiveInstances(), 0);
}

TEST(Cycles, SetUpsOfTheLinksOwnCamerasLeaveMemoryFlat)
{
    // Only a process that has never steered the stand-ins sees them as an application does.
    if (RerunInChild({}))
        return;
    // Their set-ups talk to the camera.
    const std::array names{*Simulator::SettingsOf(Model::Scanning).name, *Simulator::SettingsOf(Model::KorvexX).name};
    const auto cycle = [&](int rounds) {
        for (int done = 0; done < rounds && !testing::Test::HasFailure(); ++done)
            for (const std::string& name : names)
            {
                const QC_Handle device = QCX_newInstance("Cycle");
                ASSERT_EQ(ConfigureFromDiscovery(device,
                                                 [&](const DeviceConnection& record) {
                                                     return record.name != nullptr && record.name == name;
                                                 }),
                          QC_OK)
                    << name;
                QCX_CleanUp(device);
                ASSERT_EQ(QCX_freeInstance(device), QC_OK);
            }
    };
    cycle(kWarmUpRounds);
    const std::optional<size_t> heap = HeapBytes();
    cycle(kRounds);
    if (heap)
    {
        EXPECT_LE(*HeapBytes(), *heap + kQuietHeapSlack);
    }
}

} // namespace
} // namespace Testing
