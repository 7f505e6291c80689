// Placing sectors and building their maps. Baseline and library take turns, so that noise hits both alike.
#include "camera/models.h"
#include "foundation/parallel.h"
#include "pipeline/sector_placer.h"
#include "stopwatch.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <thread>
#include <vector>

using namespace ZRV;
using namespace ZRV::SDK;

namespace
{

constexpr uint16_t kMask = 0x3FFF;

/// Rows of the model table, by the size of their panorama.
constexpr int32_t k10240x512 = 12;
constexpr int32_t k32768x1536 = 27;
constexpr int32_t k92160x1280 = 7;

/// The plain way: one loop over two 64-bit maps.
class PlainPlacer
{
public:
    explicit PlainPlacer(const ICP& icp) : step(icp.display_width / icp.display_count)
    {
        for (int32_t row = 0; row < icp.display_height; ++row)
        {
            for (int32_t column = 0; column < step; ++column)
            {
                const PixelPoint point = CICPSlot::PanoramaToSector(icp, {icp.width - 1.0 - column, 1.0 * row}, 0);
                sources.push_back(static_cast<int32_t>(icp.sector_height - 1 - point.row) * icp.sector_width +
                                  static_cast<int32_t>(icp.sector_width - 1 - point.column));
                destinations.push_back(icp.display_width * row + column);
            }
        }
    }

    void Place(const uint16_t* sector, uint16_t* panorama, int32_t position) const
    {
        const size_t offset = size_t{1} * position * step;
        for (size_t entry = 0; entry < sources.size(); ++entry)
            panorama[offset + destinations[entry]] = sector[sources[entry]] & kMask;
    }

private:
    int32_t step;
    std::vector<uint64_t> sources;
    std::vector<uint64_t> destinations;
};

void PlaceTurnWithMethod2(benchmark::State& state, int32_t model)
{
    const ICP& icp = ModelDefaultTable[model].icp;
    const PlainPlacer plain(icp);
    const CSectorPlacer placer(icp, kMask);
    std::vector<uint16_t> sector(size_t{1} * icp.sector_width * icp.sector_height);
    std::iota(sector.begin(), sector.end(), 0);
    std::vector<uint16_t> expected(size_t{1} * icp.width * icp.height);
    std::vector<uint16_t> panorama(expected.size());

    double plainSeconds = 0;
    double ownSeconds = 0;
    for ([[maybe_unused]] const auto iteration : state)
    {
        plainSeconds += Time([&] {
            for (int32_t position = 0; position < icp.sector_count; ++position)
                plain.Place(sector.data(), expected.data(), position);
        });
        const double seconds = Time([&] {
            for (int32_t position = 0; position < icp.sector_count; ++position)
                placer.PlaceSector({sector, panorama}, position, PlacementMethod::Serial);
        });
        ownSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    if (panorama != expected)
        state.SkipWithError("The panoramas differ");
    state.counters["times_as_fast_as_64_bit_maps"] = plainSeconds / ownSeconds;
}

void BuildBothMapsFor2048x1536(benchmark::State& state)
{
    ICP icp = ModelDefaultTable[k32768x1536].icp;
    icp.side[1].x += 1; // Sides with one lens would share a map.
    const auto build = [&](uint32_t threads) {
        SetParallelTeamSize(static_cast<int32_t>(threads));
        return Time([&] { benchmark::DoNotOptimize(CSectorPlacer(icp, kMask)); });
    };

    double aloneSeconds = 0;
    double teamSeconds = 0;
    for ([[maybe_unused]] const auto iteration : state)
    {
        aloneSeconds += build(1);
        const double seconds = build(std::thread::hardware_concurrency());
        teamSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["times_as_fast_as_one_thread"] = aloneSeconds / teamSeconds;
}

void InMilliseconds(benchmark::internal::Benchmark* benchmark)
{
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_CAPTURE(PlaceTurnWithMethod2, 10240x512, k10240x512)->Apply(InMilliseconds);
BENCHMARK_CAPTURE(PlaceTurnWithMethod2, 32768x1536, k32768x1536)->Apply(InMilliseconds);
BENCHMARK_CAPTURE(PlaceTurnWithMethod2, 92160x1280, k92160x1280)->Apply(InMilliseconds);
BENCHMARK(BuildBothMapsFor2048x1536)->Apply(InMilliseconds);
