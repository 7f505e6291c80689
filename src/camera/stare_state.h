// Where a staring camera looks, as its footers report it.
#pragma once

#include "foundation/locks.h"

#include <quorvan/events.h>
#include <quorvan/geometry.h>

#include <limits>

namespace ZRV::SDK
{

inline constexpr double kNoAngle = std::numeric_limits<double>::infinity();

/// Degrees.
struct Direction
{
    double bearing = kNoAngle;
    double tilt = kNoAngle;
};

/// How pixels turn into degrees.
struct StareExtent
{
    bool IsKnown() const { return pixelWidth != 0 && pixelHeight != 0 && verticalField > 0; }
    Direction ToAngles(double columns, double rows) const;

    uint32_t pixelWidth = 0; ///< Of a full turn.
    uint32_t pixelHeight = 0;
    double verticalField = -1; ///< Degrees.
};

/// One channel's. The transit thread feeds it, and any thread may read it.
class CStareState
{
public:
    struct Snapshot
    {
        bool active = false;
        Direction direction;
        Direction target; ///< As last asked for.
        double activationTilt = kNoAngle;
        StareExtent extent;
    };

    Snapshot Get() const { return state.Get(); }
    bool IsActive() const { return Get().active; }

    /// The tilt is NaN where neither the footers nor the library know it.
    void SetDirection(Direction direction);
    void SetTarget(Direction target);

    /// Where an operation takes `current`, that supplies what the state does not know yet. What it knows stays
    /// until staring ends.
    void Activate(const StareExtent& current);
    void Reset() { state.Set({}); }
    StareExtent ResetPixelExtent(const StareExtent& current);

    void FillImageInfo(ImageInfo& info, const ICP& icp, uint16_t sectorsPerTurn, const StareExtent& current);

private:
    Guarded<Snapshot> state;
};

/// Into [0, 360).
double WrapBearing(double degrees);

} // namespace ZRV::SDK
