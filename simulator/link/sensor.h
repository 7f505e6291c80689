// The pixels of one channel.
#pragma once

#include "link/exposure.h"
#include "link/optics.h"

#include <map>

namespace Simulator
{

/// Not thread-safe.
class Sensor
{
public:
    /// Fills a channel's part of a frame. That must still hold what the last call wrote: often it can stay.
    void ReadOut(const CameraSettings& settings, size_t channel, const Exposure& exposure, uint16_t* pixels);

private:
    /// What the directions of the pixels depend on.
    struct Optics
    {
        Channel channel;
        int32_t sectorCount = 0;
        float field = 0;
        double tilt = 0;
        bool rectified = false;

        bool operator==(const Optics&) const = default;
    };

    /// What the pixels depend on, without the scene.
    struct Still
    {
        Pattern pattern;
        uint16_t firstPixel = 0;
        uint16_t unevenness = 0;
        bool shutterClosed = false;

        bool operator==(const Still&) const = default;
    };

    const std::vector<uint16_t>& View(const CameraSettings& settings, size_t channel, const Exposure& exposure);
    void Draw(const CameraSettings& settings, size_t channel, const Exposure& exposure, uint16_t* pixels);

    Optics optics;
    std::vector<Direction> directions;
    std::map<double, std::vector<uint16_t>> viewsByBearing;
    std::optional<Still> lastStill;
    std::vector<uint16_t> image; ///< Before it is read out by columns.
};

} // namespace Simulator
