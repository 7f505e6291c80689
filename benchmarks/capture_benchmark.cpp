// The largest camera through the exports, from the link's frame callback to the application's image callback.
#include "simulator/camera_link.h"
#include "simulator/processing.h"
#include "stopwatch.h"

#include <quorvan/quorvan_sdk.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace
{

constexpr int64_t kTurns = 200;
constexpr int64_t kWarmUpTurns = 3;
constexpr size_t kPanoramaBytes = size_t{92160} * 1280 * sizeof(uint16_t);

class Counter
{
public:
    static void OnEvent(void* /*data*/, uint64_t /*size*/, const ImageInfo* /*info*/, uint32_t /*id*/, void* counter)
    {
        auto& self = *static_cast<Counter*>(counter);
        const std::scoped_lock guard(self.lock);
        ++self.count;
        self.changed.notify_all();
    }

    /// @return False when it does not get there, because a turn was dropped.
    bool Reach(int64_t wanted)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(30), [&] { return count >= wanted; });
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    int64_t count = 0;
};

/// A line of /proc/self/status, in 16-bit panoramas.
double ReadMemory(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    double kibibytes = 0;
    for (std::string word; status >> word;)
        if (word == key)
            status >> kibibytes;
    return kibibytes * 1024 / kPanoramaBytes;
}

double TimeCopyOfOneTurn()
{
    constexpr int kCopies = 10;
    const std::vector<uint8_t> source(kPanoramaBytes, 1);
    std::vector<uint8_t> destination(kPanoramaBytes, 2);
    benchmark::DoNotOptimize(destination.data());
    double seconds = 0;
    for (int copy = 0; copy < kCopies; ++copy)
        seconds += Time([&] { std::memcpy(destination.data(), source.data(), kPanoramaBytes); });
    return seconds / kCopies;
}

/// An instance that places the sectors of a Korvex X with a parallel loop.
class Capture
{
public:
    explicit Capture(const Simulator::CameraSettings& settings)
    {
        std::filesystem::create_directories(allUsers / "ZRV/Tirano/SDK/Corrections");
        std::ofstream(allUsers / "ZRV/Tirano/SDK/Corrections/KorvexX-5.csv") << "correction;method;7;\n";
        setenv("ALLUSERSPROFILE", allUsers.c_str(), 1);

        DeviceConnection* record = nullptr;
        if (QCX_GetDeviceFromConnectionString(device, settings.address->c_str(), &record) != QC_OK)
            throw std::runtime_error("The simulated camera is not there");
        QCX_loadConfigDevice(device, record);
        record->methods->Destroy(record);
        const auto callback = reinterpret_cast<QC_Callback>(Counter::OnEvent);
        QCX_registerImageCallback(device, EVT_IMAGE16_INFO, callback, &images16, 0);
        QCX_registerImageCallback(device, EVT_IMAGE8_INFO, callback, &images8, 0);
        QCX_startCapture(device);
    }

    ~Capture()
    {
        QCX_CleanUp(device);
        QCX_freeInstance(device);
        std::filesystem::remove_all(allUsers);
    }

    Counter images16;
    Counter images8;

private:
    const std::filesystem::path allUsers = std::filesystem::absolute("build/benchmark-profile");
    QC_Handle device = QCX_newInstance("Benchmark");
};

void CaptureAt92160x1280WithMethod7(benchmark::State& state)
{
    const Simulator::CameraSettings settings = SettingsOf(Simulator::Model::KorvexX);
    Simulator::Camera& camera = Simulator::Link().OfferOnly(settings);
    std::vector<Simulator::Frame> frames(settings.sectorCount);
    std::ranges::generate(frames, [&] { return camera.TakeFrame(); });
    const double copySeconds = TimeCopyOfOneTurn();

    std::ofstream("/proc/self/clear_refs") << 5; // Starts the peak anew.
    const double memoryBefore = ReadMemory("VmRSS:");
    Capture capture(settings);

    // A turn follows as soon as there is sure to be a buffer for it, which is while the last one is being converted.
    int64_t turns = 0;
    bool complete = true;
    const auto sendTurn = [&] {
        for (const Simulator::Frame& frame : frames)
            while (!camera.Push(frame))
                std::this_thread::yield();
        complete = complete && capture.images16.Reach(++turns);
    };
    while (turns < kWarmUpTurns && complete)
        sendTurn();

    const double memoryWhenWarm = ReadMemory("VmRSS:");
    const auto conversionBefore = Simulator::ImageProcessing().ConversionTime();
    const double seconds = Time([&] {
        for ([[maybe_unused]] const auto iteration : state)
            sendTurn();
        complete = complete && capture.images8.Reach(turns);
    });
    if (!complete)
        return state.SkipWithError("A turn was dropped");

    const std::chrono::duration<double> conversion = Simulator::ImageProcessing().ConversionTime() - conversionBefore;
    state.counters["times_a_memcpy"] = seconds / kTurns / copySeconds;
    state.counters["conversion_share"] = conversion.count() / seconds;
    state.counters["peak_panoramas"] = ReadMemory("VmHWM:") - memoryBefore;
    state.counters["growth_in_panoramas"] = ReadMemory("VmRSS:") - memoryWhenWarm;
}

} // namespace

BENCHMARK(CaptureAt92160x1280WithMethod7)->Iterations(kTurns)->UseRealTime()->Unit(benchmark::kMillisecond);
