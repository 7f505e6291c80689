// Where each pixel looks. This goes from the sensor out into the world, the other way from a remap.
#pragma once

#include "simulator/camera_settings.h"

#include <span>

namespace Simulator
{

/// Degrees. The azimuth counts from the optical axis.
struct Direction
{
    float azimuth;
    float elevation;
};

/// Both give the directions of the pixels row by row.
std::vector<Direction> TraceThroughLens(const Channel& channel, double tilt);
/// For a perfect panorama, or a slice of one, that spans `span` by `field` degrees.
std::vector<Direction> TraceEvenly(int32_t width, int32_t height, double span, double field, double tilt);

std::vector<uint16_t> Photograph(std::span<const Direction> directions, double bearing, int32_t bits);

} // namespace Simulator
