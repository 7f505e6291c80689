// What every export goes through: the check of its handle and arguments, and the barrier that stops exceptions.
#pragma once

#include "device/device.h"

#include <quorvan/quorvan_sdk.h>

namespace ZRV::SDK
{

inline QC_Handle ToHandle(CDevice* device)
{
    return reinterpret_cast<QC_Handle>(device);
}

/// Null when memory is too short to build the default instance.
QC_Handle DefaultHandle() noexcept;

/// @return What the function answers, QC_OK when it answers nothing, or `failure` when it throws.
template <class Result = int32_t, class Function>
Result Shielded(Function&& function, Result failure = static_cast<Result>(QC_ERR_FAILED)) noexcept
try
{
    if constexpr (std::is_void_v<std::invoke_result_t<Function>>)
    {
        function();
        return QC_OK;
    }
    else
        return static_cast<Result>(function());
}
catch (...)
{
    return failure;
}

/// Calls function(device). @return `refusal` for a null handle or one that is no live instance (a freed one), or
/// when the caller found its arguments bad.
template <class Result = int32_t, class Function>
Result WithDeviceIf(bool argumentsAreGood, QC_Handle handle, Function&& function,
                    Result refusal = static_cast<Result>(QC_ERR_ARGUMENT)) noexcept
{
    if (handle == nullptr || !argumentsAreGood || !CDevice::IsLive(handle))
        return refusal;
    return Shielded<Result>([&] { return std::invoke(function, *reinterpret_cast<CDevice*>(handle)); });
}

template <class Result = int32_t, class Function>
Result WithDevice(QC_Handle handle, Function&& function, Result refusal = static_cast<Result>(QC_ERR_ARGUMENT)) noexcept
{
    return WithDeviceIf<Result>(true, handle, function, refusal);
}

/// Stores what a getter found.
template <class T, class Value>
ResultCode Store(T* out, Value value)
{
    *out = static_cast<T>(value);
    return QC_OK;
}

/// The same where the application may pass null for what it does not want.
template <class T, class Value>
void StoreIfWanted(T* out, Value value)
{
    if (out != nullptr)
        Store(out, value);
}

} // namespace ZRV::SDK
