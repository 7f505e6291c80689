// Between degrees of tilt and the steps of the tilt motor.
#pragma once

#include "foundation/numeric.h"

namespace ZRV::SDK
{

/// Degrees.
struct TiltRange
{
    double lowest;
    double highest;
};

struct TiltCalibration
{
    int64_t ToSteps(double degrees) const { return Truncate<int64_t>(degrees * 100.0 * tiltGain + tiltOffset); }
    double ToDegrees(int32_t steps) const { return (steps - tiltOffset) / tiltGain / 100.0; }
    bool Allows(int64_t steps) const { return steps >= tiltMinSteps && steps <= tiltMaxSteps; }
    TiltRange GetRange() const { return {ToDegrees(tiltMinSteps), ToDegrees(tiltMaxSteps)}; }

    double tiltGain = 1.0; ///< Steps per hundredth of a degree. Never 0.
    double tiltOffset = 9000.0;
    int32_t tiltMinSteps = 7000;
    int32_t tiltMaxSteps = 13500;
};

inline constexpr TiltCalibration kKorvexTiltCalibration{100.0, 0.0, -450000, 450000};

} // namespace ZRV::SDK
