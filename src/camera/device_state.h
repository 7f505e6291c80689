// The plain state of an instance, which every layer reads. Each member is safe for any thread by itself.
#pragma once

#include "camera/channel_image.h"
#include "camera/icp.h"
#include "camera/stare_state.h"

#include <optional>

namespace ZRV::SDK
{

/// A context of the camera-link library. Whoever uses it shares it, so that it never closes under a call.
class LinkContext
{
public:
    explicit LinkContext(void* handle) : handle(handle) {}
    LinkContext(const LinkContext&) = delete;
    LinkContext& operator=(const LinkContext&) = delete;

    ~LinkContext()
    {
        if (const auto close = leave.load())
            close(handle);
    }

    /// Has the last user close the context. Without this it stays open for good.
    void CloseWith(void (*close)(void*)) { leave = close; }

    void* const handle;

private:
    std::atomic<void (*)(void*)> leave = nullptr;
};

/// Degrees; negative until known.
struct FieldsOfView
{
    bool AreKnown() const { return horizontalField > 0 && verticalField > 0; }

    double horizontalField = -1;
    double verticalField = -1;
};

inline constexpr double kUnknownTilt = std::numeric_limits<double>::quiet_NaN();

struct DeviceState
{
    /// Whether the processing libraries may work on the channel.
    bool IsModeProcessed(int32_t channel) const { return Describe(channel).IsProcessed(); }

    ChannelDescription Describe(int32_t channel) const
    {
        const auto record = hardware.Get();
        return record ? DescribeChannel(*record, channel) : ChannelDescription();
    }

    StareExtent GetStareExtent(int32_t channel) const
    {
        const ChannelImage image = channelImage.Get(channel);
        const FieldsOfView view = fields.Get();
        return {static_cast<uint32_t>(image.imageWidth), static_cast<uint32_t>(image.imageHeight),
                view.AreKnown() ? view.verticalField : -1};
    }

    /// While paused, images are built without the row tables and reach no callback.
    bool IsPaused() const { return paused || correctionsRunning > 0; }

    Guarded<std::shared_ptr<LinkContext>> linkContext;
    std::atomic<bool> master = true;
    std::atomic<bool> paused = false;            ///< By the application.
    std::atomic<int32_t> correctionsRunning = 0; ///< Each pauses without touching the application's pause.
    std::atomic<bool> orientationRequested = false;
    /// Degrees, as the application gives them, as last set or read; NaN when not known. It stands in for the tilt
    /// where the camera's footers give none.
    std::atomic<double> knownTilt = kUnknownTilt;

    std::atomic<CameraType> cameraType = CameraType::Scanning;
    Guarded<std::optional<DeviceConnection>> hardware; ///< The numbers of the hardware record; not its pointers.
    std::atomic<int32_t> channelCount = 1;
    std::atomic<bool> nameMarker = false; ///< Both channels read the second set of footer fields.
    Guarded<FieldsOfView> fields;

    std::array<CICPSlot, kMaxChannels> icpSlot;
    ChannelImages channelImage;
    std::array<std::atomic<uint64_t>, kMaxChannels> channelOffset{}; ///< Pixels before the channel's in a frame.
    std::array<CStareState, kMaxChannels> stare;
};

} // namespace ZRV::SDK
