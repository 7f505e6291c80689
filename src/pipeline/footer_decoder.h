// Reading each frame's footer, and passing on what it says about the camera.
#pragma once

#include "camera/device_state.h"
#include "pipeline/callback_list.h"
#include "pipeline/position_check.h"
#include "status/peripherics.h"
#include "status/surveillance_thread.h"

namespace ZRV::SDK
{

/// For the transit thread, and for whoever prepares the processing while that is stopped.
class CFooterDecoder
{
public:
    CFooterDecoder(DeviceState& owner, CCallbackList& callbacks, SurveillanceNotifyThread& surveillance)
        : owner(owner), callbacks(callbacks), surveillance(surveillance)
    {
    }

    /// Fills an entry for each channel from a whole footer of the camera's kind. Keeps the staring states in step,
    /// raises the events about footer, mode and peripherals, and hands the status on.
    void OnFrameFooter(Bytes footer, CameraType type, SectorCountLimits limits, std::span<SectorEntry> entries);

    CPositionCheck positionCheck;

    /// Encoder counts in a full turn. Never 0.
    int64_t bearingRange = 360000;
    int64_t tiltRange = 20000;

private:
    void DecodeFooterSingle(Bytes footer, CameraType type, SectorCountLimits limits, SectorEntry& entry);
    void DecodeFooterDual(Bytes footer, SectorCountLimits limits, std::span<SectorEntry> entries);
    void FollowStaring(int32_t channel, const SectorEntry& entry);
    void ReportCameraMode(CameraMode mode);
    void UpdatePeripherals(Bytes footer, const SectorEntry& entry);

    DeviceState& owner;
    CCallbackList& callbacks;
    SurveillanceNotifyThread& surveillance;
    CameraMode lastCameraMode = CameraMode::Turning;
    Peripherics_private peripherics;
};

} // namespace ZRV::SDK
