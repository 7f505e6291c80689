#include "device/hardware_mask.h"

#include "camera/camera_type.h"
#include "foundation/config.h"

namespace ZRV::SDK
{

uint32_t HardwareMask(HardwareMaskDefault fallback)
{
    static const uint32_t mask = [fallback] {
        int32_t configured = 0;
        ReadConfigSection("hardware").GetInt("mask", &configured);
        return configured >= 1 ? configured : static_cast<uint32_t>(fallback);
    }();
    return mask;
}

bool IsOffered(const DeviceConnection& record)
{
    return PassesHardwareMask(record, HardwareMask(HardwareMaskDefault::Profiles));
}

} // namespace ZRV::SDK
