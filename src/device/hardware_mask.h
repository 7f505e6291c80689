// Which hardware types this installation offers. The mask is read once for the process. For any thread.
#pragma once

#include <quorvan/connection.h>

namespace ZRV::SDK
{

/// What holds without a setting depends on which list asks first.
enum class HardwareMaskDefault : uint32_t
{
    Profiles = 0x3AB,
    CameraTypes = 0x7AB
};

uint32_t HardwareMask(HardwareMaskDefault fallback);

/// Whether discovery shows the camera.
bool IsOffered(const DeviceConnection& record);

} // namespace ZRV::SDK
