// The camera's state and its serial line. Its frames are in camera_stream.cpp.
#include "link/camera.h"

#include <utility>

namespace Simulator
{

SimulatedCamera::SimulatedCamera(const CameraSettings& settings) : controller(settings)
{
    if (IsKorvexSX(settings))
        status.FillAsHealthy();
}

CameraSettings SimulatedCamera::Settings()
{
    const std::scoped_lock lock(mutex);
    return controller.Settings();
}

void SimulatedCamera::Configure(const CameraSettings& settings)
{
    // Both locks, because readers of the settings may hold either one. The frame lock also keeps a
    // frame in the making from seeing its settings change.
    const auto frameLock = LockFrames();
    const std::scoped_lock lock(mutex);
    // This must come before the controller takes the new settings, or there would be no difference
    // left to find.
    if (settings.channels != controller.Settings().channels || settings.layout != controller.Settings().layout)
        ForgetPictures();
    controller.Configure(settings);
    // A stream at manual pace waits without limit, and would otherwise not notice a new pace.
    wakeStream.Set();
}

std::vector<uint16_t> SimulatedCamera::IdealPanorama(int32_t width, int32_t height, size_t channel)
{
    std::unique_lock lock(mutex);
    const CameraSettings settings = controller.Settings();
    const double tilt = controller.Tilt();
    // The picture is computed from copies, so the serial line and the frames need not wait for it.
    lock.unlock();
    return Photograph(TraceEvenly(width, height, kFullTurn, settings.verticalField, tilt), kFullTurn / 2,
                      settings.channels.at(channel).bits);
}

void SimulatedCamera::Correct(int64_t frames)
{
    const std::scoped_lock lock(mutex);
    controller.Correct(frames);
}

void SimulatedCamera::SetFooterBytes(size_t offset, std::span<const uint8_t> bytes)
{
    const std::scoped_lock lock(mutex);
    // MakeFrame() writes the status into each frame after the regular footer, so this shows from
    // the next frame on.
    status.SetBytes(offset, bytes);
}

bool SimulatedCamera::SetStatus(std::string_view name, double value)
{
    const std::scoped_lock lock(mutex);
    return status.Set(name, value);
}

void SimulatedCamera::SetCompass(const CompassRecord& compass)
{
    const std::scoped_lock lock(mutex);
    status.Set(compass);
}

void SimulatedCamera::SetClinometer(const ClinometerRecord& clinometer)
{
    const std::scoped_lock lock(mutex);
    status.Set(clinometer);
}

void SimulatedCamera::SetGpsTime(const GpsTimeRecord& gpsTime)
{
    const std::scoped_lock lock(mutex);
    status.Set(gpsTime);
}

double SimulatedCamera::Get(std::string_view variable)
{
    const std::scoped_lock lock(mutex);
    return controller.variables.Get(variable);
}

void SimulatedCamera::Set(std::string_view variable, double value)
{
    const std::scoped_lock lock(mutex);
    controller.variables.Set(variable, value);
}

std::string SimulatedCamera::GetText(std::string_view variable)
{
    const std::scoped_lock lock(mutex);
    // The string is built before the lock is released, so a later SetText() cannot disturb it.
    return std::string(controller.variables.GetText(variable));
}

void SimulatedCamera::SetText(std::string_view variable, std::string_view value)
{
    const std::scoped_lock lock(mutex);
    controller.variables.SetText(variable, value);
}

void SimulatedCamera::Execute(std::string_view command)
{
    const std::scoped_lock lock(mutex);
    // Goes straight to the controller: the reply is dropped, no wrong reply is used up and no
    // exchange is logged.
    controller.Answer(std::string(command) + '\r');
}

std::optional<std::string> SimulatedCamera::Converse(std::string_view command)
{
    const std::scoped_lock lock(mutex);
    // Two levels of optional: the outer one tells whether a wrong reply is due, the inner one is
    // empty when the camera is to stay silent. When one is due, the controller never sees the
    // command.
    const auto wrong = wrongReplies.Take([&](std::string_view prefix) { return command.starts_with(prefix); });
    Exchange exchange{std::string(command), wrong ? *wrong : controller.Answer(command)};
    if (!keepingExchanges)
        return exchange.reply;
    // At 4096 entries the oldest makes way, so the log stays bounded even if nobody takes it.
    if (exchanges.size() == StandIn::kCallsKept)
        exchanges.pop_front();
    exchanges.push_back(std::move(exchange));
    return exchanges.back().reply;
}

std::vector<Exchange> SimulatedCamera::TakeExchanges()
{
    const std::scoped_lock lock(mutex);
    // The log is left empty, so each exchange is handed out once.
    const std::deque<Exchange> taken = std::exchange(exchanges, {});
    return {taken.begin(), taken.end()};
}

void SimulatedCamera::Garble(std::string_view prefix, std::optional<std::string> reply, int64_t times, int64_t skip)
{
    const std::scoped_lock lock(mutex);
    // The prefix is compared with the start of the command, so an empty one matches every command.
    wrongReplies.Add(prefix, std::move(reply), times, skip);
}

std::vector<uint8_t> SimulatedCamera::Flash()
{
    const std::scoped_lock lock(mutex);
    return controller.bootLoader.Flash();
}

void SimulatedCamera::FailBootStep(BootStep step, int64_t times, int64_t skip)
{
    const std::scoped_lock lock(mutex);
    controller.bootLoader.Fail(step, times, skip);
}

void SimulatedCamera::BreakFlashCell(size_t address)
{
    const std::scoped_lock lock(mutex);
    controller.bootLoader.BreakCell(address);
}

void SimulatedCamera::ClearFaults()
{
    // Done before `mutex` is taken, since Tamper() locks `frameMutex`, which comes first in the
    // lock order. The other way round could deadlock with Configure().
    Tamper({});
    const std::scoped_lock lock(mutex);
    frameFaults.Clear();
    wrongReplies.Clear();
    controller.bootLoader.ClearFaults();
}

} // namespace Simulator
