/*
 * Exports registration and removal of callbacks for an explicit handle. The plain and image forms
 * share one path each way, so an id from either register call can be removed by either unregister
 * call.
 */
#include "api/export.h"

using namespace ZRV::SDK;

int32_t QCX_registerCallback(QC_Handle handle, uint32_t mask, QC_Callback function, int32_t mode)
{
    // The null is the user pointer.
    return QCX_registerImageCallback(handle, mask, function, nullptr, mode);
}

int32_t QCX_registerImageCallback(QC_Handle handle, uint32_t mask, QC_Callback function, void* user, int32_t mode)
{
    return WithDevice(handle, [&](CDevice& device) { return device.RegisterCallback(mask, function, user, mode); });
}

int32_t QCX_unregisterCallback(QC_Handle handle, int32_t id)
{
    return WithDevice(handle, [&](CDevice& device) { return device.UnregisterCallback(id); });
}

int32_t QCX_unregisterImageCallback(QC_Handle handle, int32_t id)
{
    return QCX_unregisterCallback(handle, id);
}
