/*
 * Exports the alarm and hardware status calls for an explicit handle. Each one goes through the
 * handle check and then calls a single device method, whose answer becomes the return code.
 */
#include "api/export.h"

using namespace ZRV::SDK;

// A null record is refused with QC_ERR_ARGUMENT before the lambda runs, because the lambda
// dereferences it to form a reference.
int32_t QCX_getAlarmStatus(QC_Handle handle, AlarmStatusRecord* record)
{
    return WithDeviceIf(record != nullptr, handle, [&](CDevice& device) { return device.GetAlarmStatus(*record); });
}

int32_t QCX_getMicroAlarmStatus(QC_Handle handle, AlarmStatusRecord* record)
{
    return WithDeviceIf(record != nullptr, handle,
                        [&](CDevice& device) { return device.GetMicroAlarmStatus(*record); });
}

int32_t QCX_getAlarms(QC_Handle handle, AlarmsRecord* record)
{
    return WithDeviceIf(record != nullptr, handle, [&](CDevice& device) { return device.GetAlarms(*record); });
}

int32_t QCX_resetAlarmStatus(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::ResetAlarmStatus);
}

int32_t QCX_getHardwareStatus(QC_Handle handle, HardwareStatusRecord* record)
{
    return WithDeviceIf(record != nullptr, handle, [&](CDevice& device) { return device.GetHardwareStatus(*record); });
}

int32_t QCX_setHardwareStatus(QC_Handle handle, const HardwareStatusValue* value)
{
    return WithDeviceIf(value != nullptr, handle, [&](CDevice& device) { return device.SetHardwareStatus(*value); });
}
