// Pointing the camera, and making its head turn or stand.
#include "device/device.h"
#include "link/serial_commands.h"

#include <quorvan/motion.h>

namespace ZRV::SDK
{
namespace
{

constexpr double kCoarseCountsPerDegree = 10;

} // namespace

ResultCode CDevice::SetBearing(double degrees)
{
    if (!std::isfinite(degrees))
        return QC_ERR_NOT_A_NUMBER;
    const CameraType type = cameraType;
    if (type == CameraType::QuorvanHD)
        return FixBearingOfQuorvanHD();
    if (!IsModernKorvex(type))
        return QC_ERR_SERIAL;

    StVariable variable = StVariable::FixBearing;
    if (stare[0].IsActive())
        variable = type == CameraType::KorvexM ? StVariable::StaringBearingM : StVariable::Bearing;
    const double countsPerDegree = variable == StVariable::Bearing ? kFineCountsPerDegree : kCoarseCountsPerDegree;
    return AsSerialFailure(SerialSetST(serial, variable, Truncate<int64_t>(degrees * countsPerDegree)));
}

ResultCode CDevice::FixBearingOfQuorvanHD()
{
    // It can only stand where it is.
    uint8_t mode = QC_BEARING_ROTATING;
    const ResultCode result = GetBearingMovement(mode);
    if (result != QC_OK || mode == QC_BEARING_FIXED)
        return result;
    // A head that could not be made to stand turns on, and the caller is to know it.
    return SetBearingMovement(QC_BEARING_FIXED);
}

ResultCode CDevice::GetBearing(double& degrees)
{
    if (!IsModernKorvex(cameraType))
        return cameraType == CameraType::QuorvanHD ? QC_ERR_UNSUPPORTED : QC_ERR_FAILED;
    int32_t counts = 0;
    const ResultCode result = SerialGetST(serial, StVariable::Bearing, counts);
    degrees = counts / kFineCountsPerDegree;
    return AsSerialFailure(result);
}

ResultCode CDevice::SetBearingMovement(uint8_t mode)
{
    const bool fix = mode == QC_BEARING_FIXED;
    if (IsModernKorvex(cameraType))
        return AsSerialFailure(fix ? SerialSetST(serial, StVariable::FixBearing, 0)
                                   : SerialSetST(serial, StVariable::ResumeRotation, 1));
    if (cameraType != CameraType::QuorvanHD)
        return QC_ERR_FAILED;

    if (fix)
    {
        const ResultCode stopped = SerialSetST(serial, StVariable::Rotation, 0);
        if (SerialSetST(serial, StVariable::FixedBearing, 1) == QC_OK && stopped == QC_OK)
            return QC_OK;
    }
    const ResultCode released = SerialSetST(serial, StVariable::FixedBearing, 0);
    const ResultCode turning = SerialSetST(serial, StVariable::Rotation, 1);
    return fix ? QC_ERR_SERIAL : released | turning;
}

ResultCode CDevice::GetBearingMovement(uint8_t& mode)
{
    if (IsModernKorvex(cameraType))
    {
        int32_t value = 0;
        if (SerialGetST(serial, StVariable::BearingMovement, value) != QC_OK)
            return QC_ERR_SERIAL;
        mode = static_cast<uint8_t>(value);
        return QC_OK;
    }
    if (cameraType != CameraType::QuorvanHD)
        return QC_ERR_FAILED;

    int32_t rotating = 0;
    int32_t fixed = 0;
    if (SerialGetST(serial, StVariable::Rotating, rotating) != QC_OK ||
        SerialGetST(serial, StVariable::FixedBearing, fixed) != QC_OK)
        return QC_ERR_SERIAL;
    if (!IsOneOf(rotating, 0, 1) || fixed != 1 - rotating)
        return QC_ERR_FAILED;
    mode = fixed == 1 ? QC_BEARING_FIXED : QC_BEARING_ROTATING;
    return QC_OK;
}

} // namespace ZRV::SDK
