#include "camera/temperature_law.h"

#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

std::optional<int32_t> ToInteger(double temperature)
{
    const int32_t truncated = Truncate(temperature);
    return std::trunc(temperature) == truncated ? std::optional(truncated) : std::nullopt;
}

} // namespace

uint16_t TemperatureLaw::ToPixel(int32_t temperature) const
{
    const double pixel = (a * temperature + b) * temperature + c;
    return std::isnan(pixel) ? std::numeric_limits<uint16_t>::max() : Truncate<uint16_t>(pixel);
}

std::optional<int32_t> TemperatureLaw::ToTemperature(uint16_t pixel) const
{
    if (a == 0)
        return ToInteger((pixel - c) / b);

    // The root of a negative discriminant is no number, and so are both temperatures then.
    const double root = std::sqrt(b * b - 4 * a * (c - pixel));
    const auto first = ToInteger((-b - root) / (2 * a));
    const auto second = ToInteger((root - b) / (2 * a));
    if (!first || !second)
        return first ? first : second;
    return std::abs(int64_t{*first} - median) < std::abs(int64_t{*second} - median) ? first : second;
}

} // namespace ZRV::SDK
