// Writing a sector into its place in the panorama, on the processor.
#pragma once

#include "camera/icp.h"
#include "foundation/heap_vector.h"
#include "foundation/parallel.h"
#include "pipeline/pixel_extent.h"

#include <array>
#include <span>

namespace ZRV::SDK
{

struct Placement
{
    std::span<uint16_t> sector;   ///< Of the record's sector size. A reversed row copy changes it.
    std::span<uint16_t> panorama; ///< Large enough for the record's display size.
    int32_t side = 0;
    bool reversed = false;
};

/// Its maps do not change once built, and its workers take one placement at a time, so any thread may use it.
class CSectorPlacer
{
public:
    /// Builds the maps, when the library corrects the geometry. The record has passed CheckSectorGeometry().
    CSectorPlacer(const ICP& icp, uint16_t pixelMask);

    /// @param position Counts sectors from the panorama's left edge. Those beyond the displayed count are left out.
    /// @return Where it wrote in the panorama.
    PixelExtent PlaceSector(const Placement& placement, int32_t position, PlacementMethod method) const;

    /// Makes the sector an image of its own at the start of the panorama buffer, sharing its rows out as the method
    /// shares a sector. @return Where it wrote.
    PixelExtent PlaceStaringSector(const Placement& placement, PlacementMethod method) const;

private:
    struct Remap;

    void BuildMapRow(size_t row);
    Remap MakeRemap(const Placement& placement, size_t offset) const;
    PixelExtent CopyRows(const Placement& placement, size_t offset) const;
    /// These call body(first, last) on slices of [0, count), on as many threads as the method asks for.
    template <class Body>
    void Share(size_t count, PlacementMethod method, const Body& body) const;
    template <class Body>
    void ShareInTeam(size_t count, int32_t threads, const Body& body) const;
    template <class Body>
    void ShareAmongWorkers(size_t count, int32_t threads, const Body& body) const;

    const ICP icp;
    const uint16_t pixelMask;
    const size_t sectorRowLength; ///< Of a sector's share of the panorama, and so the step from one to the next.
    const size_t sectorRowCount;
    const size_t sectorMapLength;

    /// For each pixel of that share, row by row, the sector pixel that it shows. Read backwards it turns the sector.
    /// The second side has no map of its own when its lens is the first's.
    std::array<CHeapVector<uint32_t>, 2> sectorSourceMap;

    /// Waits from one sector to the next, as starting threads for each sector would take longer than placing it.
    mutable CWorkerCrew workers;
};

} // namespace ZRV::SDK
