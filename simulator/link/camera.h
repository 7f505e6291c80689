// One simulated camera: its firmware, its sensors, its stream and the contexts that are connected to it.
#pragma once

#include "link/controller.h"
#include "link/receiver.h"
#include "link/sensor.h"
#include "link/status_block.h"
#include "platform/sync.h"

#include <atomic>
#include <deque>
#include <memory>
#include <thread>

namespace Simulator
{

/// Thread-safe. Locks are taken in the order `grabMutex`, `frameMutex`, `mutex`.
class SimulatedCamera final : public Camera
{
public:
    explicit SimulatedCamera(const CameraSettings& settings);

    // For the contexts.
    void Attach(const std::shared_ptr<Receiver>& receiver);
    void Detach(const std::shared_ptr<Receiver>& receiver);
    /// The stream's thread runs while any receiver grabs, and has ended when the last has stopped.
    void SetGrabbing(Receiver& receiver, bool on);
    void CountSignalledBack();
    std::optional<std::string> Converse(std::string_view command);

    /// From now on every camera keeps its exchanges for TakeExchanges(). Until a test steers the stand-in, nobody
    /// would take them, and an application that sets a camera up again and again would see its process grow.
    static void KeepExchanges() { keepingExchanges = true; }

    CameraSettings Settings() override;
    void Configure(const CameraSettings& settings) override;
    bool SendFrames(int32_t count) override { return Send(count, false); }
    bool SendTurns(int32_t count) override { return Send(count, true); }
    Frame TakeFrame() override;
    bool Push(const Frame& frame) override;
    bool WaitUntilHandled() override;
    FrameCounts Counts() override;
    void Spoil(FrameFault fault, int64_t times, int64_t skip) override;
    void Tamper(std::function<void(Frame&)> function) override;
    void Correct(int64_t frames) override;
    std::vector<uint16_t> IdealPanorama(int32_t width, int32_t height, size_t channel) override;
    void SetFooterBytes(size_t offset, std::span<const uint8_t> bytes) override;
    bool SetStatus(std::string_view name, double value) override;
    void SetCompass(const CompassRecord& compass) override;
    void SetClinometer(const ClinometerRecord& clinometer) override;
    void SetGpsTime(const GpsTimeRecord& gpsTime) override;
    bool RaiseError(int32_t code, int32_t parameter) override;
    bool Inform(int32_t kind, int32_t value) override;
    double Get(std::string_view variable) override;
    void Set(std::string_view variable, double value) override;
    std::string GetText(std::string_view variable) override;
    void SetText(std::string_view variable, std::string_view value) override;
    void Execute(std::string_view command) override;
    std::vector<Exchange> TakeExchanges() override;
    void Garble(std::string_view prefix, std::optional<std::string> reply, int64_t times, int64_t skip) override;
    std::vector<uint8_t> Flash() override;
    void FailBootStep(BootStep step, int64_t times, int64_t skip) override;
    void BreakFlashCell(size_t address) override;
    void ClearFaults() override;

private:
    using Receivers = std::vector<std::shared_ptr<Receiver>>;

    /// Gets its turn even from a stream that never pauses.
    std::unique_lock<std::recursive_mutex> LockFrames();
    std::shared_ptr<const Receivers> Attached();
    bool IsAnyGrabbing();
    bool WaitForRoom(int32_t limit, std::chrono::milliseconds timeout);
    bool Send(int32_t count, bool turns);
    void Stream();
    void StreamOneFrame(std::chrono::steady_clock::time_point& due);

    // These need `frameMutex`.
    void ForgetPictures();
    void Compose(const Exposure& exposure);
    /// @return The frame, good until the next one is made.
    const Frame& MakeFrame(bool& endsTurn);

    std::mutex grabMutex;
    std::thread stream;
    std::atomic<bool> streaming = false;
    ZRV::Platform::Event wakeStream;

    /// Recursive, so that a tampering function may steer the camera. The settings change only under both it and
    /// `mutex`, so either is enough to read them.
    std::recursive_mutex frameMutex;
    std::atomic<int32_t> waitingForFrameMutex = 0;
    std::array<Sensor, 2> sensors;
    Frame cleanFrame;
    Frame spoiltFrame;
    std::function<void(Frame&)> tamper;

    std::mutex mutex;
    Controller controller;
    StatusBlock status;
    std::shared_ptr<const Receivers> receivers = std::make_shared<Receivers>(); ///< Replaced, never changed.
    FrameCounts counts;
    Schedule<FrameFault> frameFaults;
    Schedule<std::optional<std::string>> wrongReplies;
    std::deque<Exchange> exchanges;
    static inline std::atomic<bool> keepingExchanges = false;
};

} // namespace Simulator
