// The numbered variables through which a camera is commanded. What a number means depends on the kind of camera.
#pragma once

#include <cstdint>

namespace ZRV::SDK
{

enum class StVariable : uint32_t
{
    // Quorvan HD
    FixedBearing = 5,
    WeatherHD = 16,
    Rotating = 25,

    Rotation = 24,

    // The cameras whose tilt motor the library drives
    TiltMotor = 51,
    TiltMotorState = 52,
    TiltMotorPosition = 53,

    // Korvex
    Weather = 84,
    Correction = 85,
    AngleOffset = 106,
    SecondAngleOffset = 107,
    BearingMovement = 125,
    StaringBearingM = 126,
    TiltTarget = 162,
    TiltPosition = 163,
    TiltDirection = 164,
    TiltMoving = 165,
    CoolingProgress = 166,
    ResumeRotation = 167,
    FixBearing = 176,
    ImproveImageForTilt = 182,
    Bearing = 192,
    CameraMode = 196,
    KorvexUIntegrationTime = 205,
    KorvexUGain = 206,
    StaringSpeed = 239,
    ScanSectors = 2000,
    ChangeMode = 2001
};

enum class VaVariable : uint32_t
{
    VisibleGain = 12,
    VisibleIntegrationTime = 13,
    IntegrationTime = 35,
    Gain = 36,
    FirmwareVersion = 66,
    Variable67 = 67,
    BearingCountsEnd = 124,
    BearingCountsStart = 125,
    TiltCountsEnd = 144,
    TiltCountsStart = 145,
    IntegratedCorrection = 159,
    AxisShift = 176,
    Distortion = 177,
    SideBAxisShift = 178,
    SideBDistortion = 179,
    SecondAxisShift = 180,
    SecondDistortion = 181,
    CompensationType = 185,
    SecondCompensationType = 187
};

/// The unit of a Korvex's bearing, tilt and staring speed.
inline constexpr double kFineCountsPerDegree = 10000;

/// Values of StVariable::TiltMotor.
enum TiltMotor : int32_t
{
    kTiltMotorOff = 0,
    kTiltMotorBrake = 1,
    kTiltMotorUp = 2,
    kTiltMotorDown = 3
};

/// Values of VaVariable::IntegratedCorrection.
enum IntegratedCorrection : int32_t
{
    kIntegratedCorrectionOff = 1,
    kIntegratedCorrectionOn = 3
};

} // namespace ZRV::SDK
