// The last line of a frame, in which a rotating camera says which sector it has sent.
#pragma once

#include "camera/camera_type.h"
#include "foundation/bytes.h"

#include <quorvan/geometry.h>

#include <string>

namespace ZRV::SDK
{

enum class FooterKind : uint32_t
{
    Single = 1,
    Dual = 2,
    Short = 3
};

inline constexpr size_t kSingleFooterSize = 448;
inline constexpr size_t kSectorIndexOffset = 0x10;

FooterKind GetFooterKind(CameraType type);
uint32_t GetFooterSize(FooterKind kind);

/// What a camera is doing, as EVT_CAMERA_MODE and QCX_SetKorvexMode() count it.
enum class CameraMode : uint32_t
{
    Turning = 0,
    ScanningSectors = 2,
    Changing = 6,
    ChangingBack = 7
};

/// What the footer says about one channel's sector.
struct SectorEntry
{
    SectorEntry() = default;

    /// What holds before the footer has been read.
    SectorEntry(const ICP& icp, uint32_t imageCounter, bool sectorProcessingOnly);

    bool IsUsable() const { return valid && complete && imageType == expectedType; }
    bool IsStaring() const { return IsOneOf(sectorIndex, 0xFFFF, 0x3FFF); }
    bool IsFirstOfTurn() const { return sectorIndex == firstSector; }
    bool IsLastOfTurn() const { return sectorIndex == firstSector + sectorCount - 1; }
    bool IsInTurn(int32_t index) const { return index >= firstSector && index < firstSector + sectorCount; }

    /// A camera that is changing its mode sends frames without a sector.
    bool CarriesSector() const { return !IsOneOf(sectorIndex, 0xFFFD, 0xFFFA); }

    bool valid = true;
    bool complete = false;
    bool sectorProcessingOnly = false;
    bool footerFlag = false; ///< The camera is correcting its non-uniformity.
    int32_t imageNumber = 0;
    bool numberedByCamera = false; ///< Else the library numbers the turns itself.
    uint16_t imageType = 0;
    uint16_t expectedType = 0;
    int32_t side = 0;
    uint16_t firstSector = 0;
    uint16_t sectorIndex = 0;
    uint16_t sectorCount = 0;
    int64_t width = 0; ///< Of the panorama.
    int64_t height = 0;
    uint16_t sectorWidth = 0;
    uint16_t sectorHeight = 0;
    uint16_t cameraMode = 0xFFFF;
    bool givesTilt = false; ///< Some footers do not say the tilt.
    int32_t bearingCounts = 0;
    int32_t tiltCounts = 0;
};

/// The largest values over the channels' records.
struct SectorCountLimits
{
    uint16_t icpSectorCount = 0;
    int32_t maximumCount = 0;
};

/// Each of these takes a whole footer of its kind. A dual footer has a first and a second set of fields.
void ReadSingleFooter(Bytes footer, SectorCountLimits limits, SectorEntry& entry);
void ReadDualFooter(Bytes footer, SectorCountLimits limits, bool secondFields, SectorEntry& entry);
void ReadShortFooter(Bytes footer, SectorCountLimits limits, CameraType type, SectorEntry& entry);

CameraMode GetCameraMode(const SectorEntry& entry, CameraType type);

/// Up to 512 bytes, 16 to a line.
std::string FormatFooterHexDump(Bytes footer);

} // namespace ZRV::SDK
