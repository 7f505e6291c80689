// The largest camera through the exports, from the link's frame callback to the application's 8-bit image callback.
// A plain program, so that it runs in the DLL's build too:
//
//     capture_benchmark [method [threads [turns]]]
//
// places the sectors by that method (7 unless said) with that many threads (0, the library's choice, unless said);
//
//     capture_benchmark staring [images]
//
// makes the camera stare, times its images one after the other (1000 unless said), then sends them at its rate.
#include "memory.h"
#include "simulator/camera_link.h"
#include "simulator/processing.h"
#include "stopwatch.h"

#include <quorvan/quorvan_sdk.h>

#include <atomic>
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
constexpr size_t kStaringBytes = size_t{720} * 1280 * sizeof(uint16_t);

// A staring camera sends as many images a second as it sends sectors while it turns. Until each transit slot has held
// a frame, a frame's copy also pays for the slot's first touch, which a camera that stares for a second no longer does.
constexpr int64_t kStaringWarmUp = 300;
constexpr int64_t kStaringRate = 256;
constexpr int64_t kStaringSeconds = 4;
constexpr int64_t kStaringImages = 1000;
constexpr int kCopiesOfATurn = 10;
constexpr int kCopiesOfAStaringImage = 1000;
/// Stops the head at 90 degrees, in tenths, where the camera then stares.
constexpr const char* kStareAtRightAngle = "ST 176 900";

struct Options
{
    bool staring = false;
    int32_t method = 7;
    int32_t threads = 0;
    int64_t turns = 100; ///< Or staring images.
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

    int64_t Count()
    {
        const std::scoped_lock guard(lock);
        return count;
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

double TimeCopy(size_t bytes, int copies)
{
    const std::vector<uint8_t> source(bytes, 1);
    std::vector<uint8_t> destination(bytes, 2);
    double seconds = 0;
    for (int copy = 0; copy < copies; ++copy)
        seconds += Time([&] { std::memcpy(destination.data(), source.data(), bytes); });
    return seconds / copies;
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
        QCX_registerImageCallback(device, EVT_STARING8_INFO, callback, &staring8, 0);
        QCX_registerCallback(device, EVT_ERROR, reinterpret_cast<QC_Callback>(OnError), 0);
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
    Counter staring8;

    /// Posts may overtake one another, but each carries the count so far.
    static int64_t CountNoBuffer() { return noBuffer; }

private:
    static void OnError(void* data, uint64_t kind, int32_t /*imageNumber*/, uint32_t /*id*/)
    {
        const auto count = static_cast<int64_t>(reinterpret_cast<uintptr_t>(data));
        if (kind == EVT_ERROR_NO_BUFFER && count > noBuffer)
            noBuffer = count;
    }

    static inline std::atomic<int64_t> noBuffer = 0;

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
    if (count >= 2 && std::strcmp(arguments[1], "staring") == 0)
    {
        options.staring = true;
        options.turns = kStaringImages;
        const bool good = count <= 3 && (count < 3 || (Parse(arguments[2], options.turns) && options.turns > 0));
        return good ? std::optional(options) : std::nullopt;
    }
    const bool good = count <= 4 && (count < 2 || Parse(arguments[1], options.method)) &&
                      (count < 3 || Parse(arguments[2], options.threads)) &&
                      (count < 4 || (Parse(arguments[3], options.turns) && options.turns > 0));
    return good ? std::optional(options) : std::nullopt;
}

int RunTurns(const Options& options)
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
    const double copySeconds = TimeCopy(kPanoramaBytes, kCopiesOfATurn);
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

/// The images that arrive while the camera sends at its rate, and those that find no buffer.
struct Kept
{
    int64_t sent = 0;
    int64_t kept = 0;
    int64_t noBuffer = 0;
};

Kept SendAtCameraRate(Simulator::Camera& camera, const Simulator::Frame& frame, Capture& capture)
{
    const int64_t keptBefore = capture.staring8.Count();
    const int64_t droppedBefore = Capture::CountNoBuffer();
    // A camera never sends two frames closer together, even when this thread wakes up late.
    constexpr auto kPeriod = std::chrono::microseconds(1'000'000 / kStaringRate);
    Kept kept;
    auto sent = std::chrono::steady_clock::now();
    for (int64_t image = 0; image < kStaringRate * kStaringSeconds; ++image)
    {
        std::this_thread::sleep_until(sent + kPeriod);
        sent = std::chrono::steady_clock::now();
        kept.sent += camera.Push(frame) ? 1 : 0;
    }
    camera.WaitUntilHandled();
    const auto arrived = [&] {
        return capture.staring8.Count() - keptBefore + Capture::CountNoBuffer() - droppedBefore;
    };
    // Far more than the last images need, should some never come.
    constexpr auto kArrivalLimit = std::chrono::seconds(10);
    for (const auto deadline = std::chrono::steady_clock::now() + kArrivalLimit;
         arrived() < kept.sent && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kept.kept = capture.staring8.Count() - keptBefore;
    kept.noBuffer = Capture::CountNoBuffer() - droppedBefore;
    return kept;
}

int RunStaring(const Options& options)
{
    const Simulator::CameraSettings settings = SettingsOf(Simulator::Model::KorvexX);
    Simulator::Camera& camera = Simulator::Link().OfferOnly(settings);
    camera.Execute(kStareAtRightAngle);
    const Simulator::Frame frame = camera.TakeFrame();
    auto capture = std::make_unique<Capture>(settings, options);

    // Each image follows as soon as the one before has arrived.
    int64_t images = 0;
    bool complete = true;
    const auto sendImage = [&] {
        while (!camera.Push(frame))
            std::this_thread::yield();
        complete = complete && capture->staring8.Reach(++images);
    };
    while (images < kStaringWarmUp && complete)
        sendImage();
    const auto conversionBefore = Simulator::ImageProcessing().ConversionTime();
    const double seconds = Time([&] {
        while (images < kStaringWarmUp + options.turns && complete)
            sendImage();
    });
    const std::chrono::duration<double> conversion = Simulator::ImageProcessing().ConversionTime() - conversionBefore;
    if (!complete)
    {
        std::fprintf(stderr, "A staring image was dropped\n");
        return EXIT_FAILURE;
    }
    const Kept kept = SendAtCameraRate(camera, frame, *capture);
    capture.reset();

    const double copySeconds = TimeCopy(kStaringBytes, kCopiesOfAStaringImage);
    const double imageSeconds = seconds / static_cast<double>(options.turns);
    std::printf("staring at 720 x 1280: an image in %.2f ms, %.1f times a memcpy of it (%.3f ms); conversion %.0f %%; "
                "at %lld a second, %lld of %lld kept, %lld without a buffer, %lld refused by the link\n",
                imageSeconds * 1e3, imageSeconds / copySeconds, copySeconds * 1e3, conversion.count() / seconds * 100,
                static_cast<long long>(kStaringRate), static_cast<long long>(kept.kept),
                static_cast<long long>(kStaringRate * kStaringSeconds), static_cast<long long>(kept.noBuffer),
                static_cast<long long>(kStaringRate * kStaringSeconds - kept.sent));
    return EXIT_SUCCESS;
}

} // namespace

int main(int count, char** arguments)
{
    const std::optional<Options> options = ParseOptions(count, arguments);
    if (!options)
    {
        std::fprintf(stderr, "Usage: %s [method [threads [turns]]]\n       %s staring [images]\n", arguments[0],
                     arguments[0]);
        return EXIT_FAILURE;
    }
    return options->staring ? RunStaring(*options) : RunTurns(*options);
}
