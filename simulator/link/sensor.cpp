/*
 * Makes the pixels of one channel for one exposure, from the scene, the closed shutter or the test
 * pattern. ReadOut first decides whether the caller's buffer can stay as it is. If not, Draw fills
 * it row by row, directly or, for the column layout, by way of `image` and Interleave. View keeps
 * two caches for the scene: the directions of the pixels, which last while the optics stay equal,
 * and the pictures by bearing, which are dropped together with the directions.
 */
#include "link/sensor.h"

#include "common/pixels.h"

namespace Simulator
{
namespace
{

/// A scanning detector has two halves. Each gives an even and an odd row in turn, the odd ones set off sideways.
void Interleave(const std::vector<uint16_t>& image, size_t width, size_t height, uint16_t* frame)
{
    constexpr size_t kOddRowLead = 16;
    for (size_t column = 0; column < width; ++column)
    {
        for (size_t place = 0; place < height; ++place)
        {
            // With 8 rows, places 0 to 7 of a column take rows 0, 1, 4, 5, 2, 3, 6, 7: a pair from
            // the upper half, then one from the lower. Odd rows read 16 columns further on and
            // wrap around at the right edge.
            const size_t odd = place % 2;
            const size_t row = std::min(place / 2 % 2 * (height / 2) + place / 4 * 2 + odd, height - 1);
            *frame++ = image[row * width + (column + odd * kOddRowLead) % width];
        }
    }
}

} // namespace

const std::vector<uint16_t>& Sensor::View(const CameraSettings& settings, size_t channel, const Exposure& exposure)
{
    const Channel& sensor = settings.channels[channel];
    const Optics wanted{sensor, settings.sectorCount, settings.verticalField, exposure.tilt,
                        exposure.rectified || settings.sectorCount == 1};
    // The pictures were taken along the old directions, so both must go together.
    if (wanted != optics)
    {
        optics = wanted;
        directions = optics.rectified ? TraceEvenly(sensor.width, sensor.height, kFullTurn / optics.sectorCount,
                                                    optics.field, optics.tilt)
                                      : TraceThroughLens(sensor, optics.tilt);
        viewsByBearing.clear();
    }
    if (const auto found = viewsByBearing.find(exposure.bearing); found != viewsByBearing.end())
        return found->second;
    // Staring here and there must not fill the memory.
    if (std::ssize(viewsByBearing) > optics.sectorCount)
        viewsByBearing.clear();
    // With 4 sectors up to five bearings are held, and a sixth new one empties the map first. The
    // reference returned is good until a later call clears it.
    return viewsByBearing[exposure.bearing] = Photograph(directions, exposure.bearing, sensor.bits);
}

void Sensor::Draw(const CameraSettings& settings, size_t channel, const Exposure& exposure, uint16_t* pixels)
{
    const int32_t width = settings.channels[channel].width;
    // A closed shutter wins over the scene, and then no view is computed.
    const bool showsScene = settings.showScene && !exposure.shutterClosed;
    const uint16_t* const view = showsScene ? View(settings, channel, exposure).data() : nullptr;
    for (int32_t row = 0; row < settings.channels[channel].height; ++row)
    {
        const size_t start = static_cast<size_t>(row) * width;
        uint16_t* const __restrict line = pixels + start;
        if (showsScene)
            AddStep(view + start, line, width, settings.RowOffset(row));
        else if (exposure.shutterClosed)
            std::fill_n(line, width, settings.ShutterPixel(row, channel));
        else
        {
            for (int32_t column = 0; column < width; ++column)
                line[column] = settings.PatternPixel(column, row, exposure.sector, exposure.turn, channel);
        }
    }
}

void Sensor::ReadOut(const CameraSettings& settings, size_t channel, const Exposure& exposure, uint16_t* pixels)
{
    std::optional<Still> still;
    // The first pixel stands for the sector and the turn, which are not compared themselves. With
    // the scene on, `still` is empty, so the next frame without it is drawn afresh.
    if (!settings.showScene)
        still = {settings.pattern, settings.PatternPixel(0, 0, exposure.sector, exposure.turn, channel),
                 settings.unevenness, exposure.shutterClosed};
    // Stray bits can hide a change of the first pixel.
    if (still && still == lastStill && settings.pattern.strayBits == 0)
        return;
    lastStill = still;

    if (settings.layout != FrameLayout::Columns)
        return Draw(settings, channel, exposure, pixels);
    const Channel& sensor = settings.channels[channel];
    image.resize(static_cast<size_t>(sensor.width) * sensor.height);
    Draw(settings, channel, exposure, image.data());
    Interleave(image, sensor.width, sensor.height, pixels);
}

} // namespace Simulator
