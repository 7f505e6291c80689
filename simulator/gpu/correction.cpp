#include "gpu/correction.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace Simulator
{
namespace
{

using std::numbers::pi;

/// The sensor is read from its far corner. What falls outside it, or is no number, takes the nearest edge.
int32_t ToPixel(double fromCentre, int32_t size)
{
    const double last = size - 1;
    const double position = last / 2 - fromCentre;
    return position > 0 ? static_cast<int32_t>(std::min(position, last)) : 0;
}

} // namespace

void Correction::SetSizes(const Sizes& wanted)
{
    sizes = wanted;
    maps = {};
    firstIndex = -1;
    const bool sound = std::min({sizes.sectorWidth, sizes.sectorHeight, sizes.sectorCount, sizes.height}) > 0 &&
                       sizes.width >= sizes.sectorCount;
    image.assign(sound ? static_cast<size_t>(sizes.width) * sizes.height : 0, 0);
}

void Correction::Prepare()
{
    if (!IsUsable())
        return;
    maps[0] = BuildMap(sides[0]);
    maps[1] = sides[1] == sides[0] ? maps[0] : BuildMap(sides[1]);
}

std::vector<int32_t> Correction::BuildMap(const Side& side) const
{
    std::vector<std::complex<double>> azimuths(ShareWidth());
    for (int32_t column = 0; column < ShareWidth(); ++column)
        azimuths[column] = std::polar(1.0, 2 * pi * ((column + 1.0) / sizes.width - 0.5 / sizes.sectorCount));
    const std::complex<double> untilt = std::polar(1.0, -common.tilt);
    const std::complex<double> unroll = std::polar(1.0, -(side.axis + pi / 2));
    const double mirror = common.compensationType == 1 ? -1 : 1;

    std::vector<int32_t> map;
    map.reserve(azimuths.size() * sizes.height);
    for (int32_t row = 0; row < sizes.height; ++row)
    {
        const auto elevation = std::polar(1.0, (row / (sizes.height - 1.0) - 0.5) * common.field + common.tilt);
        for (const std::complex<double>& azimuth : azimuths)
        {
            // The ray's parts along the optical axis and above it, then where it meets the focal plane.
            const auto ray = std::complex(elevation.real() * azimuth.real(), elevation.imag()) * untilt;
            const auto ideal = std::complex(ray.imag(), elevation.real() * azimuth.imag()) / ray.real();
            const double square = std::norm(ideal);
            const auto spot = ideal * unroll * (side.t * (1 + square * (side.s + square * side.r)));
            map.push_back(ToPixel(mirror * spot.imag() + side.y, sizes.sectorHeight) * sizes.sectorWidth +
                          ToPixel((spot.real() + side.x) * common.sectorPixelRatio, sizes.sectorWidth));
        }
    }
    return map;
}

void Correction::GetMap(size_t side, bool rows, void* map) const
{
    std::ranges::transform(maps[side], static_cast<float*>(map), [&](int32_t source) {
        return static_cast<float>(rows ? source / sizes.sectorWidth : source % sizes.sectorWidth);
    });
}

void Correction::Apply(int32_t sectorIndex, const uint16_t* sector)
{
    // Some cameras count their sectors from 1, which shows in the first one that arrives.
    if (firstIndex < 0 || sectorIndex == 0)
        firstIndex = sectorIndex == 1 ? 1 : 0;
    if (sectorIndex < firstIndex || sectorIndex - firstIndex >= sizes.sectorCount)
        return;

    const size_t position = sectorIndex - firstIndex;
    const size_t share = ShareWidth();
    const int32_t* sources = maps[position % 2].data();
    for (size_t start = position * share; start < image.size(); start += sizes.width, sources += share)
        std::transform(sources, sources + share, &image[start], [sector](int32_t source) { return sector[source]; });
}

} // namespace Simulator
