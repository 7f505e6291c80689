// Between pixel values and temperatures.
#pragma once

#include <cstdint>
#include <optional>

namespace ZRV::SDK
{

/// pixel = a T^2 + b T + c, laid out as in a profile file.
#pragma pack(push, 4)
struct TemperatureLaw
{
    /// Whether the law can be used: finite coefficients, a pixel value that moves with the temperature, and a
    /// minimum that is not above the maximum.
    bool IsMeaningful() const;

    /// Limited to what a pixel holds.
    uint16_t ToPixel(int32_t temperature) const;

    /// Of two temperatures, the one nearer the median. @return Nothing when there is none.
    std::optional<int32_t> ToTemperature(uint16_t pixel) const;

    int32_t minimum;
    int32_t median;
    int32_t maximum;
    double c;
    double b;
    double a;
};
#pragma pack(pop)

static_assert(sizeof(TemperatureLaw) == 36);

} // namespace ZRV::SDK
