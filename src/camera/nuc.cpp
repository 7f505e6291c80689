#include "camera/nuc.h"

#include "foundation/numeric.h"

#include <algorithm>
#include <numeric>

namespace ZRV::SDK
{
namespace
{

/// The first columns of a row are not to be trusted.
constexpr size_t kFirstMeasuredColumn = 20;
constexpr size_t kMeasuredColumns = 500;

} // namespace

void FillRowTable(std::span<uint16_t> table, const NucCoefficients& row)
{
    const auto highest = static_cast<double>(table.size() - 1);
    for (size_t raw = 0; raw < table.size(); ++raw)
    {
        const auto x = static_cast<float>(raw);
        const double corrected = double{x * row.quadratic * x} + double{x * row.gain} + row.offset;
        table[raw] = Truncate<uint16_t>(std::min(corrected, highest));
    }
}

std::vector<int32_t> MeasureRowMeans(std::span<const uint16_t> image, size_t width)
{
    std::vector<int32_t> means;
    if (width <= kFirstMeasuredColumn)
        return means;
    const size_t count = std::min(width - kFirstMeasuredColumn, kMeasuredColumns);
    for (; image.size() >= width; image = image.subspan(width))
    {
        const auto measured = image.subspan(kFirstMeasuredColumn, count);
        means.push_back(std::accumulate(measured.begin(), measured.end(), 0) / static_cast<int32_t>(count));
    }
    return means;
}

void CorrectRowDrift(std::span<NucCoefficients> rows, std::span<const int32_t> means)
{
    const auto reference = [&](size_t row) { return int64_t{static_cast<int32_t>(rows[row].referenceLevel)}; };
    int64_t totalDrift = 0;
    for (size_t row = 0; row < rows.size(); ++row)
        totalDrift += means[row] - reference(row);
    const int64_t commonDrift = totalDrift / std::ssize(rows);

    for (size_t row = 0; row < rows.size(); ++row)
    {
        NucCoefficients& record = rows[row];
        const auto fall = static_cast<float>(reference(row) - means[row]);
        const auto sum = static_cast<float>(reference(row) + means[row]);
        const int64_t offset =
            record.offset + commonDrift + Truncate(fall * record.gain) + Truncate(fall * record.quadratic * sum);
        record.offset = Truncate(static_cast<double>(offset));
        record.referenceLevel = means[row];
    }
}

void LevelRows(std::span<NucCoefficients> rows, std::span<const int32_t> means)
{
    const int64_t average = std::accumulate(means.begin(), means.end(), int64_t{0}) / std::ssize(means);
    for (size_t row = 0; row < rows.size(); ++row)
    {
        const auto r = static_cast<float>(row);
        const float gain = 1.1507F - 0.0030737F * r + 1.071e-5F * r * r;
        const int64_t offset = average - Truncate(static_cast<float>(means[row]) * gain);
        rows[row] = {static_cast<uint32_t>(means[row]), static_cast<int32_t>(offset), gain, 0};
    }
}

} // namespace ZRV::SDK
