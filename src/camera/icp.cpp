#include "camera/icp.h"

#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

double ArcCosine(double cosine)
{
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

/// How far the pixel lies to the left of the middle of its sector, radians.
double AzimuthInSector(const ICP& icp, double column)
{
    const double sector = std::trunc(column / icp.width * icp.sector_count);
    return std::fmod(2 * kPi * (sector + 0.5) / icp.sector_count - 2 * kPi * column / icp.width, 2 * kPi);
}

double LimitToSector(double offsetFromMiddle, int32_t size)
{
    const double last = size - 1.0;
    return std::max(std::min(offsetFromMiddle + last / 2, last), 0.0);
}

} // namespace

double ComputePixelRatio(const ICP& icp)
{
    return icp.width * icp.field / (icp.height * 2.0 * kPi);
}

bool HasFiniteValues(const ICP& icp)
{
    const auto allFinite = [](auto... values) { return (std::isfinite(values) && ...); };
    return allFinite(icp.tilt, icp.field, icp.sector_pixelRatio) &&
           std::ranges::all_of(icp.side, [&](const ICPSide& side) {
               return allFinite(side.r, side.s, side.t, side.axis, side.x, side.y);
           });
}

Ray TraceRay(const ICP& icp, PixelPoint panoramaPixel)
{
    const double elevation = (panoramaPixel.row / (icp.height - 1.0) - 0.5) * icp.field + icp.tilt;
    const double azimuth = AzimuthInSector(icp, panoramaPixel.column);

    // The spherical triangle between the zenith, the pixel and the optical axis.
    const double zenithToPixel = kPi / 2 - elevation;
    const double zenithToAxis = kPi / 2 - icp.tilt;
    const double offAxis = ArcCosine(std::sin(zenithToPixel) * std::sin(zenithToAxis) * std::cos(azimuth) +
                                     std::cos(zenithToPixel) * std::cos(zenithToAxis));
    const double tangent = std::tan(offAxis);

    if (offAxis == 0)
        return {tangent, 0};
    if (zenithToAxis == 0)
        return {tangent, kPi - azimuth};
    if (zenithToAxis == kPi)
        return {tangent, azimuth < 0 ? azimuth + 2 * kPi : azimuth};
    const double fromZenith = ArcCosine((std::cos(zenithToPixel) - std::cos(offAxis) * std::cos(zenithToAxis)) /
                                        (std::sin(offAxis) * std::sin(zenithToAxis)));
    return {tangent, azimuth < 0 ? 2 * kPi - fromZenith : fromZenith};
}

PixelPoint ProjectRay(const ICP& icp, Ray ray, int32_t side)
{
    const ICPSide& lens = icp.side[side];
    const double squared = ray.tangent * ray.tangent;
    const double radius = lens.t * ray.tangent * (1 + lens.s * squared + lens.r * squared * squared);
    const double angle = ray.direction - lens.axis;
    const double rowSign = icp.compensationType == kMirroredCompensation ? -1 : 1;
    return {LimitToSector((std::cos(angle) * radius + lens.x) * GetSectorScale(icp), icp.sector_width),
            LimitToSector(rowSign * std::sin(angle) * radius + lens.y, icp.sector_height)};
}

} // namespace ZRV::SDK
