// How a camera makes its frames and gets them to its receivers.
#include "link/camera.h"

namespace Simulator
{
namespace
{

using namespace std::chrono_literals;
using std::chrono::steady_clock;

TimeStamp Now()
{
    // Rounded down to milliseconds, then split: 1234567 ms become 1234 s and 567 ms.
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return {static_cast<uint64_t>(now / 1s), static_cast<uint16_t>((now % 1s).count())};
}

} // namespace

std::unique_lock<std::recursive_mutex> SimulatedCamera::LockFrames()
{
    // The stream's thread locks again right after unlocking and could starve others for long.
    // While this count is above 0, Stream() yields instead of starting a frame.
    ++waitingForFrameMutex;
    std::unique_lock lock(frameMutex);
    --waitingForFrameMutex;
    return lock;
}

void SimulatedCamera::Attach(const std::shared_ptr<Receiver>& receiver)
{
    const std::scoped_lock lock(mutex);
    // The list is copied and replaced, so whoever walks an older one from Attached() can go on
    // without a lock.
    auto more = std::make_shared<Receivers>(*receivers);
    more->push_back(receiver);
    receivers = more;
}

void SimulatedCamera::Detach(const std::shared_ptr<Receiver>& receiver)
{
    // Before the frame lock, because this may join the stream's thread, which needs that lock to
    // finish its frame.
    SetGrabbing(*receiver, false);
    const auto frameLock = LockFrames();
    const std::scoped_lock lock(mutex);
    auto fewer = std::make_shared<Receivers>(*receivers);
    std::erase(*fewer, receiver);
    receivers = fewer;
    // The camera stays for good, but its pictures need not.
    if (receivers->empty())
    {
        ForgetPictures();
        spoiltFrame = {};
    }
}

std::shared_ptr<const SimulatedCamera::Receivers> SimulatedCamera::Attached()
{
    const std::scoped_lock lock(mutex);
    return receivers;
}

bool SimulatedCamera::IsAnyGrabbing()
{
    return std::ranges::any_of(*Attached(), &Receiver::IsGrabbing);
}

void SimulatedCamera::SetGrabbing(Receiver& receiver, bool on)
{
    const std::scoped_lock grabLock(grabMutex);
    // A receiver that joins a running stream does not disturb its turn.
    if (on && !streaming)
    {
        const std::scoped_lock lock(mutex);
        controller.StartNewTurn();
    }
    receiver.SetGrabbing(on);
    const bool wanted = IsAnyGrabbing();
    // Nothing to do unless the first receiver has started or the last has stopped. The flag is set
    // before the thread starts, so that its loop does not end at once.
    if (streaming.exchange(wanted) == wanted)
        return;
    if (wanted)
        stream = std::thread(&SimulatedCamera::Stream, this);
    else
    {
        // The flag is already false, so the woken thread leaves its loop. The join happens under
        // `grabMutex`, so no new stream can start meanwhile; it must not be reached on the
        // stream's own thread.
        wakeStream.Set();
        stream.join();
    }
}

void SimulatedCamera::Stream()
{
    steady_clock::time_point due = steady_clock::now();
    while (streaming)
    {
        if (waitingForFrameMutex > 0)
            std::this_thread::yield();
        else
            StreamOneFrame(due);
    }
}

/// Sends a frame, or waits a while for the moment to do so.
void SimulatedCamera::StreamOneFrame(steady_clock::time_point& due)
{
    constexpr auto kRecheck = 50ms;
    std::unique_lock frameLock(frameMutex);
    const CameraSettings& settings = controller.Settings();
    // Copied, because it is used below after the lock is gone, when the settings may change.
    const int32_t framesAhead = settings.framesAhead;
    const auto now = steady_clock::now();

    if (settings.pace == Pace::Manual || (settings.pace == Pace::RealTime && now < due))
    {
        // Rounded up: with 0.4 ms to go, rounding down would give a wait of 0 and a busy loop.
        const auto pause = settings.pace == Pace::Manual ? ZRV::Platform::kForever
                                                         : std::chrono::ceil<std::chrono::milliseconds>(due - now);
        frameLock.unlock();
        wakeStream.Wait(pause);
    }
    else if (settings.pace == Pace::Lockstep && !WaitForRoom(framesAhead, 0ms))
    {
        frameLock.unlock();
        // The longer wait runs without the frame lock and is short enough for a stop or new
        // settings to be noticed soon.
        WaitForRoom(framesAhead, kRecheck);
    }
    else
    {
        // A camera that has fallen far behind does not catch up in a burst.
        due = std::max(std::min(due, now), now - kRecheck) +
              steady_clock::duration(settings.turnTime) / std::max(settings.sectorCount, 1);
        // For a turn of 600 ms with 6 sectors, the step is 100 ms. If this frame is 20 ms late,
        // the next is due in 80 ms; if 300 ms late, only 50 ms are made up and it is due in 50 ms.
        bool endsTurn = false;
        const Frame& frame = MakeFrame(endsTurn);
        // The frame is a member that the next MakeFrame() overwrites, so the lock is held until
        // Push() is through. A refused frame is not sent again.
        const bool refused = !frame.lost && !Push(frame);
        frameLock.unlock();
        if (refused)
            wakeStream.Wait(1ms);
    }
}

void SimulatedCamera::ForgetPictures()
{
    sensors = {};
    cleanFrame = {};
}

void SimulatedCamera::Compose(const Exposure& exposure)
{
    const CameraSettings& settings = controller.Settings();
    const FrameShape shape(settings);
    // At an unchanged size this keeps the previous frame's bytes, so pixels and footer must both
    // be written anew.
    cleanFrame.bytes.resize(shape.size);
    cleanFrame.callForm = settings.callForm;
    cleanFrame.time = settings.fixedTime.value_or(Now());
    cleanFrame.width = shape.width;
    cleanFrame.height = shape.height;
    cleanFrame.footerOffset = shape.footerOffset;
    cleanFrame.sector = exposure.sector;
    cleanFrame.turn = exposure.turn;

    auto* pixels = reinterpret_cast<uint16_t*>(cleanFrame.bytes.data());
    // The last channel comes first in memory. If channel 1 has 640 x 512 pixels, channel 0 starts
    // 327680 pixels, or 655360 bytes, into the frame.
    for (size_t channel = settings.channels.size(); channel-- > 0;)
    {
        sensors.at(channel).ReadOut(settings, channel, exposure, pixels);
        pixels += static_cast<size_t>(settings.channels[channel].width) * settings.channels[channel].height;
    }
    // Without this, a field that is not written this time would keep its value from the frame
    // before.
    std::ranges::fill(std::span(cleanFrame.bytes).subspan(shape.footerOffset), 0);
    WriteFooter(settings, exposure, cleanFrame);
}

const Frame& SimulatedCamera::MakeFrame(bool& endsTurn)
{
    // Exposure, fault and status are taken together under `mutex`; the slow composing then needs
    // only `frameMutex`.
    std::unique_lock lock(mutex);
    const Exposure exposure = controller.Expose();
    const auto fault = frameFaults.Take([](std::string_view) { return true; });
    const StatusBlock statusNow = status;
    lock.unlock();

    endsTurn = exposure.endsTurn;
    Compose(exposure);
    // After Compose(), which clears the footer and would wipe the status out.
    statusNow.WriteInto(cleanFrame);
    if (!fault && !tamper)
        return cleanFrame;

    // The fault comes first, so the tampering function sees its effect and has the last word. Both
    // work on a copy, and `cleanFrame` stays as composed.
    spoiltFrame = cleanFrame;
    if (fault)
        ApplyFault(*fault, controller.Settings().layout, spoiltFrame);
    // A copy, since it may replace itself.
    if (const auto function = tamper)
        function(spoiltFrame);
    return spoiltFrame;
}

Frame SimulatedCamera::TakeFrame()
{
    const auto frameLock = LockFrames();
    bool endsTurn = false;
    // The result is copied out before the lock is released.
    return MakeFrame(endsTurn);
}

bool SimulatedCamera::Push(const Frame& frame)
{
    if (frame.lost)
        return false;
    int64_t stored = 0;
    int64_t dropped = 0;
    const auto attached = Attached();
    for (const auto& receiver : *attached)
    {
        // An empty result counts as neither stored nor dropped.
        if (const auto result = receiver->Deliver(frame))
            ++(*result ? stored : dropped);
    }
    const std::scoped_lock lock(mutex);
    counts.stored += stored;
    counts.dropped += dropped;
    // One receiver that drops the frame is enough for false, even if another stored it.
    return stored > 0 && dropped == 0;
}

bool SimulatedCamera::Send(int32_t count, bool turns)
{
    while (count > 0)
    {
        // Asked before every frame, so that stopping the last receiver ends a long order early.
        if (!IsAnyGrabbing())
            return false;
        auto frameLock = LockFrames();
        bool endsTurn = false;
        const Frame& frame = MakeFrame(endsTurn);
        if (!frame.lost && !Push(frame))
            return false;
        // Released before the wait, or a handler on another thread that steers the camera would
        // block on it while this thread waits for the handler.
        frameLock.unlock();
        if (!WaitUntilHandled())
            return false;
        // A lost frame counts too. For turns, only a frame that ends one counts, so an order given
        // in mid-turn spends its first turn on the remainder.
        count -= !turns || endsTurn ? 1 : 0;
    }
    return true;
}

bool SimulatedCamera::WaitForRoom(int32_t limit, std::chrono::milliseconds timeout)
{
    // Each receiver is given the whole timeout, and the first without room ends the check. With no
    // receivers the answer is true.
    return std::ranges::all_of(*Attached(),
                               [&](const auto& receiver) { return receiver->WaitForRoom(limit, timeout); });
}

bool SimulatedCamera::WaitUntilHandled()
{
    return WaitForRoom(1, 1min);
}

void SimulatedCamera::CountSignalledBack()
{
    const std::scoped_lock lock(mutex);
    ++counts.signalledBack;
}

FrameCounts SimulatedCamera::Counts()
{
    const std::scoped_lock lock(mutex);
    return counts;
}

void SimulatedCamera::Spoil(FrameFault fault, int64_t times, int64_t skip)
{
    const std::scoped_lock lock(mutex);
    // The subject is left empty because MakeFrame() accepts whichever fault is due, at most one
    // per frame.
    frameFaults.Add("", fault, times, skip);
}

void SimulatedCamera::Tamper(std::function<void(Frame&)> function)
{
    // Once the lock is held, no other thread is still running the old function. An empty function
    // ends the tampering.
    const auto frameLock = LockFrames();
    tamper = std::move(function);
}

bool SimulatedCamera::RaiseError(int32_t code, int32_t parameter)
{
    // Counting reaches every receiver, whereas any_of would stop at the first that accepts.
    return std::ranges::count_if(*Attached(),
                                 [&](const auto& receiver) { return receiver->RaiseError(code, parameter); }) > 0;
}

bool SimulatedCamera::Inform(int32_t kind, int32_t value)
{
    return std::ranges::count_if(*Attached(), [&](const auto& receiver) { return receiver->Inform(kind, value); }) > 0;
}

} // namespace Simulator
