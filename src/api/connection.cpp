/*
 * Exports finding, configuring, connecting and disconnecting a device for an explicit handle. Most
 * calls check their pointers and forward to a device method. The two that create and delete a
 * device list use the object from CameraLink() instead, and therefore open the link first.
 */
#include "api/export.h"

using namespace ZRV::SDK;

int32_t QCX_connect(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::Connect);
}

int32_t QCX_newDeviceList(QC_Handle handle, DeviceList** list)
{
    return WithDeviceIf(list != nullptr, handle, [&](CDevice& device) -> ResultCode {
        // The link must be open before CameraLink() is used. If it cannot be opened, *list keeps
        // its old value; if the list cannot be made, *list is set to null and QC_ERR_FAILED is
        // returned.
        if (!device.OpenLink())
            return QC_ERR_NO_LINK;
        *list = CameraLink().NewDeviceList();
        return *list != nullptr ? QC_OK : QC_ERR_FAILED;
    });
}

int32_t QCX_deleteDeviceList(QC_Handle handle, DeviceList* list)
{
    return WithDevice(handle, [&](CDevice& device) {
        if (!device.OpenLink())
            return QC_ERR_NO_LINK;
        // Reached once the link is open; with QC_ERR_NO_LINK the list has not been deleted and
        // still belongs to the caller.
        CameraLink().DeleteDeviceList(list);
        return QC_OK;
    });
}

int32_t QCX_GetAvailableDeviceList(QC_Handle handle, DeviceList* list, uintptr_t option1, uintptr_t option2)
{
    return WithDeviceIf(list != nullptr, handle,
                        [&](CDevice& device) { return device.GetAvailableDeviceList(list, option1, option2); });
}

int32_t QCX_GetDeviceFromConnectionString(QC_Handle handle, const char* text, DeviceConnection** connection)
{
    return WithDeviceIf(text != nullptr && connection != nullptr, handle,
                        [&](CDevice& device) { return device.GetDeviceFromConnectionString(text, *connection); });
}

int32_t QCX_loadConfigDevice(QC_Handle handle, const DeviceConnection* connection)
{
    return WithDeviceIf(connection != nullptr, handle,
                        [&](CDevice& device) { return device.LoadConfigDevice(*connection); });
}

int32_t QCX_loadConfig(QC_Handle handle, const char* xmlPath)
{
    return WithDeviceIf(xmlPath != nullptr, handle, [&](CDevice& device) { return device.LoadConfig(xmlPath); });
}

int32_t QCX_loadConfigUI(QC_Handle handle, void* parentWindow)
{
    return WithDevice(handle, [&](CDevice& device) { return device.LoadConfigUI(parentWindow); });
}

int32_t QCX_findDevice(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::FindDevice);
}

int32_t QCX_disconnect(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::Disconnect);
}

void QCX_CleanUp(QC_Handle handle)
{
    WithDevice(handle, &CDevice::CleanUp);
}
