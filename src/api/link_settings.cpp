/*
 * Exports the camera-link settings calls by forwarding them to entry points of the camera-link
 * library. PassThrough opens the device's link, picks the function out of CameraLink() through a
 * pointer to member and calls it with the context's handle. The two helpers stacked on it turn the
 * answer into a result code and refuse a null output. An exported function therefore differs
 * mainly in which helper it picks, and that choice decides what its return value means. Setting
 * the device parameters is the exception, as it goes through a method of CDevice.
 */
#include "api/export.h"

using namespace ZRV::SDK;

namespace
{

using Link = CameraLinkEntryPoints;

/// Opens the link and calls an entry point. @return Its byte, or why it was not called.
template <class EntryPoint, class... Arguments>
int32_t PassThrough(QC_Handle handle, EntryPoint Link::*entryPoint, Arguments... arguments)
{
    return WithDevice(handle, [&](CDevice& device) -> int32_t {
        // The context stays in this local until the entry point has returned, because the link may
        // close once its last user lets go of it.
        const auto context = device.OpenLink();
        if (!context)
            return QC_ERR_NO_LINK;
        const EntryPoint function = CameraLink().*entryPoint;
        // Braces allow only a conversion that cannot lose the library's answer. A null pointer
        // means that the entry point is not there, which gets a code of its own, apart from a
        // missing link.
        return function != nullptr ? int32_t{function(context->handle, arguments...)} : QC_ERR_NO_ENTRY_POINT;
    });
}

/// The same for an entry point whose byte only says whether it succeeded.
template <class EntryPoint, class... Arguments>
ResultCode PassThroughChecked(QC_Handle handle, EntryPoint Link::*entryPoint, Arguments... arguments)
{
    const int32_t answer = PassThrough(handle, entryPoint, arguments...);
    // A byte of 1 becomes QC_OK and 0 becomes QC_ERR_FAILED. A negative answer is a reason from
    // PassThrough for not making the call, and it is handed on unchanged.
    return answer > 0 ? QC_OK : answer == 0 ? QC_ERR_FAILED : answer;
}

/// The same for an entry point that fills in what `out` points at, which must be there.
template <class EntryPoint>
ResultCode PassThroughReading(QC_Handle handle, EntryPoint Link::*entryPoint, void* out)
{
    // Both pointers are checked before the link is opened, so a bad call has no effect on the
    // connection.
    if (handle == nullptr || out == nullptr)
        return QC_ERR_ARGUMENT;
    return PassThroughChecked(handle, entryPoint, out);
}

} // namespace

int32_t QCX_GetDeviceConnection(QC_Handle handle, void* connection)
{
    return PassThroughReading(handle, &Link::GetDeviceConnection, connection);
}

int32_t QCX_GetDeviceConnectionObject(QC_Handle handle, void* connection)
{
    return PassThroughReading(handle, &Link::GetDeviceConnectionObject, connection);
}

int32_t QCX_GetDeviceParameters(QC_Handle handle, void* parameters)
{
    return PassThroughReading(handle, &Link::GetDeviceParameters, parameters);
}

int32_t QCX_GetDeviceParametersObject(QC_Handle handle, void* parameters)
{
    return PassThroughReading(handle, &Link::GetDeviceParametersObject, parameters);
}

int32_t QCX_SetDeviceParameters(QC_Handle handle, const void* parameters)
{
    return WithDevice(handle, [&](CDevice& device) { return device.SetDeviceParameters(parameters); });
}

int32_t QCX_SetDeviceName(QC_Handle handle, const char* name)
{
    // The caller gets the library's byte as it is, not a result code, so 0 is the failure here.
    return PassThrough(handle, &Link::SetDeviceName, name);
}

int32_t QCX_SetIdleTime(QC_Handle handle, uintptr_t idleTime)
{
    return PassThrough(handle, &Link::SetIdleTime, idleTime);
}

int32_t QCX_DownLoadNUCTable(QC_Handle handle, const char* file)
{
    return PassThrough(handle, &Link::DownLoadNUCTable, file, nullptr, nullptr);
}

int32_t QCX_DownLoadBadPixelsList(QC_Handle handle, const char* file)
{
    return PassThrough(handle, &Link::DownLoadBadPixelsList, file, nullptr, nullptr);
}

int32_t QCX_SetDeviceIPConfiguration(QC_Handle handle, const void* configuration)
{
    return PassThrough(handle, &Link::SetDeviceIPConfiguration, configuration);
}

int32_t QCX_SetRequestTimeout(QC_Handle handle, uintptr_t timeout)
{
    return PassThroughChecked(handle, &Link::SetRequestTimeout, timeout);
}

int32_t QCX_GetRequestTimeout(QC_Handle handle, uint8_t* timeout)
{
    // The null check is made here because PassThroughReading would turn the pointer into a void*
    // and lose its type.
    return timeout != nullptr ? PassThroughChecked(handle, &Link::GetRequestTimeout, timeout) : QC_ERR_ARGUMENT;
}

int32_t QCX_SetPvField(QC_Handle handle, const char* field, uintptr_t value)
{
    return PassThroughChecked(handle, &Link::SetPvField, field, value);
}

int32_t QCX_SynchronizeWithSystemTime(QC_Handle handle)
{
    return PassThroughChecked(handle, &Link::SynchronizeWithSystemTime);
}
