#include "camera/sizing.h"

#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

void DefaultTo(int32_t& value, int32_t fallback)
{
    if (value == 0)
        value = fallback;
}

void DefaultDisplay(ICP& icp)
{
    DefaultTo(icp.display_count, icp.sector_count);
    DefaultTo(icp.display_width, icp.width);
    DefaultTo(icp.display_height, icp.height);
}

void DisplayWholePanorama(ICP& icp)
{
    icp.display_width = icp.width;
    icp.display_height = icp.height;
}

void ApplyPanoramaForm(ICP& icp, bool sectorProcessingOnly)
{
    if (icp.enabled == 0 || sectorProcessingOnly)
    {
        LaySectorsSideBySide(icp);
        if (!sectorProcessingOnly)
            DefaultTo(icp.display_width, MultiplySizes(icp.display_count, icp.sector_width));
    }
    DefaultDisplay(icp);
}

bool DisplayFits(const ICP& icp, const ChannelImage& image)
{
    return icp.display_width > 0 && icp.display_width <= image.imageWidth && icp.display_height > 0 &&
           icp.display_height <= image.imageHeight;
}

} // namespace

int32_t MultiplySizes(int32_t left, int32_t right)
{
    return Truncate(static_cast<double>(left) * right);
}

void TakeFieldFromRecord(ICP& icp, const DeviceConnection& record, CameraType type)
{
    if (IsKorvexSX(type) || type == CameraType::KorvexM)
        icp.field = ToRadians(record.verticalField);
}

void TakeSectorSize(ICP& icp, const LinkFormat& link)
{
    icp.sector_width = link.width;
    icp.sector_height = Truncate(link.height - 1.0);
}

void DefaultMaximumCount(ICP& icp)
{
    DefaultTo(icp.maximum_count, kNoSectorLimit);
}

void DecideWhoCorrects(ICP& icp)
{
    if (icp.enabled < 0)
        icp.enabled = icp.sector_width > icp.sector_height ? 1 : 0;
}

void LaySectorsSideBySide(ICP& icp)
{
    icp.enabled = 0;
    icp.width = MultiplySizes(icp.sector_width, icp.sector_count);
    icp.height = icp.sector_height;
}

void ApplySizeRules(ICP& icp, CameraType type, const LinkFormat& link, bool sectorProcessingOnly)
{
    using enum CameraType;
    if (!IsOneOf(type, Scanning, Wardline, QuorvanHD))
        DefaultMaximumCount(icp);

    switch (type)
    {
    case Scanning: // Its frames run column by column.
        icp.sector_count = 1;
        icp.enabled = 0;
        icp.sector_width = link.height;
        icp.sector_height = link.width;
        break;
    case Wardline:
        TakeSectorSize(icp, link);
        break;
    case QuorvanHD:
        TakeSectorSize(icp, link);
        DefaultDisplay(icp);
        break;
    case KorvexUInfrared:
    case KorvexUVisible:
        TakeSectorSize(icp, link);
        DisplayWholePanorama(icp);
        break;
    case KorvexS:
    case KorvexX:
    case KorvexM:
        DecideWhoCorrects(icp);
        [[fallthrough]];
    case KorvexU:
        ApplyPanoramaForm(icp, sectorProcessingOnly);
        break;
    case KorvexSVisible:
        icp.sector_width = link.width;
        icp.sector_height = icp.height = link.height;
        icp.width = MultiplySizes(link.width, icp.sector_count);
        DisplayWholePanorama(icp);
        break;
    }
}

FooterPosition GetFooterPosition(const ICP& icp, CameraType type, const LinkFormat& link)
{
    using enum CameraType;
    if (IsOneOf(type, Scanning, KorvexSVisible))
        return {};
    if (IsOneOf(type, KorvexS, KorvexX, KorvexM))
        return FooterPosition::AfterRows(icp.sector_width, icp.sector_height);
    return FooterPosition::InLastRow(link.width, link.height);
}

void SizeImageFor(ChannelImage& image, const ICP& icp, CameraType type)
{
    if (IsModernKorvex(type) && icp.display_width != 0 && icp.display_height != 0)
        image.SetSize(icp.display_width, icp.display_height);
    else if (type != CameraType::Scanning)
        image.SetSize(icp.width, icp.height);
}

std::optional<ICP> CheckSectorGeometry(ICP icp, const ChannelImage& image)
{
    constexpr int32_t kMaxSectorCount = 0xFFFF;
    DefaultTo(icp.display_count, icp.sector_count);
    if (!DisplayFits(icp, image))
        DisplayWholePanorama(icp);

    const bool sizesAreUsable = image.GetPixelCount() != 0 && IsUsableSize(icp.width, icp.height) &&
                                IsUsableSize(icp.sector_width, icp.sector_height) && DisplayFits(icp, image);
    const bool countsAreUsable = icp.sector_count > 0 && icp.sector_count <= kMaxSectorCount && icp.display_count > 0 &&
                                 icp.display_count <= icp.display_width;
    return sizesAreUsable && countsAreUsable ? std::optional(icp) : std::nullopt;
}

} // namespace ZRV::SDK
