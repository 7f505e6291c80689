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

bool TemperatureLaw::IsMeaningful() const
{
    const bool finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
    return finite && (a != 0 || b != 0) && minimum <= maximum;
}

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
    // -b and the root are added with the same sign, never taken from each other: for a nearly straight law they are
    // nearly equal, and their difference would be mostly rounding. The other root follows from the product of the
    // two, (c - pixel) / a. Both are 0 where half is.
    const bool negative = std::signbit(b);
    const double half = -0.5 * (b + (negative ? -root : root));
    const double outer = half / a;
    const double inner = half != 0 ? (c - pixel) / half : 0.0;
    // The first is (-b - root) / 2a, the second (root - b) / 2a.
    const auto first = ToInteger(negative ? inner : outer);
    const auto second = ToInteger(negative ? outer : inner);
    if (!first || !second)
        return first ? first : second;
    return std::abs(int64_t{*first} - median) < std::abs(int64_t{*second} - median) ? first : second;
}

} // namespace ZRV::SDK
