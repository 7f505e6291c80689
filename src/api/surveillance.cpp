/*
 * Loads the surveillance configuration into the one CHardwareStatus that all instances share, and
 * switches surveillance per device.
 */
#include "api/export.h"
#include "status/hardware_status.h"

using namespace ZRV::SDK;

int32_t QCX_setSurveillanceConfiguration(QC_Handle handle, const char* path)
{
    return WithDevice(handle, [&](CDevice&) {
        return path != nullptr && CHardwareStatus::GetInstance().LoadSurveillanceConfig(path) ? QC_OK : QC_ERR_FAILED;
    });
}

void QCX_setSurveillanceActive(QC_Handle handle, uint8_t on)
{
    WithDevice(handle, [&](CDevice& device) {
        // Without a loaded configuration the call does nothing and reports nothing. Switch is also
        // told whether it is being called from inside a callback.
        if (CHardwareStatus::GetInstance().IsConfigured())
            device.processing.surveillance.Switch(on != 0, !device.IsInsideCallback());
    });
}
