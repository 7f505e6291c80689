#include "link/footer.h"

#include <algorithm>
#include <array>
#include <random>

namespace Simulator
{
namespace
{

constexpr size_t kShortFooterSize = 50;
constexpr size_t kDualFooterSize = 424;
constexpr uint16_t kVersion = 120;
constexpr uint16_t kWordsOfVersion = 224;

namespace Field
{
constexpr size_t kLength = 0x00, kImageType = 0x02, kFooterVersion = 0x04;
} // namespace Field

namespace ShortField
{
constexpr size_t kSector = 0x04, kCorrecting = 0x0E;
} // namespace ShortField

namespace LongField
{
constexpr size_t kHeight = 0x08, kWidth = 0x0A, kSector = 0x10, kSectorCount = 0x12, kSide = 0x18;
constexpr size_t kImageNumber = 0x30, kTilt = 0x38, kBearing = 0x3C, kMode = 0x9C, kCorrecting = 0xB0;
} // namespace LongField

namespace DualField
{
constexpr size_t kSectorCount = 0x14, kCorrecting = 0x3B, kBearing = 0x50;

struct OfChannel
{
    size_t sector, imageType, height, width, imageNumber;
};

constexpr std::array<OfChannel, 2> kChannels{{{0x10, 0x19, 0x20, 0x22, 0x40}, {0x12, 0x29, 0x30, 0x32, 0x44}}};
} // namespace DualField

/// A camera mode shows in two places, in two codes. An index of 0 leaves the sector's own.
struct ModeCodes
{
    uint16_t sectorIndex;
    uint16_t code;
};

ModeCodes CodesOf(CameraMode mode)
{
    constexpr std::array<ModeCodes, 8> kByMode{
        {{0, 0}, {0xFFFF, 1}, {0, 2}, {0xFFFB, 3}, {0xFFFC, 0}, {0xFFFE, 5}, {0xFFFD, 4}, {0xFFFA, 6}}};
    const auto index = static_cast<size_t>(mode);
    return kByMode[index < kByMode.size() ? index : 0];
}

uint16_t SectorIndex(const CameraSettings& settings, const Exposure& exposure)
{
    const uint16_t special = CodesOf(exposure.mode).sectorIndex;
    return special != 0 ? special : static_cast<uint16_t>(settings.firstSector + exposure.sector);
}

template <class T>
void Put(Frame& frame, size_t offset, int64_t value)
{
    frame.SetFooter<T>(offset, static_cast<T>(value));
}

void WriteShortFooter(const CameraSettings& settings, const Exposure& exposure, Frame& frame)
{
    constexpr int32_t kWordsOfVisible = 20;
    const char imageType = settings.channels.front().imageType;
    Put<uint8_t>(frame, Field::kLength, imageType == 'V' ? kWordsOfVisible : kShortFooterSize / 2);
    Put<uint8_t>(frame, Field::kImageType, imageType);
    Put<uint8_t>(frame, ShortField::kSector, settings.firstSector + exposure.sector);
    Put<uint8_t>(frame, ShortField::kCorrecting, exposure.correcting);
}

void WriteLongFooter(const CameraSettings& settings, const Exposure& exposure, Frame& frame)
{
    const Channel& channel = settings.channels.front();
    Put<uint16_t>(frame, Field::kImageType, channel.imageType);
    Put<uint16_t>(frame, LongField::kHeight, channel.height);
    Put<uint16_t>(frame, LongField::kWidth, channel.width);
    Put<uint16_t>(frame, LongField::kSector, SectorIndex(settings, exposure));
    Put<uint16_t>(frame, LongField::kSectorCount, settings.sectorCount);
    Put<uint16_t>(frame, LongField::kSide, 1 + exposure.sector % 2);
    Put<uint32_t>(frame, LongField::kImageNumber, exposure.turn + 1);
    Put<int32_t>(frame, LongField::kTilt, exposure.tiltCounts);
    Put<int32_t>(frame, LongField::kBearing, exposure.bearingCounts);
    Put<uint16_t>(frame, LongField::kMode, CodesOf(exposure.mode).code);
    Put<uint16_t>(frame, LongField::kCorrecting, exposure.correcting);
}

void WriteDualFooter(const CameraSettings& settings, const Exposure& exposure, Frame& frame)
{
    Put<uint16_t>(frame, DualField::kSectorCount, settings.sectorCount);
    Put<uint8_t>(frame, DualField::kCorrecting, exposure.correcting);
    Put<int32_t>(frame, DualField::kBearing, exposure.bearingCounts);

    // A '#' as the third character of the name marks a camera whose only channel is the second of the footer.
    const bool marked = settings.channels.size() == 1 && settings.name && settings.name->find('#', 2) == 2;
    size_t slot = marked ? 1 : 0;
    for (const Channel& channel : settings.channels)
    {
        const DualField::OfChannel& field = DualField::kChannels.at(slot++);
        Put<uint16_t>(frame, field.sector, SectorIndex(settings, exposure));
        Put<uint8_t>(frame, field.imageType, channel.imageType);
        Put<uint16_t>(frame, field.height, channel.height);
        Put<uint16_t>(frame, field.width, channel.width);
        Put<uint32_t>(frame, field.imageNumber, exposure.turn + 1);
    }
}

size_t FooterSize(FrameLayout layout)
{
    switch (layout)
    {
    case FrameLayout::ShortFooter:
        return kShortFooterSize;
    case FrameLayout::LongFooter:
        return kLongFooterSize;
    case FrameLayout::DualFooter:
        return kDualFooterSize;
    default:
        return 0;
    }
}

void SpoilFooter(FrameFault fault, FrameLayout layout, Frame& frame)
{
    constexpr char kWrongType = 'X';
    if (fault == FrameFault::IncompleteFooter)
        Put<uint16_t>(frame, Field::kLength, 1);
    else if (fault == FrameFault::CorruptFooter)
    {
        std::mt19937 noise(static_cast<uint32_t>(frame.turn << 8 ^ frame.sector));
        for (size_t offset = 0; offset < FooterSize(layout); ++offset)
            Put<uint8_t>(frame, offset, noise());
    }
    else if (layout == FrameLayout::DualFooter)
    {
        for (const DualField::OfChannel& field : DualField::kChannels)
            Put<uint8_t>(frame, field.imageType, kWrongType);
    }
    else
        Put<uint8_t>(frame, Field::kImageType, kWrongType);
}

} // namespace

FrameShape::FrameShape(const CameraSettings& settings)
{
    size_t pixels = 0;
    for (const Channel& channel : settings.channels)
    {
        pixels += static_cast<size_t>(channel.width) * channel.height;
        width = std::max(width, settings.layout == FrameLayout::Columns ? channel.height : channel.width);
    }
    height = width > 0 ? static_cast<int32_t>((pixels + width - 1) / width) : 0;
    const size_t line = width * sizeof(uint16_t);
    size = footerOffset = line * height;
    if (const size_t footerSize = FooterSize(settings.layout); footerSize != 0)
    {
        ++height;
        size += std::max(line, footerSize);
    }
}

void WriteFooter(const CameraSettings& settings, const Exposure& exposure, Frame& frame)
{
    if (settings.layout == FrameLayout::ShortFooter)
        WriteShortFooter(settings, exposure, frame);
    if (settings.layout != FrameLayout::LongFooter && settings.layout != FrameLayout::DualFooter)
        return;
    Put<uint16_t>(frame, Field::kLength, kWordsOfVersion);
    Put<uint16_t>(frame, Field::kFooterVersion, kVersion);
    (settings.layout == FrameLayout::LongFooter ? WriteLongFooter : WriteDualFooter)(settings, exposure, frame);
}

void ApplyFault(FrameFault fault, FrameLayout layout, Frame& frame)
{
    if (fault == FrameFault::Lost)
        frame.lost = true;
    else if (fault == FrameFault::Short)
        frame.bytes.resize(frame.bytes.size() / 2);
    else if (FooterSize(layout) != 0)
        SpoilFooter(fault, layout, frame);
}

} // namespace Simulator
