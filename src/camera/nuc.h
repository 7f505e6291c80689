// The non-uniformity correction of a detector's rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ZRV::SDK
{

/// Of one row, as profile files and datagrams carry it. The default changes nothing.
struct NucCoefficients
{
    uint32_t referenceLevel = 0; ///< The row's mean behind the shutter, at the last correction.
    int32_t offset = 0;
    float gain = 1;
    float quadratic = 0;
};

static_assert(sizeof(NucCoefficients) == 16);

/// Fills a table with the corrected value of each raw one, limited to the table's own range.
void FillRowTable(std::span<uint16_t> table, const NucCoefficients& row);

/// The mean of each row of an image taken behind the shutter. @return Nothing for an image that is too narrow.
std::vector<int32_t> MeasureRowMeans(std::span<const uint16_t> image, size_t width);

/// Moves each row's offset by its drift since the last correction. There is a mean for each row.
void CorrectRowDrift(std::span<NucCoefficients> rows, std::span<const int32_t> means);

/// Starts afresh from the detector's known gain curve, and brings every row to the average.
void LevelRows(std::span<NucCoefficients> rows, std::span<const int32_t> means);

} // namespace ZRV::SDK
