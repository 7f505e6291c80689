// The codes that tell cameras apart, and what a camera's record says about it.
#pragma once

#include <quorvan/connection.h>

namespace ZRV::SDK
{

inline constexpr int32_t kMaxChannels = 2;

constexpr bool IsChannel(int64_t channel)
{
    return channel >= 0 && channel < kMaxChannels;
}

/// The camera-link library's code of a camera.
enum class HardwareType : uint32_t
{
    None = 0,
    QuorvanI = 1,
    QuorvanII = 2,
    QuorvanHD = 3,
    KorvexS = 4,
    KorvexX = 5,
    Wardline = 6,
    KorvexUSplit = 7, ///< Each of its two channels is a device of its own.
    KorvexM = 8,
    KorvexU = 9
};

/// The kind of camera that an instance drives.
enum class CameraType : int32_t
{
    Scanning = 0, ///< Quorvan I and II, which deliver whole images.
    Wardline = 1,
    QuorvanHD = 2,
    KorvexUInfrared = 3,
    KorvexUVisible = 4,
    KorvexS = 5,
    KorvexX = 6,
    KorvexM = 7,
    KorvexSVisible = 8,
    KorvexU = 9
};

template <class T, class... Candidates>
constexpr bool IsOneOf(T value, Candidates... candidates)
{
    return ((value == static_cast<T>(candidates)) || ...);
}

constexpr bool IsKorvexSX(CameraType type)
{
    return IsOneOf(type, CameraType::KorvexS, CameraType::KorvexX);
}

/// The cameras that share one command set, describe their sectors in the footer and keep their lens data.
constexpr bool IsModernKorvex(CameraType type)
{
    return IsKorvexSX(type) || IsOneOf(type, CameraType::KorvexM, CameraType::KorvexU);
}

/// What a record says about one channel.
struct ChannelDescription
{
    bool IsVisible() const { return IsOneOf(variant, 4, 5); }
    bool IsInfrared() const { return IsOneOf(variant, 1, 2, 3); }
    bool IsProcessed() const { return IsInfrared() || variant == 6; }

    uint32_t variant = 0;
    uint32_t mode = 0;
    uint32_t imageMode = 0;
};

/// The mode of the Korvex M's detector that has a lens table and a weather setting of its own.
inline constexpr uint32_t kDetectorMode3 = 3;

inline HardwareType GetHardwareType(const DeviceConnection& record)
{
    return static_cast<HardwareType>(record.hardwareType);
}

/// All zero for a channel that the hardware type does not have.
ChannelDescription DescribeChannel(const DeviceConnection& record, int32_t channel);
int32_t CountChannels(const DeviceConnection& record);

/// @return A CameraType; -1 for a null record; -2 for an unknown hardware type.
int32_t CameraTypeFromHardware(const DeviceConnection* record);

/// The bit of the record's hardware type, with those of its flag and its revision.
uint32_t GetHardwareTypeMask(const DeviceConnection& record);

/// Whether discovery shows the camera under this hardware mask.
bool PassesHardwareMask(const DeviceConnection& record, uint32_t hardwareMask);

} // namespace ZRV::SDK
