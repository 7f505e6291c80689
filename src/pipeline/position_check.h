// Catching sectors that a Korvex M took at an unusual bearing.
#pragma once

#include "camera/footer.h"
#include "foundation/heap_vector.h"

namespace ZRV::SDK
{

/// Learns each sector's mean bearing over some turns, and then compares. One thread at a time.
class CPositionCheck
{
public:
    /// A learning period of 1 or less switches it off. The tolerance is in encoder counts.
    explicit CPositionCheck(int32_t learningPeriod = 0, int32_t positionTolerance = 0)
        : learningPeriod(learningPeriod), positionTolerance(positionTolerance)
    {
    }

    /// With the settings of config.csv.
    static CPositionCheck FromConfig();

    /// @return False for a sector that lies too far from its mean.
    bool CheckSectorPosition(const SectorEntry& entry);

private:
    int32_t learningPeriod;
    int32_t positionTolerance;
    bool turnStartSeen = false;
    bool synchronised = false; ///< A whole turn has gone by.
    CHeapVector<int32_t> positionMeans;
    CHeapVector<int32_t> positionCounts; ///< They stop at the learning period.
};

} // namespace ZRV::SDK
