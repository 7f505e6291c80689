/*
 * Hands sector scan settings, start and stop, and the camera mode to the CSectorScan of the
 * device's processing.
 */
#include "api/export.h"

using namespace ZRV::SDK;

int32_t QCX_SetSectorScanSettings(QC_Handle handle, const SectorScanSettings* settings)
{
    return WithDevice(handle, [&](CDevice& device) {
        // Null settings are answered with QC_ERR_FAILED, not with the argument error used for null
        // pointers elsewhere.
        return settings != nullptr ? device.processing.sectorScan.SetSettings(*settings) : QC_ERR_FAILED;
    });
}

int32_t QCX_SetSectorScan(QC_Handle handle, int8_t on)
{
    return WithDevice(handle, [&](CDevice& device) {
        CSectorScan& scan = device.processing.sectorScan;
        return on != 0 ? scan.Start() : scan.Stop();
    });
}

int32_t QCX_SetKorvexMode(QC_Handle handle, uint32_t mode)
{
    return WithDevice(handle, [&](CDevice& device) { device.processing.sectorScan.SetCameraMode(CameraMode{mode}); });
}
