#include "camera/footer.h"

#include "foundation/format.h"

#include <algorithm>

namespace ZRV::SDK
{
namespace
{

constexpr size_t kLengthOffset = 0x00;
constexpr size_t kVersionOffset = 0x04;

namespace Single
{
constexpr size_t kImageType = 0x02;
constexpr size_t kSectorSize = 0x08;
constexpr size_t kSectorCount = 0x12;
constexpr size_t kSideCode = 0x18;
constexpr size_t kImageNumber = 0x30;
constexpr size_t kTilt = 0x38;
constexpr size_t kBearing = 0x3C;
constexpr size_t kCameraMode = 0x9C;
constexpr size_t kCorrectionFlag = 0xB0;
} // namespace Single

namespace Dual
{
constexpr size_t kSectorCount = 0x14;
constexpr size_t kCorrectionFlag = 0x3B;
constexpr size_t kBearing = 0x50;

struct Fields
{
    size_t sectorIndex;
    size_t imageType;
    size_t sectorSize;
    size_t imageNumber;
};
constexpr Fields kFirst{0x10, 0x19, 0x20, 0x40};
constexpr Fields kSecond{0x12, 0x29, 0x30, 0x44};
} // namespace Dual

namespace Short
{
constexpr size_t kImageType = 0x02;
constexpr size_t kSectorNumber = 0x04;
constexpr size_t kCorrectionFlag = 0x0E;
} // namespace Short

/// In bytes, by the footer's version.
int32_t GetExpectedLength(Bytes footer)
{
    const auto version = ReadAt<uint16_t>(footer, kVersionOffset);
    return version >= 120 ? 448 : version >= 110 ? 368 : version >= 1 ? 360 : 0;
}

void ReadGeometry(Bytes footer, size_t countOffset, size_t sizeOffset, SectorCountLimits limits, SectorEntry& entry)
{
    int32_t count = ReadAt<uint16_t>(footer, countOffset);
    if (!entry.sectorProcessingOnly)
        count = std::min(count, limits.maximumCount);
    entry.sectorCount = count > 0 ? static_cast<uint16_t>(count) : limits.icpSectorCount;
    entry.valid = entry.sectorCount != 0;
    entry.sectorHeight = ReadAt<uint16_t>(footer, sizeOffset);
    entry.sectorWidth = ReadAt<uint16_t>(footer, sizeOffset + sizeof(uint16_t));
    entry.width = int64_t{entry.sectorWidth} * entry.sectorCount;
    entry.height = entry.sectorHeight;
}

void ReadImageNumber(Bytes footer, size_t offset, SectorEntry& entry)
{
    if (const auto number = ReadAt<int32_t>(footer, offset); number != 0)
    {
        entry.imageNumber = number;
        entry.numberedByCamera = true;
    }
}

} // namespace

FooterKind GetFooterKind(CameraType type)
{
    if (type == CameraType::KorvexU)
        return FooterKind::Dual;
    return IsModernKorvex(type) ? FooterKind::Single : FooterKind::Short;
}

uint32_t GetFooterSize(FooterKind kind)
{
    return kind == FooterKind::Single ? kSingleFooterSize : kind == FooterKind::Dual ? 424 : 50;
}

SectorEntry::SectorEntry(const ICP& icp, uint32_t imageCounter, bool sectorProcessingOnly)
    : sectorProcessingOnly(sectorProcessingOnly), imageNumber(static_cast<int32_t>(imageCounter + 1)),
      expectedType(static_cast<uint16_t>(icp.sector_type)),
      firstSector(sectorProcessingOnly ? uint16_t{0} : static_cast<uint16_t>(icp.first_sector)), width(icp.width),
      height(icp.height), sectorWidth(static_cast<uint16_t>(icp.sector_width)),
      sectorHeight(static_cast<uint16_t>(icp.sector_height))
{
}

void ReadSingleFooter(Bytes footer, SectorCountLimits limits, SectorEntry& entry)
{
    entry.complete = ReadAt<uint16_t>(footer, kLengthOffset) >= GetExpectedLength(footer) / 2;
    entry.imageType = ReadAt<uint16_t>(footer, Single::kImageType);
    entry.side = std::clamp(ReadAt<uint16_t>(footer, Single::kSideCode) - 1, 0, 1);
    entry.footerFlag = ReadAt<uint16_t>(footer, Single::kCorrectionFlag) != 0;
    entry.sectorIndex = ReadAt<uint16_t>(footer, kSectorIndexOffset);
    entry.cameraMode = ReadAt<uint16_t>(footer, Single::kCameraMode);
    entry.bearingCounts = ReadAt<int32_t>(footer, Single::kBearing);
    entry.givesTilt = true;
    entry.tiltCounts = ReadAt<int32_t>(footer, Single::kTilt);
    ReadGeometry(footer, Single::kSectorCount, Single::kSectorSize, limits, entry);
    ReadImageNumber(footer, Single::kImageNumber, entry);
}

void ReadDualFooter(Bytes footer, SectorCountLimits limits, bool secondFields, SectorEntry& entry)
{
    const Dual::Fields& fields = secondFields ? Dual::kSecond : Dual::kFirst;
    const int32_t expectedLength = GetExpectedLength(footer);
    // Some firmware counts the length in bytes.
    entry.complete = IsOneOf(ReadAt<uint16_t>(footer, kLengthOffset), expectedLength / 2, expectedLength);
    entry.imageType = footer[fields.imageType];
    entry.footerFlag = footer[Dual::kCorrectionFlag] != 0;
    entry.sectorIndex = ReadAt<uint16_t>(footer, fields.sectorIndex);
    entry.bearingCounts = ReadAt<int32_t>(footer, Dual::kBearing);
    ReadGeometry(footer, Dual::kSectorCount, fields.sectorSize, limits, entry);
    ReadImageNumber(footer, fields.imageNumber, entry);
}

void ReadShortFooter(Bytes footer, SectorCountLimits limits, CameraType type, SectorEntry& entry)
{
    const bool visible = type == CameraType::KorvexUVisible;
    entry.complete = footer[kLengthOffset] >= (visible ? 20 : 25);
    entry.imageType = footer[Short::kImageType];
    entry.footerFlag = !visible && footer[Short::kCorrectionFlag] != 0;
    entry.sectorCount = limits.icpSectorCount;
    entry.valid = entry.sectorCount != 0;
    if (entry.valid)
    {
        // These cameras count from 1, so a multiple of the count is the last sector.
        const auto remainder = static_cast<uint16_t>(footer[Short::kSectorNumber] % entry.sectorCount);
        entry.sectorIndex = remainder != 0 ? remainder : entry.sectorCount;
    }
    // No turn would ever start at the 0 that such a channel expects.
    if (entry.sectorProcessingOnly)
        entry.firstSector = 1;
}

CameraMode GetCameraMode(const SectorEntry& entry, CameraType type)
{
    constexpr std::array<uint32_t, 7> kByModeCode{0, 1, 2, 3, 6, 5, 7};
    constexpr uint16_t kFirstModeIndex = 0xFFFA;
    constexpr std::array<uint32_t, 6> kByModeIndex{7, 3, 4, 6, 5, 1};
    if (type == CameraType::KorvexM)
        return CameraMode{entry.cameraMode < kByModeCode.size() ? kByModeCode[entry.cameraMode] : 0};
    return CameraMode{entry.sectorIndex >= kFirstModeIndex ? kByModeIndex[entry.sectorIndex - kFirstModeIndex] : 0};
}

std::string FormatFooterHexDump(Bytes footer)
{
    constexpr size_t kDumpSize = 512;
    constexpr size_t kBytesPerLine = 16;
    std::string dump;
    for (size_t offset = 0; offset < std::min(footer.size(), kDumpSize); ++offset)
    {
        if (offset % kBytesPerLine == 0)
            dump += FormatText("\n%04x : ", offset);
        dump += FormatText("%02x ", footer[offset]);
    }
    return dump + '\n';
}

} // namespace ZRV::SDK
