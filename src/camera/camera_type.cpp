/*
 * Interprets a camera's hardware record: its channels, its camera type and its bits in hardware
 * masks. A table indexed by hardware type holds the fixed facts, and FindTraits is the one way
 * into it, giving null for unknown types. Each caller decides for itself what an unknown type
 * means.
 */
#include "camera/camera_type.h"

#include <array>

namespace ZRV::SDK
{
namespace
{

struct HardwareTraits
{
    // Reported by GetHardwareTypeMask, whereas PassesHardwareMask tests the discovery bit. The two
    // differ only in the last row.
    uint32_t maskBit;
    uint32_t discoveryBit;
    CameraType type;
    // Taken when channel 0 is a visible one, so a KorvexS record with variant 4 gives
    // KorvexSVisible.
    CameraType visibleType;
};

using enum CameraType;

/// By hardware type, from 1.
constexpr std::array<HardwareTraits, 9> kHardware{{
    {0x1, 0x1, Scanning, Scanning},
    {0x2, 0x2, Scanning, Scanning},
    {0x8, 0x8, QuorvanHD, QuorvanHD},
    {0x8, 0x8, KorvexS, KorvexSVisible},
    {0x100, 0x100, KorvexX, KorvexX},
    {0x40, 0x40, Wardline, Wardline},
    {0x80, 0x80, KorvexUInfrared, KorvexUVisible},
    {0x200, 0x200, KorvexM, KorvexM},
    {0x400, 0x80, KorvexU, KorvexU}, // Offered whenever its split form is.
}};

const HardwareTraits* FindTraits(const DeviceConnection& record)
{
    const uint32_t type = record.hardwareType;
    // Types count from 1 and rows from 0: type 3 is row 2, while 0 and 10 give null. The lower
    // bound also keeps the subtraction from wrapping.
    return type >= 1 && type <= kHardware.size() ? &kHardware[type - 1] : nullptr;
}

} // namespace

ChannelDescription DescribeChannel(const DeviceConnection& record, int32_t channel)
{
    if (channel == 0)
        return {record.variant, record.mode, record.imageMode};
    if (channel == 1 && GetHardwareType(record) == HardwareType::KorvexU)
        return {record.channel1.variant, record.channel1.mode, record.channel1.imageMode};
    return {};
}

int32_t CountChannels(const DeviceConnection& record)
{
    const auto& second = record.channel1;
    // The second channel counts as soon as one of these four fields is nonzero.
    const bool described = (second.mode | second.imageMode | second.variant | second.reserved) != 0;
    return GetHardwareType(record) == HardwareType::KorvexU && described ? 2 : 1;
}

int32_t CameraTypeFromHardware(const DeviceConnection* record)
{
    if (record == nullptr)
        return QC_ERR_FAILED;
    const HardwareTraits* const traits = FindTraits(*record);
    if (traits == nullptr)
        return QC_ERR_UNSUPPORTED;
    return static_cast<int32_t>(DescribeChannel(*record, 0).IsVisible() ? traits->visibleType : traits->type);
}

uint32_t GetHardwareTypeMask(const DeviceConnection& record)
{
    constexpr uint32_t kFlagBit = 0x10;
    constexpr uint32_t kFirstRevisionBit = 0x4;
    const HardwareTraits* const traits = FindTraits(record);
    // For type 5 with its flag set and revision 1, this gives 0x100 | 0x10 | 0x4 = 0x114. An
    // unknown type still reports its flag and revision.
    return (traits != nullptr ? traits->maskBit : 0) | (record.flag != 0 ? kFlagBit : 0) |
           (record.revision == 1 ? kFirstRevisionBit : 0);
}

bool PassesHardwareMask(const DeviceConnection& record, uint32_t hardwareMask)
{
    const HardwareTraits* const traits = FindTraits(record);
    // An unknown type passes every mask, even 0, so such a camera is not hidden. Type 9 passes on
    // 0x80, not on its own 0x400.
    return traits == nullptr || (traits->discoveryBit & hardwareMask) != 0;
}

} // namespace ZRV::SDK
