// The largest camera through the exports, from the link's frame callback to the application's 8-bit image callback.
// A plain program, so that it runs in the DLL's build too:
//
//     capture_benchmark [method [threads [turns]]]
//
// places the sectors by that method (7 unless said) with that many threads (0, the library's choice, unless said).
#include "memory.h"
#include "simulator/camera_link.h"
#include "simulator/processing.h"
#include "stopwatch.h"

#include <quorvan/quorvan_sdk.h>

#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace
{

constexpr int64_t kWarmUpTurns = 3;
constexpr size_t kPanoramaBytes = size_t{92160} * 1280 * sizeof(uint16_t);

struct Options
{
    int32_t method = 7;
    int32_t threads = 0;
    int64_t turns = 100;
};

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

/// In 16-bit panoramas.
double InPanoramas(size_t bytes)
{
    return static_cast<double>(bytes) / kPanoramaBytes;
}

double TimeCopyOfOneTurn()
{
    constexpr int kCopies = 10;
    const std::vector<uint8_t> source(kPanoramaBytes, 1);
    std::vector<uint8_t> destination(kPanoramaBytes, 2);
    double seconds = 0;
    for (int copy = 0; copy < kCopies; ++copy)
        seconds += Time([&] { std::memcpy(destination.data(), source.data(), kPanoramaBytes); });
    return seconds / kCopies;
}

/// An instance of a Korvex X, whose sectors a correction file tells it how to place.
class Capture
{
public:
    Capture(const Simulator::CameraSettings& settings, const Options& options)
    {
        std::filesystem::create_directories(allUsers / "ZRV/Tirano/SDK/Corrections");
        std::ofstream(allUsers / "ZRV/Tirano/SDK/Corrections/KorvexX-5.csv")
            << "correction;method;" << options.method << ";\ncorrection;num_threads;" << options.threads << ";\n";
        // Both systems have putenv(), which keeps the text.
        static std::string variable;
        variable = "ALLUSERSPROFILE=" + allUsers.string();
        putenv(variable.data());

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
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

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

bool Parse(const char* text, auto& value)
{
    const char* const end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc{} && stop == end;
}

std::optional<Options> ParseOptions(int count, char** arguments)
{
    Options options;
    const bool good = count <= 4 && (count < 2 || Parse(arguments[1], options.method)) &&
                      (count < 3 || Parse(arguments[2], options.threads)) &&
                      (count < 4 || (Parse(arguments[3], options.turns) && options.turns > 0));
    return good ? std::optional(options) : std::nullopt;
}

int Run(const Options& options)
{
    const Simulator::CameraSettings settings = SettingsOf(Simulator::Model::KorvexX);
    Simulator::Camera& camera = Simulator::Link().OfferOnly(settings);
    std::vector<Simulator::Frame> frames(settings.sectorCount);
    std::ranges::generate(frames, [&] { return camera.TakeFrame(); });
    const std::optional<Memory> memoryBefore = ReadMemory();
    auto capture = std::make_unique<Capture>(settings, options);

    // A turn follows as soon as there is sure to be a buffer for it, which is while the last one is being converted.
    int64_t turns = 0;
    bool complete = true;
    const auto sendTurn = [&] {
        for (const Simulator::Frame& frame : frames)
            while (!camera.Push(frame))
                std::this_thread::yield();
        complete = complete && capture->images16.Reach(++turns);
    };
    while (turns < kWarmUpTurns && complete)
        sendTurn();

    const std::optional<Memory> memoryWhenWarm = ReadMemory();
    const auto conversionBefore = Simulator::ImageProcessing().ConversionTime();
    const double seconds = Time([&] {
        while (turns < kWarmUpTurns + options.turns && complete)
            sendTurn();
        complete = complete && capture->images8.Reach(turns);
    });
    if (!complete)
    {
        std::fprintf(stderr, "A turn was dropped\n");
        return EXIT_FAILURE;
    }

    const std::chrono::duration<double> conversion = Simulator::ImageProcessing().ConversionTime() - conversionBefore;
    const std::optional<Memory> memoryAfter = ReadMemory();
    capture.reset();

    // Its buffers come after the peak.
    const double copySeconds = TimeCopyOfOneTurn();
    const double turnSeconds = seconds / static_cast<double>(options.turns);
    std::printf("method %d with %d threads: a turn at 92160 x 1280 in %.1f ms, %.2f times a memcpy of it (%.1f ms); "
                "conversion %.0f %%",
                options.method, options.threads, turnSeconds * 1e3, turnSeconds / copySeconds, copySeconds * 1e3,
                conversion.count() / seconds * 100);
    if (memoryBefore && memoryWhenWarm && memoryAfter)
        std::printf("; peak %.1f panoramas, growth %.2f", InPanoramas(memoryAfter->peak - memoryBefore->resident),
                    InPanoramas(memoryAfter->resident) - InPanoramas(memoryWhenWarm->resident));
    std::printf("\n");
    return EXIT_SUCCESS;
}

} // namespace

int main(int count, char** arguments)
{
    const std::optional<Options> options = ParseOptions(count, arguments);
    if (!options)
    {
        std::fprintf(stderr, "Usage: %s [method [threads [turns]]]\n", arguments[0]);
        return EXIT_FAILURE;
    }
    return Run(*options);
}
