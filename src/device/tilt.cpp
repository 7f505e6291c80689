// Tilting the head. A Korvex S or X moves to a target by itself; the other cameras' motor is driven from here.
#include "device/device.h"
#include "link/serial_commands.h"

#include <quorvan/motion.h>

namespace ZRV::SDK
{
namespace
{

constexpr Duration kTiltPoll = 100ms;
constexpr Duration kTiltLimit = 5min;

/// Hundredths of a degree from the target.
constexpr double kBrakingDistance = 200;
constexpr double kArrivalDistance = 25;

constexpr std::array<uint32_t, 2> kEndStopAlarms{32, 33};

/// Radians by which the tilt may differ from the correction's before that is built again.
constexpr double kCorrectionTolerance = 0.01;

struct MotorStatus
{
    int32_t state; ///< 0 idle, 1 rising, 2 falling.
    int32_t position;
};

std::optional<MotorStatus> ReadMotor(CSerialLink& serial)
{
    MotorStatus status{};
    if (SerialGetST(serial, StVariable::TiltMotorState, status.state) != QC_OK ||
        SerialGetST(serial, StVariable::TiltMotorPosition, status.position) != QC_OK)
        return std::nullopt;
    return status;
}

bool SetMotor(CSerialLink& serial, TiltMotor command)
{
    return SerialSetST(serial, StVariable::TiltMotor, command) == QC_OK;
}

int32_t ToSign(int32_t movementCode)
{
    return movementCode == QC_TILT_UP ? 1 : movementCode == QC_TILT_DOWN ? -1 : 0;
}

int32_t ToMovementCode(int64_t change)
{
    return change > 0 ? QC_TILT_UP : change < 0 ? QC_TILT_DOWN : QC_TILT_STOP;
}

/// Up is down for a camera that hangs upside down.
int32_t Mirror(int32_t movementCode, bool inverted)
{
    return inverted && ToSign(movementCode) != 0 ? ToMovementCode(-ToSign(movementCode)) : movementCode;
}

} // namespace

TiltRange CDevice::GetTiltRange() const
{
    if (!master)
    {
        const MasterTiltState state = multicast.GetMasterTilt();
        return {state.lowest, state.highest};
    }
    const TiltRange range = tiltCalibration.Get().GetRange();
    return orientationRequested ? TiltRange{-range.highest, -range.lowest} : range;
}

MasterTiltState CDevice::DescribeTilt(int32_t movementCode)
{
    const TiltRange range = GetTiltRange();
    return {GetTilt(), range.lowest, range.highest, ToSign(movementCode)};
}

std::optional<double> CDevice::ReadTilt()
{
    if (!master)
        return double{multicast.GetMasterTilt().tilt};
    if (cameraType == CameraType::KorvexM)
        return 0;
    const auto steps = ReadMotorPosition();
    if (!steps)
        return std::nullopt;
    const double degrees = tiltCalibration.Get().ToDegrees(*steps);
    const double oriented = orientationRequested ? -degrees : degrees;
    knownTilt = oriented;
    return oriented;
}

std::optional<int32_t> CDevice::ReadMotorPosition()
{
    if (int32_t steps = 0; IsKorvexSX(cameraType))
        return SerialGetST(serial, StVariable::TiltPosition, steps) == QC_OK ? std::optional(steps) : std::nullopt;

    auto status = ReadMotor(serial);
    if (status && status->state == 0)
    {
        // An idle motor does not know where it is until it has power.
        SetMotor(serial, kTiltMotorBrake);
        status = ReadMotor(serial);
        if (status)
            SetMotor(serial, kTiltMotorOff);
    }
    return status ? std::optional(status->position) : std::nullopt;
}

int32_t CDevice::GetTiltMovement()
{
    if (!master)
        return ToMovementCode(multicast.GetMasterTilt().movement);
    if (IsKorvexSX(cameraType))
        return Mirror(ReadKorvexMovement(), orientationRequested);

    const auto status = ReadMotor(serial);
    if (!status)
        return QC_ERR_SERIAL;
    return IsOneOf(status->state, 0, 1, 2) ? Mirror(QC_TILT_STOP + status->state, orientationRequested) : QC_ERR_FAILED;
}

int32_t CDevice::ReadKorvexMovement()
{
    int32_t moving = 0;
    if (SerialGetST(serial, StVariable::TiltMoving, moving) != QC_OK)
        return QC_ERR_SERIAL;
    if (moving == 0)
        return QC_TILT_STOP;
    if (moving != 1)
        return QC_ERR_FAILED;

    const auto before = ReadMotorPosition();
    if (!before)
        return QC_ERR_SERIAL;
    SleepFor(kTiltPoll);
    const auto after = ReadMotorPosition();
    return after ? ToMovementCode(int64_t{*after} - *before) : QC_ERR_SERIAL;
}

ResultCode CDevice::SetTiltMovement(uint8_t command)
{
    if (!master)
        return QC_ERR_NOT_MASTER;
    const int32_t movement = Mirror(command, orientationRequested);
    const bool korvex = IsKorvexSX(cameraType);

    ResultCode result = QC_ERR_ARGUMENT;
    if (korvex || IsOneOf(movement, QC_TILT_STOP, QC_TILT_UP, QC_TILT_DOWN))
    {
        const std::scoped_lock guard(tiltLock);
        knownTilt = kUnknownTilt; // Wherever the head stops, nobody has said where that is.
        result = AsSerialFailure(
            korvex ? SerialSetST(serial, StVariable::TiltDirection, ToSign(movement))
                   : SerialSetST(serial, StVariable::TiltMotor, movement != QC_TILT_STOP ? movement : kTiltMotorOff));
    }
    if (multicast.HasGroup())
        AnnounceTilt(movement);
    return result;
}

ResultCode CDevice::SetTilt(double degrees)
{
    if (!master)
        return QC_ERR_NOT_MASTER;
    if (!std::isfinite(degrees))
        return QC_ERR_NOT_A_NUMBER;
    if (cameraType == CameraType::KorvexM)
        return QC_OK;

    const TiltCalibration calibration = tiltCalibration.Get();
    const int64_t target = calibration.ToSteps(orientationRequested ? -degrees : degrees);
    if (!calibration.Allows(target))
        return QC_ERR_ARGUMENT;
    const std::scoped_lock guard(tiltLock);
    const ResultCode result = IsKorvexSX(cameraType) ? MoveKorvexTo(static_cast<int32_t>(target))
                                                     : DriveMotorTo(static_cast<int32_t>(target));
    // A move that failed has left the head somewhere.
    knownTilt = result == QC_OK ? degrees : kUnknownTilt;
    return result;
}

ResultCode CDevice::MoveKorvexTo(int32_t target)
{
    if (SerialSetST(serial, StVariable::TiltTarget, target) != QC_OK)
        return QC_ERR_SERIAL;
    if (stare[0].IsActive())
        return QC_OK;

    const int32_t movement = GetTiltMovement();
    AnnounceTilt(movement);
    const Deadline deadline(kTiltLimit);
    ResultCode result = QC_OK;
    int32_t moving = 1;
    while (result == QC_OK && moving == 1 && !deadline.HasPassed())
    {
        SleepFor(kTiltPoll);
        result = AsSerialFailure(SerialGetST(serial, StVariable::TiltMoving, moving));
        AnnounceTilt(movement);
    }
    if (result == QC_OK && moving == 1)
        SerialSetST(serial, StVariable::TiltDirection, 0);
    AnnounceTilt(QC_TILT_STOP);
    return result == QC_OK && moving != 0 ? QC_ERR_FAILED : result;
}

ResultCode CDevice::DriveMotorTo(int32_t target)
{
    ReadTilt(); // Wakes the position sensor.
    const auto start = SetMotor(serial, kTiltMotorBrake) ? ReadMotor(serial) : std::nullopt;
    if (!start)
        return QC_ERR_SERIAL;

    const Deadline deadline(kTiltLimit);
    int32_t position = start->position;
    std::optional<ResultCode> result = DriveMotorOneStep(target, position);
    while (!result && !deadline.HasPassed())
    {
        SleepFor(kTiltPoll);
        result = DriveMotorOneStep(target, position);
    }

    SetMotor(serial, kTiltMotorOff);
    SleepFor(kTiltPoll);
    AnnounceTilt(QC_TILT_STOP);
    return result.value_or(QC_ERR_FAILED);
}

std::optional<ResultCode> CDevice::DriveMotorOneStep(int32_t target, int32_t& position)
{
    const double stepsPerHundredth = std::abs(tiltCalibration.Get().tiltGain);
    const auto isWithin = [&](double distance) {
        return std::abs(static_cast<double>(target) - position) <= distance * stepsPerHundredth;
    };
    if (position == target)
        return QC_OK;
    if (!SetMotor(serial, target > position ? kTiltMotorUp : kTiltMotorDown))
        return QC_ERR_SERIAL;
    AnnounceTilt(target > position ? QC_TILT_UP : QC_TILT_DOWN);

    // The motor coasts, so it is slowed down before the target and not at it.
    if (isWithin(kBrakingDistance) && !SetMotor(serial, kTiltMotorBrake))
        return QC_ERR_SERIAL;
    const auto status = ReadMotor(serial);
    if (!status)
        return QC_ERR_SERIAL;
    position = status->position;
    if (isWithin(kArrivalDistance))
        return QC_OK;

    for (const uint32_t alarm : kEndStopAlarms)
    {
        int32_t raised = 0;
        if (SerialGetAlarm(serial, alarm, raised) != QC_OK)
            return QC_ERR_SERIAL;
        if (raised == 1)
            return QC_ERR_ARGUMENT;
        if (raised != 0)
            break;
    }
    return std::nullopt;
}

ResultCode CDevice::TiltUpdateCorrection()
{
    const auto record = hardware.Get();
    ResultCode result = QC_OK;
    for (int32_t channel = 0; record && channel < CountChannels(*record); ++channel)
    {
        const ICP icp = icpSlot[channel].Get();
        const auto degrees = IsCorrectedOnGpu(icp) ? ReadTilt() : ToDegrees(icp.tilt);
        if (icp.enabled == 0 || !degrees)
            result = QC_ERR_FAILED;
        else if (const double tilt = ToRadians(*degrees); std::abs(tilt - icp.tilt) > kCorrectionTolerance)
        {
            icpSlot[channel].Update([&](ICP& current) { current.tilt = tilt; });
            processing.channels[channel].gpuCorrection.Setup(icpSlot[channel]);
        }
    }
    return result;
}

} // namespace ZRV::SDK
