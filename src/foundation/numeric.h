// Conversions that are defined for every input.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <numbers>

namespace ZRV
{

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kFullTurn = 360.0;

constexpr double ToRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

constexpr double ToDegrees(double radians)
{
    return radians * 180.0 / kPi;
}

/// Cuts toward zero. A value that does not fit gives the nearest limit, and no number gives 0.
template <std::integral Integer = int32_t>
Integer Truncate(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return std::isnan(value) ? Integer{0} : static_cast<Integer>(value);
}

/// Reads the low `bits` bits as a two's-complement number.
constexpr int32_t SignExtend(uint32_t value, int32_t bits)
{
    return static_cast<int32_t>(value << (32 - bits)) >> (32 - bits);
}

} // namespace ZRV
