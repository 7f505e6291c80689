/*
 * Judges a sector's bearing against a mean learnt for its index. CheckSectorPosition() lets
 * sectors pass until it has seen a turn's first sector and then a last one, averages over the
 * learning period, and only after that can refuse any.
 */
#include "pipeline/position_check.h"

#include "foundation/config.h"

namespace ZRV::SDK
{

CPositionCheck CPositionCheck::FromConfig()
{
    int32_t turns = 0;
    int32_t tolerance = 5;
    const CSection section = ReadConfigSection("Mtol");
    section.GetInt("LearningPeriod", &turns);
    section.GetInt("Standard deviation", &tolerance);
    return CPositionCheck(turns, tolerance);
}

bool CPositionCheck::CheckSectorPosition(const SectorEntry& entry)
{
    const size_t index = entry.sectorIndex;
    if (learningPeriod <= 1 || index >= entry.sectorCount)
        return true;
    if (!synchronised)
    {
        synchronised = turnStartSeen && index + 1 == entry.sectorCount;
        turnStartSeen = turnStartSeen || index == 0;
        return true;
    }

    for (CHeapVector<int32_t>* const values : {&positionMeans, &positionCounts})
        values->Resize(std::max<size_t>(values->size(), entry.sectorCount));
    int32_t& mean = positionMeans[index];
    const int64_t position = entry.bearingCounts;
    if (positionCounts[index] < learningPeriod)
    {
        const int64_t samples = positionCounts[index]++;
        // A mean of 100 from 3 samples and a position of 104 give 404 / 4 = 101.
        mean = static_cast<int32_t>((mean * samples + position) / (samples + 1));
        return true;
    }

    if (std::abs(position - mean) > positionTolerance)
        return false;
    // A refused sector leaves the mean alone, while accepted ones let it follow a slow drift: with
    // a period of 5, a mean of 100 and a position of 105 give 101.
    mean = static_cast<int32_t>(((learningPeriod - int64_t{1}) * mean + position) / learningPeriod);
    return true;
}

} // namespace ZRV::SDK
