#include "pipeline/sector_placer.h"

#include "foundation/numeric.h"

#include <cstring>
#include <tuple>

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kMaxWorkers = 16;

bool IsSameLens(const ICPSide& a, const ICPSide& b)
{
    return std::tie(a.r, a.s, a.t, a.axis, a.x, a.y) == std::tie(b.r, b.s, b.t, b.axis, b.x, b.y);
}

/// The sensor sees the scene upside down. A point that is no number takes the sector's first row or column.
uint32_t ToSourceIndex(const ICP& icp, PixelPoint point)
{
    return Truncate(icp.sector_height - 1 - point.row) * icp.sector_width +
           Truncate(icp.sector_width - 1 - point.column);
}

/// Eight pixels at a time are masked and stored as one register, which every x86-64 processor has. That is half as
/// fast again as a plain loop, and no compiler finds it by itself.
template <class Iterator>
void Gather(const uint16_t* pixels, Iterator source, uint16_t mask, std::span<uint16_t> output)
{
    constexpr size_t kLanes = 8;
    using Group = uint16_t __attribute__((vector_size(kLanes * sizeof(uint16_t))));

    size_t done = 0;
    for (; done + kLanes <= output.size(); done += kLanes, source += kLanes)
    {
        const Group group = mask & Group{pixels[source[0]], pixels[source[1]], pixels[source[2]], pixels[source[3]],
                                         pixels[source[4]], pixels[source[5]], pixels[source[6]], pixels[source[7]]};
        std::memcpy(&output[done], &group, sizeof group);
    }
    for (; done < output.size(); ++done, ++source)
        output[done] = pixels[*source] & mask;
}

} // namespace

/// One sector's remap, of which any range of map entries can be done apart from the others.
struct CSectorPlacer::Remap
{
    /// Writes entries of one row, from `first` on.
    void Run(size_t first, size_t count, uint16_t* output) const
    {
        const auto skipped = static_cast<ptrdiff_t>(first);
        if (reversed)
            Gather(sector, map.rbegin() + skipped, mask, {output, count});
        else
            Gather(sector, map.begin() + skipped, mask, {output, count});
    }

    void operator()(size_t first, size_t last) const
    {
        while (first < last)
        {
            const size_t column = first % rowLength;
            const size_t count = std::min(rowLength - column, last - first);
            Run(first, count, destination + first / rowLength * stride + column);
            first += count;
        }
    }

    std::span<const uint32_t> map;
    const uint16_t* sector;
    uint16_t* destination;
    size_t rowLength;
    size_t stride;
    uint16_t mask;
    bool reversed;
};

CSectorPlacer::CSectorPlacer(const ICP& icp, uint16_t pixelMask)
    : icp(icp), pixelMask(pixelMask), sectorRowLength(icp.display_width / icp.display_count),
      sectorRowCount(icp.display_height), sectorMapLength(sectorRowLength * sectorRowCount)
{
    if (icp.enabled <= 0)
        return;
    sectorSourceMap[0].Resize(sectorMapLength);
    if (!IsSameLens(icp.side[0], icp.side[1]))
        sectorSourceMap[1].Resize(sectorMapLength);
    ParallelFor(sectorRowCount, [this](size_t first, size_t last) {
        for (size_t row = first; row < last; ++row)
            BuildMapRow(row);
    });
}

void CSectorPlacer::BuildMapRow(size_t row)
{
    for (size_t column = 0; column < sectorRowLength; ++column)
    {
        // All sectors look alike to the lens; this is the last one, from its right edge.
        const Ray ray = TraceRay(icp, {icp.width - 1.0 - static_cast<double>(column), static_cast<double>(row)});
        for (const int32_t side : {0, 1})
            if (!sectorSourceMap[side].empty())
                sectorSourceMap[side][row * sectorRowLength + column] = ToSourceIndex(icp, ProjectRay(icp, ray, side));
    }
}

CSectorPlacer::Remap CSectorPlacer::MakeRemap(const Placement& placement, size_t offset) const
{
    return {.map = sectorSourceMap[sectorSourceMap[1].empty() ? 0 : placement.side],
            .sector = placement.sector.data(),
            .destination = placement.panorama.data() + offset,
            .rowLength = sectorRowLength,
            .stride = static_cast<size_t>(icp.display_width),
            .mask = pixelMask,
            .reversed = placement.reversed};
}

template <class Body>
void CSectorPlacer::Share(size_t count, PlacementMethod method, const Body& body) const
{
    switch (method)
    {
    case PlacementMethod::Serial:
    case PlacementMethod::SerialByRows:
    case PlacementMethod::SerialAgain:
        return body(0, count);
    case PlacementMethod::FourWorkers:
        return ShareAmongWorkers(count, 4, body);
    case PlacementMethod::TwoWorkers:
        return ShareAmongWorkers(count, 2, body);
    case PlacementMethod::Workers:
        return ShareAmongWorkers(count, icp.num_threads, body);
    case PlacementMethod::TeamOfTwo:
        return ShareInTeam(count, 2, body);
    case PlacementMethod::Team:
        return ShareInTeam(count, icp.num_threads, body);
    default:
        return ShareInTeam(count, 3, body);
    }
}

/// The parallel loop's form: a team of the loops' size, of which the caller is one. The team is the placer's own, as
/// waking an OpenMP team goes through the kernel on Windows, which under Wine costs more than the loop saves.
template <class Body>
void CSectorPlacer::ShareInTeam(size_t count, int32_t threads, const Body& body) const
{
    SetParallelTeamSize(threads);
    const auto team = static_cast<uint32_t>(ParallelTeamSize());
    const auto slice = [&](uint32_t index) { body(count * index / team, count * (index + 1) / team); };
    workers.Run(
        team - 1, false, [&](uint32_t index) { slice(index + 1); }, [&] { slice(0); });
}

template <class Body>
void CSectorPlacer::ShareAmongWorkers(size_t count, int32_t threads, const Body& body) const
{
    const auto workerCount = static_cast<uint32_t>(std::clamp(threads, 1, kMaxWorkers));
    const size_t share = count / workerCount;
    const auto slice = [&](uint32_t index) {
        body(index * share, index + 1 < workerCount ? (index + 1) * share : count);
    };
    workers.Run(workerCount, true, slice, [] {});
}

PixelExtent CSectorPlacer::PlaceSector(const Placement& placement, int32_t position, PlacementMethod method) const
{
    if (icp.enabled < 0 || position < 0 || position >= icp.display_count)
        return {};
    const size_t offset = position * sectorRowLength;
    if (icp.enabled == 0)
        return CopyRows(placement, offset);

    Share(sectorMapLength, method, MakeRemap(placement, offset));
    return PixelExtent::OfRows(offset, sectorRowCount, sectorRowLength, static_cast<size_t>(icp.display_width));
}

PixelExtent CSectorPlacer::PlaceStaringSector(const Placement& placement, PlacementMethod method) const
{
    const size_t room = placement.panorama.size();
    if (icp.enabled == 0)
    {
        const size_t count = std::min(placement.sector.size(), room);
        std::copy_n(placement.sector.begin(), count, placement.panorama.begin());
        return PixelExtent::Whole(count);
    }
    if (icp.enabled < 0)
        return {};

    // Each row of the sector goes to the start of its row of the panorama's first sector.
    const auto rowStart = [&](size_t row) { return row * icp.width / icp.sector_count; };
    size_t rows = 0;
    while (rows < sectorRowCount && rowStart(rows) < room)
        ++rows;
    const Remap remap = MakeRemap(placement, 0);
    const auto lengthOf = [&](size_t row) { return std::min(sectorRowLength, room - rowStart(row)); };
    Share(rows, method, [&](size_t first, size_t last) {
        for (size_t row = first; row < last; ++row)
            remap.Run(row * sectorRowLength, lengthOf(row), &placement.panorama[rowStart(row)]);
    });
    return rows == 0 ? PixelExtent{} : PixelExtent{0, rowStart(rows - 1) + lengthOf(rows - 1)};
}

PixelExtent CSectorPlacer::CopyRows(const Placement& placement, size_t offset) const
{
    if (placement.reversed)
        std::ranges::reverse(placement.sector.first(std::min(sectorMapLength, placement.sector.size())));

    const size_t rows = std::min<size_t>(icp.sector_height, sectorRowCount);
    const size_t columns = std::min<size_t>(icp.sector_width, icp.display_width - offset);
    for (size_t row = 0; row < rows; ++row)
        std::copy_n(&placement.sector[row * icp.sector_width], columns,
                    &placement.panorama[row * icp.display_width + offset]);
    return PixelExtent::OfRows(offset, rows, columns, static_cast<size_t>(icp.display_width));
}

} // namespace ZRV::SDK
