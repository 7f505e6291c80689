// The image correction parameters of a channel, and the lens model that they describe.
#pragma once

#include "foundation/heap_string.h"
#include "foundation/locks.h"

#include <quorvan/geometry.h>

#include <cstdlib>

namespace ZRV::SDK
{

inline constexpr int32_t kNoSectorLimit = 0x7FFFFFFF;
inline constexpr int32_t kVisibleSectorType = 'V';

/// Values of ICP::compensationType.
inline constexpr int32_t kMirroredCompensation = 1;
inline constexpr int32_t kHalfTurnCompensation = 2;

/// The absolute value of ICP::method.
enum class PlacementMethod : int64_t
{
    FourWorkers = 1,
    Serial = 2,
    SerialByRows = 3,
    SerialAgain = 4,
    TwoWorkers = 5,
    TeamOfTwo = 6,
    Team = 7,
    Workers = 8,
    Gpu = 9
};

inline PlacementMethod GetPlacementMethod(const ICP& icp)
{
    return static_cast<PlacementMethod>(std::abs(int64_t{icp.method}));
}

inline bool IsCorrectedOnGpu(const ICP& icp)
{
    return icp.enabled != 0 && GetPlacementMethod(icp) == PlacementMethod::Gpu;
}

inline bool TakesLensFromCamera(const ICP& icp)
{
    return icp.method < 0;
}

/// Fewer than two sectors make whole images.
constexpr bool DeliversSectors(const ICP& icp)
{
    return icp.sector_count >= 2;
}

/// 1 for a camera that delivers whole images.
constexpr int32_t SectorsPerTurn(const ICP& icp)
{
    if (icp.sector_count <= 1)
        return 1;
    return icp.display_count != 0 ? icp.display_count : icp.sector_count;
}

/// The older models leave the scale at 0, which taken as it stands would fold a sector onto its middle column.
constexpr double GetSectorScale(const ICP& icp)
{
    return icp.sector_pixelRatio != 0 ? icp.sector_pixelRatio : 1;
}

/// The ratio of a panorama pixel's vertical to its horizontal angle.
double ComputePixelRatio(const ICP& icp);

/// Whether every real in the record is a finite number.
bool HasFiniteValues(const ICP& icp);

struct PixelPoint
{
    double column;
    double row;
};

/// A direction as the lens sees it.
struct Ray
{
    double tangent;   ///< Of its angle from the optical axis.
    double direction; ///< Around the optical axis, radians.
};

/// The two halves of the lens model. The first is the same for both sides of the sensor.
Ray TraceRay(const ICP& icp, PixelPoint panoramaPixel);
PixelPoint ProjectRay(const ICP& icp, Ray ray, int32_t side);

/// A channel's current record, which any thread may read and change.
class CICPSlot
{
public:
    ICP Get() const { return icp.Get(); }

    /// Null makes it all zero.
    void Set(const ICP* record) { icp.Set(record != nullptr ? *record : ICP{}); }

    template <class Function>
    void Update(Function&& change)
    {
        icp.Update(change);
    }

    /// The sector pixel that shows a panorama pixel, limited to the sector. No number for a record that makes none.
    static PixelPoint PanoramaToSector(const ICP& record, PixelPoint panoramaPixel, int32_t side)
    {
        return ProjectRay(record, TraceRay(record, panoramaPixel), side);
    }

    CHeapStringA name; ///< For a debugger.

private:
    Guarded<ICP> icp;
};

} // namespace ZRV::SDK
