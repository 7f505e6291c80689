#include "link/optics.h"

#include "link/scene.h"

#include <algorithm>
#include <cmath>

namespace Simulator
{
namespace
{

/// The angle from the optical axis of the ray that lands `radius` pixels from it.
double Undistort(const Lens& lens, double radius)
{
    constexpr int kRounds = 12;
    // Keeps the search finite in the corners of a lens whose polynomial folds back.
    constexpr double kLeastStretch = 0.25;
    double tangent = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        const double square = tangent * tangent;
        tangent = radius / (lens.t * std::max(1 + lens.s * square + lens.r * square * square, kLeastStretch));
    }
    return std::isfinite(tangent) ? std::atan(tangent) : 0;
}

/// Tilt grows downwards in the picture, elevation upwards.
Direction Towards(double azimuth, double tilt)
{
    return {static_cast<float>(azimuth), static_cast<float>(-tilt)};
}

} // namespace

std::vector<Direction> TraceThroughLens(const Channel& channel, double tilt)
{
    const Lens& lens = channel.lens;
    const double sinTilt = std::sin(tilt * kDegree), cosTilt = std::cos(tilt * kDegree);
    std::vector<Direction> directions;
    for (int32_t row = 0; row < channel.height; ++row)
    {
        // The lens turns the picture round, and a pixel's centre lies half a pixel behind its index.
        const double down = (channel.height / 2.0 - row - 1 - lens.y) * (lens.compensationType == 1 ? -1 : 1);
        for (int32_t column = 0; column < channel.width; ++column)
        {
            const double across = (channel.width / 2.0 - column - 1) / lens.pixelRatio - lens.x;
            const double away = Undistort(lens, std::sqrt(across * across + down * down));
            const double around = std::atan2(down, across) + lens.axis * kDegree;

            // A walk on the sphere from the optical axis: so far away, in that heading.
            const double ahead = std::cos(away), aside = std::sin(away), meridian = aside * std::cos(around);
            const double latitude = std::asin(std::clamp(ahead * sinTilt + meridian * cosTilt, -1.0, 1.0));
            const double longitude = std::atan2(aside * std::sin(around), ahead * cosTilt - meridian * sinTilt);
            directions.push_back(Towards(longitude / kDegree, latitude / kDegree));
        }
    }
    return directions;
}

std::vector<Direction> TraceEvenly(int32_t width, int32_t height, double span, double field, double tilt)
{
    std::vector<Direction> directions;
    for (int32_t row = 0; row < height; ++row)
    {
        const double down = tilt + field * (row / std::max(height - 1.0, 1.0) - 0.5);
        for (int32_t column = 0; column < width; ++column)
            directions.push_back(Towards(span * ((column + 1.0) / width - 0.5), down));
    }
    return directions;
}

std::vector<uint16_t> Photograph(std::span<const Direction> directions, double bearing, int32_t bits)
{
    // As with a real detector, the scene fills only the middle of the range.
    const double coldest = std::ldexp(0.25, bits), contrast = std::ldexp(0.5, bits);
    std::vector<uint16_t> pixels(directions.size());
    std::ranges::transform(directions, pixels.begin(), [&](Direction direction) {
        return static_cast<uint16_t>(coldest +
                                     contrast * SceneWarmth(bearing + direction.azimuth, direction.elevation));
    });
    return pixels;
}

} // namespace Simulator
