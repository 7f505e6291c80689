// One geometric correction of the stand-in for libGPU.dll, done on the processor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Simulator
{

/// It is told no more than the sizes below, so it takes the sectors for a whole turn and odd ones for side 1.
class Correction
{
public:
    struct Sizes
    {
        int32_t sectorWidth, sectorHeight, sectorCount, width, height;
    };

    struct Common
    {
        double field, tilt, sectorPixelRatio;
        int32_t compensationType;
    };

    struct Side
    {
        double r, s, t, axis, x, y;
        bool operator==(const Side&) const = default;
    };

    /// Leaves the correction unusable when the sizes make no sense.
    void SetSizes(const Sizes& wanted);
    void Prepare();
    bool IsUsable() const { return !image.empty(); }
    bool IsPrepared() const { return !maps[0].empty(); }
    size_t SectorPixels() const { return static_cast<size_t>(sizes.sectorWidth) * sizes.sectorHeight; }

    /// Gives, as floats, the sector's column or row for each pixel of its share of the panorama.
    void GetMap(size_t side, bool rows, void* map) const;
    void Apply(int32_t sectorIndex, const uint16_t* sector);

    Common common{};
    std::array<Side, 2> sides{};
    std::vector<uint16_t> image;

private:
    int32_t ShareWidth() const { return sizes.width / sizes.sectorCount; }
    std::vector<int32_t> BuildMap(const Side& side) const;

    Sizes sizes{};
    std::array<std::vector<int32_t>, 2> maps;
    int32_t firstIndex = -1; ///< Of a turn; not known before the first sector.
};

} // namespace Simulator
