/*
 * Exports staring, either at a position or by moving the present one, in angles or in pixels. Each
 * call that takes a pair checks the pointer, unpacks the two elements in order and leaves the work
 * to a method of CDevice. The caller's array must therefore hold two values, as only the pointer
 * can be checked.
 */
#include "api/export.h"

using namespace ZRV::SDK;

int32_t QCX_StareAt(QC_Handle handle, const double angles[2])
{
    return WithDeviceIf(angles != nullptr, handle, [&](CDevice& device) {
        return device.StareAt({angles[0], angles[1]});
    });
}

int32_t QCX_StareAtPxl(QC_Handle handle, const int32_t pixel[2])
{
    return WithDeviceIf(pixel != nullptr, handle,
                        [&](CDevice& device) { return device.StareAtPixel(pixel[0], pixel[1]); });
}

int32_t QCX_MoveStaring(QC_Handle handle, const double offsets[2])
{
    return WithDeviceIf(offsets != nullptr, handle, [&](CDevice& device) {
        return device.MoveStaring({offsets[0], offsets[1]});
    });
}

int32_t QCX_MoveStaringPxl(QC_Handle handle, const int32_t offsets[2])
{
    return WithDeviceIf(offsets != nullptr, handle,
                        [&](CDevice& device) { return device.MoveStaringPixels(offsets[0], offsets[1]); });
}

int32_t QCX_MoveStaringSpeed(QC_Handle handle, const double speeds[2])
{
    return WithDeviceIf(speeds != nullptr, handle,
                        [&](CDevice& device) { return device.MoveStaringSpeed(speeds[0], speeds[1]); });
}

uint8_t QCX_IsStaring(QC_Handle handle)
{
    // Only the stare state of channel 0 is asked, so staring on channel 1 alone would not show.
    return WithDevice<uint8_t>(
        handle, [](CDevice& device) { return device.stare[0].IsActive(); }, 1);
}

int32_t QCX_StopStaring(QC_Handle handle, uint8_t restoreTilt)
{
    // Any nonzero byte asks for the tilt to be restored.
    return WithDevice(handle, [&](CDevice& device) { return device.StopStaring(restoreTilt != 0); });
}
