// Binding the camera-link library, which is loaded by name when first needed and never unloaded. For any thread.
#pragma once

#include "camera/device_state.h"
#include "camera/sizing.h"
#include "link/entry_points.h"

namespace ZRV::SDK
{

/// A library that is missing is looked for again at the next call; one that lacks a required entry point is not.
/// @return Whether it is bound.
bool LoadCameraLinkLibrary();

/// For callers that have a context, or have seen LoadCameraLinkLibrary() succeed.
const CameraLinkEntryPoints& CameraLink();

/// All zero without a context.
LinkFormat ReadLinkFormat(const DeviceState& device);

} // namespace ZRV::SDK
