// The lens data that the modern Korvex cameras keep themselves, and their own geometric correction.
#pragma once

#include "link/serial_link.h"

namespace ZRV::SDK
{

/// The items to read from the camera.
enum GeometricPatchMask : uint32_t
{
    kPatchAxisA = 0x01,
    kPatchAxisB = 0x02,
    kPatchDistortionA = 0x04,
    kPatchDistortionB = 0x08,
    kPatchTilt = 0x10,
    kPatchCompensationType = 0x20,
    kPatchAngleOffset = 0x40,
    kPatchSecondChannel = 0x80,

    kPatchFirstSide = kPatchAxisA | kPatchDistortionA | kPatchTilt | kPatchAngleOffset,
    kPatchEverything = 0x7F
};

/// Any thread may use it. A sequence of its commands is not atomic.
class CCameraLens
{
public:
    CCameraLens(const DeviceState& owner, CSerialLink& serial) : owner(owner), serial(serial) {}

    /// All that a camera of the type knows about a channel.
    static uint32_t GetFullRequest(CameraType type, int32_t channel);

    /// The items that were obtained are in the record even when others were not.
    /// @return QC_OK, QC_ERR_NOT_MASTER, QC_ERR_UNSUPPORTED for a camera that keeps no lens data, or QC_ERR_SERIAL.
    ResultCode PatchFromCamera(ICP& icp, uint32_t request);

    /// Reads the lens when the record asks for that, and makes sure that just one of camera and library corrects.
    /// What the camera can do is known from its hardware record, whatever type a profile gave the instance.
    void AgreeWithCamera(ICP& icp, const DeviceConnection& hardware, int32_t channel);

    /// Sends the tilt and the first side, when the record takes its lens from the camera and the camera keeps one.
    void WriteToCamera(const ICP& icp, int32_t channel);

private:
    bool CheckFirmware();

    const DeviceState& owner;
    CSerialLink& serial;
};

} // namespace ZRV::SDK
