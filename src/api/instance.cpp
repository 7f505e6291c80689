#include "api/export.h"
#include "foundation/logger.h"

using namespace ZRV;
using namespace ZRV::SDK;

namespace
{

/// All that happens when the library is loaded. The loader lock is held then, so the default instance, with its
/// thread and its libraries, is left to the first call that needs it.
[[maybe_unused]] const bool attached = Shielded<bool>([] {
    Logger().Configure("SDK");
    if (Logger().IsEnabled())
        Logger().Write("SDK loaded");
    return true;
});

} // namespace

QC_Handle ZRV::SDK::DefaultHandle() noexcept
{
    return Shielded<QC_Handle>([] { return ToHandle(&CDevice::DefaultInstance()); }, nullptr);
}

uint32_t QC_getVersion()
{
    return QC_VERSION;
}

uint32_t QCX_getVersion(QC_Handle handle)
{
    return WithDevice<uint32_t>(handle, [](CDevice&) { return QC_VERSION; });
}

QC_Handle QCX_newInstance(const char* name)
{
    // The default instance is always the oldest.
    if (name == nullptr || DefaultHandle() == nullptr)
        return nullptr;
    return Shielded<QC_Handle>([&] { return ToHandle(new CDevice(name)); }, nullptr);
}

int32_t QCX_freeInstance(QC_Handle handle)
{
    const auto destroy = [](CDevice& device) {
        if (device.IsInsideCallback())
            return QC_ERR_BUSY;
        delete &device;
        return QC_OK;
    };
    return handle != nullptr ? WithDevice<int32_t>(handle, destroy) : QC_OK;
}

uint8_t QCX_isMaster(QC_Handle handle)
{
    return WithDevice<uint8_t>(
        handle, [](CDevice& device) { return device.master.load(); }, 1);
}
