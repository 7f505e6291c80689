/*
 * Exports capture control and orientation for an explicit handle, some calls running a device
 * method and others changing device state directly.
 */
#include "api/export.h"

using namespace ZRV::SDK;

int32_t QCX_startCapture(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::StartCapture);
}

int32_t QCX_stopCapture(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::StopCapture);
}

// Sets a flag without calling StopCapture. The lambda returns nothing, so success is reported as
// QC_OK.
int32_t QCX_pauseCapture(QC_Handle handle)
{
    return WithDevice(handle, [](CDevice& device) { device.paused = true; });
}

int32_t QCX_resumeCapture(QC_Handle handle)
{
    return WithDevice(handle, [](CDevice& device) { device.paused = false; });
}

int32_t QCX_getOneFrame(QC_Handle handle, void* buffer, uint64_t size, int32_t channel)
{
    return WithDeviceIf(buffer != nullptr && IsChannel(channel), handle,
                        [&](CDevice& device) { return device.GetOneFrame(buffer, size, channel); });
}

void QCX_setOrientation(QC_Handle handle, uint8_t inverted)
{
    WithDevice(handle, [&](CDevice& device) {
        // Just 1 means inverted; 2 counts as not inverted. The request is stored before
        // ApplyOrientation runs.
        device.orientationRequested = inverted == 1;
        device.processing.ApplyOrientation();
    });
}

uint8_t QCX_getOrientation(QC_Handle handle)
{
    return WithDevice<uint8_t>(
        handle, [](CDevice& device) { return device.orientationRequested.load(); }, 0);
}
