// What every complete image of a channel goes through on its way to the application.
#pragma once

#include "foundation/callback.h"
#include "imaging/channel_imaging.h"
#include "imaging/conversion.h"
#include "pipeline/callback_list.h"
#include "pipeline/pixel_map.h"

namespace ZRV::SDK
{

/// Prepare(), Free() and the two Process operations are for one thread at a time, the rest for any thread.
/// Lock order: the work image, then the row tables or the callback list. No lock is held while a callback is awaited.
class CImageChain
{
public:
    CImageChain(const DeviceState& owner, int32_t channel, ChannelImaging& imaging, CCallbackList& callbacks);

    /// For an image of a usable size.
    void Prepare(const ChannelImage& newImage, bool withPixelMap);
    void Free();

    /// Told once the chain has its own copy of the pixels, which are then free for other use: the callbacks are
    /// given only the chain's images.
    using Copied = CCallback<>;

    /// These two return when every callback has. Unprepared, they do nothing and tell nothing.
    void ProcessImage(std::span<const uint16_t> pixels, ImageInfo info, Copied* copied = nullptr);
    void ProcessStaringImage(std::span<const uint16_t> pixels, ImageInfo info, Copied* copied = nullptr);

    /// Copies as much of the latest image as fits. @return QC_OK, or QC_ERR_FAILED when that is nothing.
    ResultCode GetOneFrame(void* buffer, uint64_t size);

    /// Grows by one with each image.
    uint64_t CountImages() const { return imagesWritten; }

    /// Images per minute.
    float GetImageRate() const { return rate.Get().imagesPerMinute; }
    void RestartImageRate() { rate.Set({}); }

    /// Turns the images by 180 degrees or back. The chain turns whole images itself, with their row tables; the
    /// placement turns the sectors of a panorama.
    void SetReversed(bool reversed, bool wholeImages);
    bool IsReversed() const { return reversedPlacement; }

    /// Takes a new row copy list into the pixel map.
    void RebuildPixelMap();

    /// The name of the conversion that the channel's whole images and panoramas go through, which the look-up table
    /// settings address. A Korvex U's visible device has one of its own, whichever channel it is.
    const char* ImageConversionName() const;

    /// The name under which the processing libraries know the channel. Staring images are converted under it.
    const CHeapStringA instanceName;
    CRowTables rowTables;

private:
    struct Rate
    {
        float imagesPerMinute = 0;
        std::optional<std::chrono::steady_clock::time_point> lastImage;
    };

    void MeasureImageRate();
    void FillWorkImage(std::span<const uint16_t> pixels, bool paused);

    /// @return The image to go on with.
    Pixels Stabilise();
    void Convert(const char* name, Pixels pixels, const ImageInfo& info, ConversionMode mode);

    const DeviceState& owner;
    const int32_t channel;
    ChannelImaging& imaging;
    CCallbackList& callbacks;

    Guarded<Rate> rate;
    std::atomic<uint64_t> imagesWritten = 0;
    std::atomic<bool> reversedPlacement = false;
    bool turnsWholeImages = false; ///< Under the work image's lock.

    ChannelImage image;
    CHeapVector<uint16_t> stabilisedImage;
    CHeapVector<int32_t> stabilisationResults;
    CHeapVector<uint8_t> image8;

    Threading::CCriticalSection workImageLock; ///< Guards what follows against other threads than the chain's.
    CHeapVector<uint16_t> workImage;
    bool hasImage = false;
    std::optional<CPixelMap> pixelMap;
};

} // namespace ZRV::SDK
