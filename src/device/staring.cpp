// Pointing a staring camera. These report nothing about their commands: the footers say where it looks.
#include "device/device.h"
#include "link/serial_commands.h"

#include <quorvan/motion.h>

namespace ZRV::SDK
{

ResultCode CDevice::StareAt(Direction direction)
{
    if (!master)
        return QC_ERR_FAILED;
    if (!std::isfinite(direction.bearing) || !std::isfinite(direction.tilt))
        return QC_ERR_NOT_A_NUMBER;
    SetBearing(WrapBearing(direction.bearing));
    SetTilt(direction.tilt);
    stare[0].SetTarget(direction);
    return QC_OK;
}

ResultCode CDevice::StareAtPixel(int32_t column, int32_t row)
{
    if (!master)
        return QC_ERR_FAILED;
    const StareExtent extent = stare[0].ResetPixelExtent(GetStareExtent(0));
    if (!extent.IsKnown())
        return QC_ERR_UNAVAILABLE;

    const auto [bearing, tiltOffset] = extent.ToAngles(column, row);
    if (const double startTilt = stare[0].Get().activationTilt; std::isfinite(startTilt))
        return StareAt({bearing, startTilt + tiltOffset});
    return StareAtBearing(bearing);
}

ResultCode CDevice::StareAtBearing(double bearing)
{
    SetBearing(WrapBearing(bearing));
    stare[0].SetTarget({bearing, kNoAngle});
    return QC_OK;
}

ResultCode CDevice::MoveStaring(Direction offset)
{
    if (!master)
        return QC_ERR_FAILED;
    const CStareState::Snapshot now = stare[0].Get();
    if (!now.active)
        return QC_ERR_UNSUPPORTED;
    // The footers of some cameras do not say where the head is, and the library may not know it either.
    const double tilt = std::isfinite(now.direction.tilt) ? now.direction.tilt : ReadTilt().value_or(kUnknownTilt);
    const double bearing = now.direction.bearing + offset.bearing;
    return std::isfinite(tilt) ? StareAt({bearing, tilt + offset.tilt}) : StareAtBearing(bearing);
}

ResultCode CDevice::MoveStaringPixels(int32_t columns, int32_t rows)
{
    if (!master)
        return QC_ERR_FAILED;
    if (!stare[0].IsActive())
        return QC_ERR_UNSUPPORTED;
    const StareExtent extent = stare[0].ResetPixelExtent(GetStareExtent(0));
    return extent.IsKnown() ? MoveStaring(extent.ToAngles(columns, rows)) : QC_ERR_UNAVAILABLE;
}

ResultCode CDevice::MoveStaringSpeed(double columns, double rows)
{
    if (!master)
        return QC_ERR_FAILED;
    if (!std::isfinite(columns) || !std::isfinite(rows))
        return QC_ERR_NOT_A_NUMBER;

    const CameraType type = cameraType;
    if (type == CameraType::QuorvanHD)
        FixBearingOfQuorvanHD();
    if ((!IsKorvexSX(type) && type != CameraType::KorvexU) || !stare[0].IsActive())
        return QC_OK;

    const StareExtent extent = stare[0].ResetPixelExtent(GetStareExtent(0));
    if (!extent.IsKnown())
        return QC_ERR_UNAVAILABLE;
    const Direction speed = extent.ToAngles(columns, rows);
    if (speed.tilt != 0)
        knownTilt = kUnknownTilt; // Wherever the head stops, nobody has said where that is.
    SerialSetST239(serial, Truncate<int64_t>(speed.bearing * kFineCountsPerDegree),
                   Truncate<int64_t>(speed.tilt * kFineCountsPerDegree));
    return QC_OK;
}

ResultCode CDevice::StopStaring(bool restoreTilt)
{
    if (!master)
        return QC_ERR_FAILED;
    // Read first: the state is gone as soon as the camera turns again.
    const CStareState::Snapshot before = stare[0].Get();
    // A camera that has been told to stare may not have said so yet, and would stare on unstopped.
    const bool commanded = before.target.bearing != kNoAngle || before.target.tilt != kNoAngle;
    if (!before.active && !commanded)
        return QC_OK;
    SetBearingMovement(QC_BEARING_ROTATING);
    if (restoreTilt && std::isfinite(before.activationTilt))
        SetTilt(before.activationTilt);
    return QC_OK;
}

} // namespace ZRV::SDK
