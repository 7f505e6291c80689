/*
 * Exports image geometry for an explicit handle: pixel ratio, fields of view, sectors, the ICP
 * records and the panoramic correction. Getters take values from the device's stored state or ask
 * a device method, and changes go through device methods. Channels are checked before they are
 * used as an index.
 */
#include "api/export.h"

using namespace ZRV::SDK;

int32_t QCX_getPixelRatio(QC_Handle handle, double* ratio, int32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle, [&](CDevice& device) -> ResultCode {
        const double value = device.channelImage.Get(channel).pixelRatio;
        // A ratio of 0 or less means that none is known yet. This test comes before the null test,
        // so a null pointer gives QC_ERR_NOT_READY until a ratio exists.
        if (value <= 0)
            return QC_ERR_NOT_READY;
        return ratio != nullptr ? Store(ratio, value) : QC_ERR_ARGUMENT;
    });
}

int32_t QCX_getFields(QC_Handle handle, double* horizontal, double* vertical)
{
    return WithDevice(handle, [&](CDevice& device) {
        // Both fields come from one copy, so they belong together. Nothing is written until they
        // are known, and passing two nulls simply asks whether they are.
        const FieldsOfView fields = device.fields.Get();
        if (!fields.AreKnown())
            return QC_ERR_NOT_READY;
        StoreIfWanted(horizontal, fields.horizontalField);
        StoreIfWanted(vertical, fields.verticalField);
        return QC_OK;
    });
}

int32_t QCX_getNbSectors(QC_Handle handle, uint32_t* count)
{
    return WithDeviceIf(count != nullptr, handle,
                        [&](CDevice& device) { *count = SectorsPerTurn(device.icpSlot[0].Get()); });
}

int32_t QCX_getSectorSize(QC_Handle handle, uint32_t* width, uint32_t* height, uint32_t channel)
{
    return WithDeviceIf(width != nullptr && height != nullptr && IsChannel(channel), handle, [&](CDevice& device) {
        // Width and height are read from one copy of the ICP, so a change between the two reads
        // cannot mix old and new sizes.
        const ICP icp = device.icpSlot[channel].Get();
        *width = icp.sector_width;
        *height = icp.sector_height;
    });
}

int32_t QCX_SetSectorProcessingOnly(QC_Handle handle, uint8_t on, int32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle,
                        [&](CDevice& device) { return device.SetSectorProcessingOnly(on, channel); });
}

int32_t QCX_GetSectorProcessingOnly(QC_Handle handle, uint8_t* on, uint32_t channel)
{
    return WithDeviceIf(on != nullptr && IsChannel(channel), handle,
                        [&](CDevice& device) { *on = device.processing.channels[channel].sectorProcessingOnly; });
}

// An unknown source gives QC_ERR_FAILED, even with a bad channel, since the source is checked
// first. QC_ICP_CURRENT copies the record in memory, and QC_ICP_BACKUP reads it through the ICP
// store.
int32_t QCX_GetICP(QC_Handle handle, ICP* icp, int32_t source, uint32_t channel)
{
    return WithDeviceIf(icp != nullptr, handle, [&](CDevice& device) -> ResultCode {
        if (!IsOneOf(source, QC_ICP_CURRENT, QC_ICP_BACKUP))
            return QC_ERR_FAILED;
        if (!IsChannel(channel))
            return QC_ERR_ARGUMENT;
        return source == QC_ICP_CURRENT ? Store(icp, device.icpSlot[channel].Get())
                                        : device.icpStore.ReadBackup(*icp, channel);
    });
}

int32_t QCX_UpdateICPFile(QC_Handle handle, const ICP* icp, uint8_t backup, uint32_t channel)
{
    return WithDeviceIf(icp != nullptr && IsChannel(channel), handle,
                        [&](CDevice& device) { return device.UpdateICPFile(*icp, backup != 0, channel); });
}

int32_t QCX_BackupICPFile(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::BackupICPFiles);
}

int32_t QCX_RestoreICPBackup(QC_Handle handle, uint32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle, [&](CDevice& device) { return device.RestoreICPBackup(channel); });
}

int32_t QCX_GetPanoramicCorrectionMode(QC_Handle handle, int32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle,
                        [&](CDevice& device) { return device.GetPanoramicCorrectionMode(channel); });
}

int32_t QCX_SetPanoramicCorrectionMode(QC_Handle handle, uint32_t mode, int32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle,
                        [&](CDevice& device) { return device.SetPanoramicCorrectionMode(mode, channel); });
}

// Only the channel is checked here; length and buffer go to the device method as they are, null
// included.
int32_t QCX_GetCSVfile(QC_Handle handle, uint32_t* length, char* buffer, int32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle,
                        [&](CDevice& device) { return device.GetCSVfile(length, buffer, channel); });
}
