#include "camera/stare_state.h"

#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

bool HasReachedTarget(const CStareState::Snapshot& state)
{
    constexpr double kTolerance = 0.1;
    if (state.target.bearing == kNoAngle || state.target.tilt == kNoAngle)
        return true;
    const double shortWayRound = std::remainder(state.target.bearing - state.direction.bearing, kFullTurn);
    return std::abs(shortWayRound) + std::abs(state.target.tilt - state.direction.tilt) < kTolerance;
}

} // namespace

Direction StareExtent::ToAngles(double columns, double rows) const
{
    return {columns / pixelWidth * kFullTurn, rows / pixelHeight * verticalField};
}

void CStareState::SetDirection(Direction direction)
{
    state.Update([&](Snapshot& now) { now.direction = direction; });
}

void CStareState::SetTarget(Direction target)
{
    state.Update([&](Snapshot& now) { now.target = target; });
}

void CStareState::Activate(const StareExtent& current)
{
    ResetPixelExtent(current);
    state.Update([](Snapshot& now) {
        now.activationTilt = now.direction.tilt;
        now.active = true;
    });
}

StareExtent CStareState::ResetPixelExtent(const StareExtent& current)
{
    return state.Update([&](Snapshot& now) {
        StareExtent& extent = now.extent;
        if (extent.pixelWidth == 0 || extent.pixelHeight == 0)
            extent = {current.pixelWidth, current.pixelHeight, extent.verticalField};
        if (extent.verticalField < 0)
            extent.verticalField = current.verticalField;
        return extent;
    });
}

void CStareState::FillImageInfo(ImageInfo& info, const ICP& icp, uint16_t sectorsPerTurn, const StareExtent& current)
{
    constexpr int32_t kUsualSectorsPerTurn = 90;
    const int32_t sectors = sectorsPerTurn != 0 ? sectorsPerTurn : kUsualSectorsPerTurn;
    info.pixelRatio = static_cast<float>(icp.sector_pixelRatio);
    info.sectorCount = icp.sector_count;
    info.width = icp.width / sectors;
    info.height = icp.height;

    const StareExtent extent = ResetPixelExtent(current);
    const Snapshot now = Get();
    const auto [bearing, tilt] = now.direction;
    info.bearing = static_cast<float>(bearing);
    info.elevation = static_cast<float>(tilt);
    info.bearingPixel = Truncate(bearing / kFullTurn * extent.pixelWidth);
    info.elevationPixel = std::isfinite(tilt) ? Truncate(tilt / extent.verticalField * extent.pixelHeight) : -1;
    info.targetReached = HasReachedTarget(now) ? 1 : 0;
    info.elevationOffset = static_cast<float>(tilt - now.activationTilt);
    info.elevationOffsetPixel = Truncate(double{info.elevationOffset} * icp.height / extent.verticalField);

    const double halfSector = kFullTurn / sectors * 0.5;
    const double left = bearing - halfSector;
    const double right = bearing + halfSector;
    info.azimuthStart = static_cast<float>(left < 0 ? left + kFullTurn : left);
    info.azimuthEnd = static_cast<float>(right > kFullTurn ? right - kFullTurn : right);
    info.elevationStart = static_cast<float>(tilt - extent.verticalField * 0.5);
    info.elevationEnd = static_cast<float>(tilt + extent.verticalField * 0.5);
}

double WrapBearing(double degrees)
{
    const double remainder = std::fmod(degrees, kFullTurn);
    // The sum rounds to a full turn for the smallest negative angles.
    return remainder < 0 ? std::fmod(remainder + kFullTurn, kFullTurn) : remainder;
}

} // namespace ZRV::SDK
