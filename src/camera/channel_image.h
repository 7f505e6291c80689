// The size and depth of the images that the channels deliver.
#pragma once

#include "camera/camera_type.h"
#include "foundation/locks.h"

#include <quorvan/events.h>

#include <array>
#include <limits>

namespace ZRV::SDK
{

/// Several times the largest model's. A larger size is a corrupt one, and would only exhaust the memory.
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 29;

constexpr bool IsUsableSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImagePixels / height;
}

struct ChannelImage
{
    void SetSize(int32_t width, int32_t height)
    {
        imageWidth = width;
        imageHeight = height;
    }

    /// 0 for a size that cannot be used.
    size_t GetPixelCount() const
    {
        return IsUsableSize(imageWidth, imageHeight) ? size_t{1} * imageWidth * imageHeight : 0;
    }

    uint16_t GetPixelMask() const
    {
        return static_cast<uint16_t>(bitsPerPixel >= 0 && bitsPerPixel < 16 ? (1 << bitsPerPixel) - 1 : 0xFFFF);
    }

    bool operator==(const ChannelImage&) const = default;

    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t bitsPerPixel = 0;
    uint64_t pixelMapShift = 0; ///< Columns by which a scanning camera's odd rows lag.
    uint64_t pixelMapGap = 0;   ///< Values that it sends between two columns.
    double pixelRatio = 0;
};

/// The image of each channel, which stays as it is while buffers exist for it. For any thread.
class ChannelImages
{
public:
    ChannelImage Get(int32_t channel) const { return state.Get().images.at(channel); }

    /// Runs a function on the channel's image unless that is frozen. @return Whether it did.
    template <class Function>
    bool Change(int32_t channel, Function&& change)
    {
        return state.Update([&](State& current) {
            if (!current.frozen)
                change(current.images.at(channel));
            return !current.frozen;
        });
    }

    void SetFrozen(bool frozen)
    {
        state.Update([&](State& current) { current.frozen = frozen; });
    }

private:
    struct State
    {
        std::array<ChannelImage, kMaxChannels> images;
        bool frozen = false;
    };

    Guarded<State> state;
};

/// The record of an image about which nothing is known.
constexpr ImageInfo MakeImageInfo()
{
    constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
    ImageInfo info{};
    info.size = sizeof(ImageInfo);
    info.reserved = 0xFFFF;
    info.pixelRatio = -1;
    info.sectorCount = info.sectorIndex = -1;
    info.bearingPixel = info.elevationPixel = -1;
    info.bearing = info.elevation = info.elevationOffset = kUnknown;
    info.azimuthStart = info.azimuthEnd = info.elevationStart = info.elevationEnd = kUnknown;
    return info;
}

} // namespace ZRV::SDK
