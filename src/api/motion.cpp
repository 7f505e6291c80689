/*
 * Exports bearing and tilt control, with angles either in degrees as doubles or in hundredths of a
 * degree as integers. The integer setters convert and call their Ex twins, so both units share one
 * path into CDevice. The integer getters read degrees from the device and convert them on the way
 * out. Outputs go through pointers that are checked before the device is asked, except for the
 * tilt and its movement, which are returned directly.
 */
#include "api/export.h"
#include "link/serial_commands.h"

using namespace ZRV;
using namespace ZRV::SDK;

namespace
{

double FromHundredths(int32_t hundredths)
{
    // Dividing by a double keeps the fraction: 1234 becomes 12.34, where an integer division would
    // give 12.
    return hundredths / 100.0;
}

int32_t ToHundredths(double degrees)
{
    return Truncate(degrees * 100.0);
}

// Either pointer may be null, but not both. The two ends come from a single reading of the range,
// so they belong together, and `convert` settles the caller's unit.
template <class T, class Convert>
ResultCode GetTiltRange(QC_Handle handle, T* lowest, T* highest, Convert convert)
{
    return WithDeviceIf(lowest != nullptr || highest != nullptr, handle, [&](CDevice& device) {
        const TiltRange range = device.GetTiltRange();
        StoreIfWanted(lowest, convert(range.lowest));
        StoreIfWanted(highest, convert(range.highest));
    });
}

} // namespace

int32_t QCX_setBearingEx(QC_Handle handle, double degrees)
{
    return WithDevice(handle, [&](CDevice& device) { return device.SetBearing(degrees); });
}

int32_t QCX_setBearing(QC_Handle handle, int32_t hundredths)
{
    return QCX_setBearingEx(handle, FromHundredths(hundredths));
}

int32_t QCX_getBearingEx(QC_Handle handle, double* degrees)
{
    return WithDeviceIf(degrees != nullptr, handle, [&](CDevice& device) { return device.GetBearing(*degrees); });
}

int32_t QCX_getBearing(QC_Handle handle, int32_t* hundredths)
{
    return WithDeviceIf(hundredths != nullptr, handle, [&](CDevice& device) {
        // Starts at 0 because the value is stored below even when GetBearing fails, so the
        // caller's variable never receives an uninitialised number. The result code alone tells
        // whether it means anything.
        double degrees = 0;
        const ResultCode result = device.GetBearing(degrees);
        *hundredths = ToHundredths(degrees);
        return result;
    });
}

int32_t QCX_setBearingMovement(QC_Handle handle, uint8_t mode)
{
    return WithDevice(handle, [&](CDevice& device) { return device.SetBearingMovement(mode); });
}

int32_t QCX_getBearingMovement(QC_Handle handle, uint8_t* mode)
{
    return WithDeviceIf(mode != nullptr, handle, [&](CDevice& device) { return device.GetBearingMovement(*mode); });
}

int32_t QCX_setTiltEx(QC_Handle handle, double degrees)
{
    return WithDevice(handle, [&](CDevice& device) { return device.SetTilt(degrees); });
}

int32_t QCX_setTiltExAsync(QC_Handle handle, double degrees)
{
    // Runs the same call as QCX_setTiltEx on the caller's thread and returns its result.
    return QCX_setTiltEx(handle, degrees);
}

int32_t QCX_setTilt(QC_Handle handle, int32_t hundredths)
{
    return QCX_setTiltEx(handle, FromHundredths(hundredths));
}

double QCX_getTiltEx(QC_Handle handle)
{
    return WithDevice<double>(handle, &CDevice::GetTilt);
}

int32_t QCX_getTilt(QC_Handle handle)
{
    return WithDevice(handle, [](CDevice& device) { return ToHundredths(device.GetTilt()); });
}

int32_t QCX_getTiltRangeEx(QC_Handle handle, double* lowest, double* highest)
{
    // The identity leaves the range in degrees, so the shared template serves both units.
    return GetTiltRange(handle, lowest, highest, std::identity());
}

int32_t QCX_getTiltRange(QC_Handle handle, int32_t* lowest, int32_t* highest)
{
    return GetTiltRange(handle, lowest, highest, ToHundredths);
}

int32_t QCX_setTiltMovement(QC_Handle handle, uint8_t command)
{
    return WithDevice(handle, [&](CDevice& device) { return device.SetTiltMovement(command); });
}

int32_t QCX_getTiltMovement(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::GetTiltMovement);
}

int32_t QCX_TiltUpdateCorrection(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::TiltUpdateCorrection);
}

int32_t QCX_setTiltImageQualityImprovement(QC_Handle handle)
{
    return WithDevice(handle, [](CDevice& device) {
        // The correction is updated after the command, whether or not that succeeded. Only the
        // command's result reaches the caller.
        const ResultCode result = SerialSetST(device.serial, StVariable::ImproveImageForTilt, 1);
        device.TiltUpdateCorrection();
        return result;
    });
}
