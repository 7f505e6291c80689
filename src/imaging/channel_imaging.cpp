/*
 * Decides which corrections a channel gets and runs its sectors through them. Setup and the common
 * switch hand each filter either the channel's geometry or an empty one, which keeps the filter
 * from becoming ready. ProcessSector() then applies flat-sector correction, attenuation,
 * dead-pixel correction and denoising in that order, while DenoiseImage() serves assembled images.
 * On cameras with the graphics chain, the dead-pixel step also leads through denoising and spatial
 * filtering in graphics memory.
 */
#include "imaging/channel_imaging.h"

#include "camera/sizing.h"

namespace ZRV::SDK
{
namespace
{

constexpr double kDenoiseStrengthFactor = 1.3;
constexpr double kSpatialStrengthFactor = 3.0;
constexpr uint16_t kStaringIndex = 0xFFFF;

} // namespace

void ChannelImaging::SetupChannelProcessing()
{
    const bool configured = channel < owner.channelCount && owner.Describe(channel).IsInfrared();
    const bool withGraphicsChain = configured && HasGraphicsChain();

    imageDenoise.Configure(GeometryIf(configured));
    flatSector.LoadSettings();
    flatSector.Init(GeometryIf(configured && owner.cameraType == CameraType::KorvexM));
    deadPixels.Init(GeometryIf(configured && deadPixels.IsEnabled()));
    gpuDenoise.Configure(GeometryIf(withGraphicsChain && gpuDenoise.IsActivated()));
    ConfigureSpatialNoise(withGraphicsChain && spatialNoise.IsEnabled());
}

void ChannelImaging::SetEnhPreprocessing(bool on, double strength)
{
    enhPreprocessing = on;
    enhPreprocessingValue = strength;
    deadPixels.SetEnabled(on);
    gpuDenoise.SetActivation(on);
    spatialNoise.SetEnabled(on);

    // GetSettings() fails without touching this when the filter has no instance, so it starts from
    // the defaults.
    DenoiseSettings settings = kDefaultDenoiseSettings;
    gpuDenoise.GetSettings(&settings);
    settings.wholeImage = 0;
    // The one strength is scaled for each filter: 10 gives 13 here and 30 for the spatial filter
    // in CorrectDeadPixels().
    settings.strength = static_cast<float>(strength * kDenoiseStrengthFactor);
    settings.tuning[1] = kDefaultDenoiseSettings.tuning[1];
    gpuDenoise.SetSettings(&settings);

    const bool processed = on && owner.IsModeProcessed(channel);
    // Configured after the switches, because CFilter::Configure() passes a geometry that is not
    // empty to the library only when the filter is enabled. Switching off leads to the empty
    // geometry.
    gpuDenoise.Configure(GeometryIf(processed && HasGraphicsChain()));
    ConfigureSpatialNoise(processed && HasGraphicsChain());
    deadPixels.Init(GeometryIf(processed && owner.cameraType != CameraType::Scanning));
}

bool ChannelImaging::IsEnhPreprocessingOn() const
{
    // Without a camera there is no mode or sector type to judge by, so the bare switch is the
    // answer.
    if (!enhPreprocessing || !owner.hardware.Get())
        return enhPreprocessing;
    const bool corrects = IsKorvexSX(owner.cameraType) || HasGraphicsChain();
    return HasProcessedSectors() && corrects;
}

bool ChannelImaging::IsDenoising()
{
    if (!imageDenoise.IsActivated() || !owner.hardware.Get())
        return imageDenoise.IsActivated();
    if (!IsProcessedChannel())
        return false;
    DenoiseSettings settings = kDefaultDenoiseSettings;
    imageDenoise.GetSettings(&settings);
    // Whole-image denoising counts even on a channel that delivers no sectors, since
    // DenoiseImage() does that work.
    return DeliversSectors(owner.icpSlot[channel].Get()) || settings.wholeImage == 1;
}

bool ChannelImaging::IsProcessedChannel() const
{
    return channel < owner.channelCount && owner.IsModeProcessed(channel);
}

bool ChannelImaging::HasProcessedSectors() const
{
    return IsProcessedChannel() && DeliversSectors(owner.icpSlot[channel].Get());
}

void ChannelImaging::ProcessSector(SectorInHand& sector, const ICP& icp)
{
    const bool processed = owner.IsModeProcessed(channel);
    // IsReady() is asked last here and below: it can create the library's instance and initialise
    // it, which a correction that is off should not cost.
    if (owner.cameraType == CameraType::KorvexM && flatSector.IsEnabled() && processed && flatSector.IsReady())
        flatSector.Process(sector.index, sector.pixels);

    Attenuate(sector, icp);

    if (!sector.staring && deadPixels.IsEnabled() && processed && deadPixels.IsReady())
        CorrectDeadPixels(sector);

    // The staring index 0xFFFF is no position in a turn, so the denoiser gets 0 instead. On the
    // graphics path the third argument is false, and the result is not asked for in main memory.
    if (imageDenoise.IsActivated() && processed && imageDenoise.IsReady())
        imageDenoise.Process(sector.index != kStaringIndex ? sector.index : 0, sector.pixels, !sector.gpuPath,
                             sector.graphics);
}

void ChannelImaging::DenoiseImage(Pixels image)
{
    if (!imageDenoise.IsActivated() || !owner.IsModeProcessed(channel))
        return;
    DenoiseSettings settings = kDefaultDenoiseSettings;
    imageDenoise.GetSettings(&settings);
    if (settings.wholeImage == 1 && imageDenoise.IsReady())
        imageDenoise.Process(image);
}

FilterGeometry ChannelImaging::GeometryIf(bool wanted) const
{
    // The slot is read even when no geometry is wanted, so the channel must be a valid index into
    // icpSlot also where it is not below channelCount.
    const ICP icp = owner.icpSlot[channel].Get();
    return wanted ? FilterGeometry{icp.sector_width, icp.sector_height, SectorsPerTurn(icp)} : FilterGeometry();
}

void ChannelImaging::ConfigureSpatialNoise(bool wanted)
{
    const FilterGeometry geometry = GeometryIf(wanted);
    spatialNoise.Configure(geometry.width, geometry.height);
}

bool ChannelImaging::HasGraphicsChain() const
{
    return IsOneOf(owner.cameraType.load(), CameraType::KorvexUInfrared, CameraType::KorvexM, CameraType::KorvexU);
}

void ChannelImaging::Attenuate(const SectorInHand& sector, const ICP& icp) const
{
    if (!sfaInstance.IsPresent() || icp.sector_type == kVisibleSectorType ||
        IsOneOf(owner.cameraType.load(), CameraType::Scanning, CameraType::KorvexUVisible))
        return;
    // The count comes from channel 0, whichever channel the sector belongs to; width and height
    // are the sector's own.
    const int32_t sectorCount = SectorsPerTurn(owner.icpSlot[0].Get());
    sfaInstance.Attenuate(sector.pixels, sector.index,
                          {sectorCount, MultiplySizes(sectorCount, icp.sector_width), icp.sector_height});
}

void ChannelImaging::CorrectDeadPixels(SectorInHand& sector)
{
    if (IsKorvexSX(owner.cameraType))
        deadPixels.Process(sector.index, sector.pixels, !sector.gpuPath, sector.graphics);
    if (!HasGraphicsChain())
        return;

    // With false the result goes to graphics memory alone. The array in main memory is written
    // again only by the spatial filter at the end, and only off the graphics path.
    deadPixels.Process(sector.index, sector.pixels, false, sector.graphics);
    if (sector.graphics.handle == nullptr || !gpuDenoise.IsActivated() || !spatialNoise.IsEnabled() ||
        !gpuDenoise.IsReady() || !spatialNoise.IsReady())
        return;

    GraphicsBuffer denoised;
    gpuDenoise.Process(sector.index, sector.pixels, sector.graphics, denoised);
    // Another thread may release or reconfigure the denoiser after IsReady() has answered.
    // Process() then skips the call, and there is no buffer to filter.
    if (denoised.handle != nullptr)
        spatialNoise.Process(sector.pixels, !sector.gpuPath, enhPreprocessingValue * kSpatialStrengthFactor,
                             sector.graphics, denoised);
}

} // namespace ZRV::SDK
