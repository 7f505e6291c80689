/*
 * Exports camera commands for an explicit handle. Some go to device methods, while others read or
 * write an StVariable over the device's serial link directly. Depending on the call, the returned
 * integer is a status or the value that was read, so callers must know which one they get.
 */
#include "api/export.h"
#include "link/serial_commands.h"

using namespace ZRV::SDK;

// Bundles the arguments after the buffer into one order description for the serial object, whose
// result is returned. Any nonzero textMode counts as true.
int32_t QCX_SendRSOrder(QC_Handle handle, char* buffer, int32_t length, int32_t linkArg1, int32_t linkArg2,
                        const char* replyTerminator, uint8_t textMode)
{
    return WithDevice(handle, [&](CDevice& device) {
        return device.serial.Order(buffer, {length, linkArg1, linkArg2, replyTerminator, textMode != 0});
    });
}

int32_t QCX_setTint(QC_Handle handle, int32_t value)
{
    return WithDevice(handle, [&](CDevice& device) { return device.SetTint(value); });
}

int32_t QCX_getTint(QC_Handle handle, uint32_t /*unused*/)
{
    return WithDevice(handle, &CDevice::GetTint);
}

int32_t QCX_setGain(QC_Handle handle, int32_t value, uint32_t /*unused*/)
{
    return WithDevice(handle, [&](CDevice& device) { return device.SetGain(value); });
}

int32_t QCX_getGain(QC_Handle handle, uint32_t /*unused*/)
{
    return WithDevice(handle, &CDevice::GetGain);
}

int32_t QCX_setCoolerState(QC_Handle handle, int32_t on)
{
    return WithDevice(handle, [&](CDevice& device) { return device.SetCoolerState(on != 0); });
}

int32_t QCX_getCoolerState(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::GetCoolerState);
}

// Returns the progress itself, limited to 0 to 100: a reading of 104 gives 100 and -3 gives 0. A
// failed read gives QC_ERR_FAILED, which does not pass through the clamp.
int32_t QCX_getCoolingEvolution(QC_Handle handle)
{
    return WithDevice(handle, [](CDevice& device) {
        int32_t perCent = 0;
        return SerialGetST(device.serial, StVariable::CoolingProgress, perCent) == QC_OK ? std::clamp(perCent, 0, 100)
                                                                                         : QC_ERR_FAILED;
    });
}

int32_t QCX_startRotation(QC_Handle handle)
{
    return WithDevice(handle, [](CDevice& device) { return SerialSetST(device.serial, StVariable::Rotation, 1); });
}

int32_t QCX_stopRotation(QC_Handle handle)
{
    return WithDevice(handle, [](CDevice& device) { return SerialSetST(device.serial, StVariable::Rotation, 0); });
}

// The status is returned and the reading goes straight into *mode, so check the status before
// using the mode.
int32_t QCX_GetCameraMode(QC_Handle handle, int32_t* mode)
{
    return WithDeviceIf(mode != nullptr, handle,
                        [&](CDevice& device) { return SerialGetST(device.serial, StVariable::CameraMode, *mode); });
}

int32_t QCX_GetChangeModeResult(QC_Handle handle)
{
    return WithDevice(handle, [](CDevice& device) {
        // The status of the read is not looked at. This starting value is what the caller receives
        // if the read leaves result unchanged.
        int32_t result = QC_ERR_UNSUPPORTED;
        SerialGetST(device.serial, StVariable::ChangeMode, result);
        return result;
    });
}

int32_t QCX_getHardwareVariable(QC_Handle handle, CameraVariablesRecord* record)
{
    return WithDeviceIf(record != nullptr, handle,
                        [&](CDevice& device) { return device.GetHardwareVariable(*record); });
}

// The unnamed argument has no effect; any nonzero wait is passed on as true.
int32_t QCX_StartPeriphericsCalibration(QC_Handle handle, uint8_t /*unused*/, uint8_t wait)
{
    return WithDevice(handle, [&](CDevice& device) { return device.StartPeriphericsCalibration(wait != 0); });
}

int32_t QCX_computeNUC(QC_Handle handle, uint32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle, [&](CDevice& device) { return device.ComputeNUC(channel); });
}

int32_t QCX_computeSmartNUC(QC_Handle handle, uint32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle, [&](CDevice& device) { return device.ComputeSmartNUC(channel); });
}
