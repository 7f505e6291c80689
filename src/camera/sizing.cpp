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

/// Gives a record whose display cannot show the image the whole panorama.
void FitDisplay(ICP& icp, const ChannelImage& image)
{
    DefaultTo(icp.display_count, icp.sector_count);
    if (!DisplayFits(icp, image))
        DisplayWholePanorama(icp);
}

/// Blames the height only when the width could do.
SizeFault FindPairFault(const char* widthName, int32_t width, const char* heightName, int32_t height)
{
    if (IsUsableSize(width, height))
        return {};
    return height <= 0 && width > 0 ? SizeFault{heightName, height} : SizeFault{widthName, width};
}

SizeFault FindSectorFault(const ICP& icp, const ChannelImage& image)
{
    constexpr int32_t kMaxSectorCount = 0xFFFF;
    if (icp.sector_count <= 0 || icp.sector_count > kMaxSectorCount)
        return {"sector_count", icp.sector_count};
    // A footer numbers its sectors in 16 bits.
    if (icp.first_sector < 0 || icp.first_sector > kMaxSectorCount - icp.sector_count)
        return {"first_sector", icp.first_sector};
    if (const SizeFault fault = FindPairFault("sector_width", icp.sector_width, "sector_height", icp.sector_height))
        return fault;
    if (const SizeFault fault = FindPairFault("width", icp.width, "height", icp.height))
        return fault;
    if (const SizeFault fault = FindPairFault("display_width", image.imageWidth, "display_height", image.imageHeight))
        return fault;

    ICP fitted = icp;
    FitDisplay(fitted, image);
    if (!DisplayFits(fitted, image))
        return fitted.width > image.imageWidth ? SizeFault{"width", icp.width} : SizeFault{"height", icp.height};
    if (fitted.display_count <= 0 || fitted.display_count > fitted.display_width)
        return {"display_count", fitted.display_count};
    return {};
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

SizeFault FindSizeFault(const ICP& icp, const ChannelImage& image, bool deliversSectors)
{
    if (DeliversSectors(icp))
        return FindSectorFault(icp, image);
    if (deliversSectors && icp.sector_count < 1)
        return {"sector_count", icp.sector_count};
    return FindPairFault("width", image.imageWidth, "height", image.imageHeight);
}

std::optional<ICP> CheckSectorGeometry(ICP icp, const ChannelImage& image)
{
    if (FindSectorFault(icp, image))
        return std::nullopt;
    FitDisplay(icp, image);
    return icp;
}

} // namespace ZRV::SDK
