/*
 * Exports the image processing settings of a channel: the conversion to display values, denoising,
 * preprocessing, dead pixels, and the SFA and stabiliser instances. Most calls go through
 * WithImaging, which checks the channel number and hands the channel's ChannelImaging to a small
 * function. Setters that may address both channels at once go through WithEachImaging instead. The
 * conversion is reached by another way, through the name that the channel's processing chain gives
 * it. The SFAI calls take no handle and work on the default instance, while the QSIX calls work on
 * the instance they are given.
 */
#include "api/export.h"

using namespace ZRV::SDK;

namespace
{

// IsChannel refuses this value, so it works only in calls that go through WithEachImaging.
// Elsewhere it counts as a bad channel.
constexpr int32_t kBothChannels = -1;

/// Calls function(imaging) for a channel.
template <class Result = int32_t, class Function>
Result WithImaging(QC_Handle handle, int32_t channel, Function&& function)
{
    // The channel is tested before it is used as an index. With two channels, 0 and 1 pass, while
    // -1 and 2 never reach the array.
    return WithDeviceIf<Result>(IsChannel(channel), handle,
                                [&](CDevice& device) { return function(device.imaging[channel]); });
}

/// The same where kBothChannels is allowed.
template <class Function>
ResultCode WithEachImaging(QC_Handle handle, int32_t channel, Function&& function)
{
    // Any other number takes the checked path for one channel, so 2 is refused and not taken to
    // mean both.
    if (channel != kBothChannels)
        return WithImaging(handle, channel, function);
    // The function runs on channel 0 and then on channel 1, and what it returns is dropped. Pass
    // only functions whose result does not matter here.
    return WithDevice(handle, [&](CDevice& device) { std::ranges::for_each(device.imaging, function); });
}

// The channel indexes the array unchecked, so callers must test it with IsChannel first. The
// object is built anew from the chain's current conversion name on each call; none is kept here.
CConversion GetConversion(const CDevice& device, int32_t channel)
{
    return CConversion(device.processing.channels[channel].chain.ImageConversionName());
}

} // namespace

int32_t QCX_autoLUT(QC_Handle handle, uint8_t method, int32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle,
                        [&](CDevice& device) { GetConversion(device, channel).SetMethod(method); });
}

int32_t QCX_manualLUT(QC_Handle handle, uint16_t lower, uint16_t upper, int32_t channel)
{
    return WithDeviceIf(IsChannel(channel), handle,
                        [&](CDevice& device) { return GetConversion(device, channel).SetManualBounds(lower, upper); });
}

int32_t QCX_getImageStatus(QC_Handle handle, ImageStatusRecord* record, int32_t channel)
{
    return WithDeviceIf(record != nullptr && IsChannel(channel), handle, [&](CDevice& device) {
        // One copy serves both width and height, so they come from the same state even if another
        // thread changes the image meanwhile.
        const ChannelImage image = device.channelImage.Get(channel);
        record->width = image.imageWidth;
        record->height = image.imageHeight;
        // The rate is read from the chain of channel 0 whichever channel was asked for, whereas
        // the size and the bounds belong to the requested one.
        record->imageRate = device.processing.channels[0].chain.GetImageRate();
        GetConversion(device, channel).GetBounds(record->lutLower, record->lutUpper);
    });
}

int32_t QCX_Denoise_setActivation(QC_Handle handle, uint8_t on, int32_t channel)
{
    return WithImaging(handle, channel, [&](ChannelImaging& imaging) { imaging.imageDenoise.SetActivation(on != 0); });
}

int32_t QCX_Denoise_getActivation(QC_Handle handle, int32_t channel)
{
    return WithImaging(handle, channel, [](ChannelImaging& imaging) { return imaging.IsDenoising(); });
}

int32_t QCX_Denoise_getStatus(QC_Handle handle, int32_t channel)
{
    return WithImaging(handle, channel, [](ChannelImaging& imaging) { return imaging.imageDenoise.GetStatus(); });
}

int32_t QCX_Denoise_getSettings(QC_Handle handle, DenoiseSettings* settings, int32_t channel)
{
    // The channel is judged before the settings pointer, and the denoiser is never handed a null
    // one.
    return WithImaging(handle, channel, [&](ChannelImaging& imaging) {
        return settings != nullptr ? imaging.imageDenoise.GetSettings(settings) : QC_ERR_ARGUMENT;
    });
}

int32_t QCX_Denoise_setSettings(QC_Handle handle, DenoiseSettings* settings, int32_t channel)
{
    return WithImaging(handle, channel, [&](ChannelImaging& imaging) {
        return settings != nullptr ? imaging.imageDenoise.SetSettings(settings) : QC_ERR_ARGUMENT;
    });
}

int32_t QCX_Denoise_CleanUp(QC_Handle handle)
{
    // Releases the denoisers of both channels; the caller cannot choose one.
    return WithEachImaging(handle, kBothChannels, [](ChannelImaging& imaging) { imaging.imageDenoise.Release(); });
}

int32_t QCX_set_EnhPreprocessing(QC_Handle handle, uint8_t on, double strength, int32_t channel)
{
    return WithEachImaging(handle, channel,
                           [&](ChannelImaging& imaging) { imaging.SetEnhPreprocessing(on != 0, strength); });
}

int32_t QCX_get_EnhPreprocessing(QC_Handle handle, int32_t channel)
{
    // Reading needs one particular channel, so -1, which the setter accepts, is refused here.
    return WithImaging(handle, channel, [](ChannelImaging& imaging) { return imaging.IsEnhPreprocessingOn(); });
}

int32_t QCX_set_GPUDeadPixelsThreshold(QC_Handle handle, double threshold, int32_t channel)
{
    return WithEachImaging(handle, channel,
                           [&](ChannelImaging& imaging) { imaging.deadPixels.SetThreshold(threshold); });
}

double QCX_get_GPUDeadPixelsThreshold(QC_Handle handle, int32_t channel)
{
    return WithImaging<double>(handle, channel,
                               [](ChannelImaging& imaging) { return imaging.deadPixels.GetThreshold(); });
}

int32_t SFAI_getVersion()
{
    // Needs neither a channel nor an instance, so asking for the version does not go through
    // DefaultHandle.
    return Shielded(ProbeSFA);
}

int32_t SFAI_getState(int32_t channel)
{
    // DefaultHandle creates the default instance if this is the first call to need it, so even a
    // query can have that effect.
    return WithImaging(DefaultHandle(), channel,
                       [](ChannelImaging& imaging) { return imaging.sfaInstance.GetState(); });
}

int32_t SFAI_setState(int32_t state, int32_t channel)
{
    return WithImaging(DefaultHandle(), channel,
                       [&](ChannelImaging& imaging) { return imaging.sfaInstance.SetState(state); });
}

int32_t SFAI_getSettings(SfaSettings* settings, int32_t channel)
{
    return WithImaging(DefaultHandle(), channel,
                       [&](ChannelImaging& imaging) { return imaging.sfaInstance.GetSettings(settings); });
}

int32_t SFAI_setSettings(SfaSettings* settings, int32_t channel)
{
    return WithImaging(DefaultHandle(), channel,
                       [&](ChannelImaging& imaging) { return imaging.sfaInstance.SetSettings(settings); });
}

int32_t QSI_getVersion()
{
    return Shielded(ProbeQsStab);
}

int32_t QSIX_getState(QC_Handle handle, int32_t channel)
{
    return WithImaging(handle, channel, [](ChannelImaging& imaging) { return imaging.stabInstance.GetState(); });
}

int32_t QSIX_setState(QC_Handle handle, int32_t state, int32_t channel)
{
    return WithImaging(handle, channel, [&](ChannelImaging& imaging) { return imaging.stabInstance.SetState(state); });
}

int32_t QSIX_getSettings(QC_Handle handle, StabSettings* settings, int32_t channel)
{
    return WithImaging(handle, channel,
                       [&](ChannelImaging& imaging) { return imaging.stabInstance.GetSettings(settings); });
}

int32_t QSIX_setSettings(QC_Handle handle, StabSettings* settings, int32_t channel)
{
    return WithImaging(handle, channel,
                       [&](ChannelImaging& imaging) { return imaging.stabInstance.SetSettings(settings); });
}
