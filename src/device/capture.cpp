// Registering callbacks, and starting and stopping the flow of frames.
#include "device/device.h"
#include "foundation/logger.h"

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kSecondChannelMode = 1;

// The flags around the event code are masked off first, so they do not affect the comparison.
bool IsDeliveredBySecondChannel(uint32_t mask)
{
    return IsOneOf(mask & kEventCodeBits, EVT_IMAGE16, EVT_IMAGE8, EVT_RAW_SECTOR, EVT_STARING16_INFO,
                   EVT_STARING8_INFO, EVT_NUC_IN_PROGRESS);
}

// An exception from the link or the logger becomes a plain false, so that StartCapture still gets
// to unregister its callbacks.
bool StartGrabbing(void* context)
try
{
    Logger().Log(LogLevel::Detail, "StartGrabContinuous...");
    const bool started = CameraLink().StartGrabContinuous(context) != 0;
    Logger().LogStr(LogLevel::Detail, "StartGrabContinuous %s", started ? "OK" : "BAD");
    return started;
}
catch (...)
{
    return false;
}

} // namespace

int32_t CDevice::RegisterCallback(uint32_t mask, QC_Callback function, void* user, int32_t mode)
{
    if (mode == kSecondChannelMode && !IsDeliveredBySecondChannel(mask))
        return QC_ERR_CHANNEL_EVENT;
    if (!linkContext.Get())
        return QC_ERR_NOT_READY;
    mask = OnChannel(mask, mode);
    // The signed comparison refuses an empty mask and also one with the top bit set: 0x80000000
    // becomes a negative number.
    if (function == nullptr || static_cast<int32_t>(mask) < 1)
        return QC_ERR_FAILED;
    return processing.callbacks.Register(mask, function, user);
}

ResultCode CDevice::StartCapture()
{
    // Whoever holds the lock may be waiting for this very callback.
    std::unique_lock configurationGuard(configurationLock, std::defer_lock);
    if (!IsInsideCallback())
        configurationGuard.lock();
    else if (!configurationGuard.try_lock())
        return QC_ERR_BUSY;

    const std::scoped_lock guard(captureLock);
    const auto context = linkContext.Get();
    if (!context)
        return QC_ERR_NO_LINK;
    // Buffers first, then callbacks, then grabbing: a frame may arrive as soon as the link starts,
    // and must find both in place.
    if (!processing.transitBuffers.Start() || processing.RegisterLinkCallbacks(context->handle) != QC_OK)
        return QC_ERR_FAILED;
    if (StartGrabbing(context->handle))
        return QC_OK;
    processing.UnregisterLinkCallbacks(context->handle);
    return QC_ERR_FAILED;
}

ResultCode CDevice::StopCapture()
{
    // Inside a callback nothing here may wait for callbacks to end, as the wait would include the
    // caller itself. The buffers are then only asked to stop.
    const bool mayWait = !IsInsideCallback();
    std::unique_lock configurationGuard(configurationLock, std::defer_lock);
    if (mayWait)
        configurationGuard.lock();
    {
        const std::scoped_lock guard(captureLock);
        const auto context = linkContext.Get();
        if (!context)
            return QC_ERR_NO_LINK;
        processing.UnregisterLinkCallbacks(context->handle);
        CameraLink().StopGrabContinuous(context->handle);
        processing.transitBuffers.RequestStop();
    }
    // Waits after captureLock has been released, because a callback that is still running may call
    // StopCapture and need that lock.
    if (mayWait)
        processing.transitBuffers.Stop();
    Logger().Log(LogLevel::Detail, "StopGrabContinuous");
    return QC_OK;
}

ResultCode CDevice::GetOneFrame(void* buffer, uint64_t size, int32_t channel)
{
    return processing.channels[channel].chain.GetOneFrame(buffer, size);
}

bool CDevice::HaltCapture()
{
    std::unique_lock guard(captureLock); // A callback may be half-way through a stop of its own.
    const bool wasCapturing = processing.IsCapturing();
    // Released before the stop below, whose wait may be for a callback that wants this lock.
    guard.unlock();
    if (wasCapturing)
        StopCapture();
    // After a stop from a callback the thread may still be at its last frame.
    processing.transitBuffers.Stop();
    return wasCapturing;
}

bool CDevice::HaltAndFreeBuffers()
{
    const bool wasCapturing = HaltCapture();
    // Buffers can be prepared without capture running, so they are freed in that case too. Capture
    // has been halted by then, and no frame is still being worked on.
    if (wasCapturing || processing.IsPrepared())
        processing.FreeMemory();
    return wasCapturing;
}

} // namespace ZRV::SDK
