// All that the outside libraries do to one channel's sectors, and its switches.
#pragma once

#include "camera/device_state.h"
#include "imaging/filters.h"
#include "imaging/optional_library.h"

namespace ZRV::SDK
{

/// A sector on its way through the corrections.
struct SectorInHand
{
    Pixels pixels;
    uint16_t index = 0;
    bool staring = false;
    bool gpuPath = false;      ///< It is placed from graphics memory, so results need not come back.
    GraphicsBuffer graphics{}; ///< Its copy there, once a correction has made one.
};

/// Any thread may use it and its members.
class ChannelImaging
{
public:
    ChannelImaging(const DeviceState& owner, int32_t channel) : owner(owner), channel(channel) {}

    /// Tells every correction the channel's geometry. The switches stay.
    void SetupChannelProcessing();

    /// Switches dead-pixel correction, denoising and spatial filtering in graphics memory together.
    void SetEnhPreprocessing(bool on, double strength);

    /// Whether the switch is on and, once there is a camera, the channel has sectors that it corrects: those of an
    /// infrared Korvex S or X, or of one whose sectors go through graphics memory.
    bool IsEnhPreprocessingOn() const;

    /// Whether the denoiser is on and, once there is a camera, the channel's images are ones that it works on: the
    /// infrared sectors, and whole infrared images when its settings ask for those.
    bool IsDenoising();

    /// Runs the corrections that are on and ready, and skips the others.
    void ProcessSector(SectorInHand& sector, const ICP& icp);

    /// Denoises an assembled image, when the denoiser's settings ask for that.
    void DenoiseImage(Pixels image);

    CDenoise imageDenoise;
    CDenoise gpuDenoise;
    CFlatSector flatSector;
    CSpatialNoise spatialNoise;
    CFPNDeadPixels deadPixels;
    CStabInstance stabInstance;
    CSFAInstance sfaInstance;

private:
    /// The channel's geometry when `wanted`, and otherwise an empty one.
    FilterGeometry GeometryIf(bool wanted) const;
    void ConfigureSpatialNoise(bool wanted);
    bool HasGraphicsChain() const;
    bool IsProcessedChannel() const;
    bool HasProcessedSectors() const;
    void Attenuate(const SectorInHand& sector, const ICP& icp) const;
    void CorrectDeadPixels(SectorInHand& sector);

    const DeviceState& owner;
    const int32_t channel;
    std::atomic<bool> enhPreprocessing = false;
    std::atomic<double> enhPreprocessingValue = std::numeric_limits<double>::quiet_NaN();
};

} // namespace ZRV::SDK
