/*
 * Takes a channel's image into the work image, converts it to 8 bits and hands both depths to the
 * callbacks. A whole image or panorama is placed by FillWorkImage() and passes through Stabilise()
 * and the denoising before it is converted; a staring image is copied as it comes and only
 * converted. The callbacks get pointers into the chain's own buffers, so one image has to be
 * delivered in full before the next overwrites them. An empty work image is what marks the chain
 * as unprepared.
 */
#include "pipeline/image_chain.h"

#include "foundation/clock.h"
#include "foundation/parallel.h"

#include <cmath>
#include <cstring>

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kStabSettingsVersion = 2;
constexpr int32_t kMaxStabilisationResults = 4096;

void CopyPixels(std::span<const uint16_t> from, Pixels to)
{
    ParallelForPixels(std::min(from.size(), to.size()), [&](size_t first, size_t last) {
        std::ranges::copy(from.subspan(first, last - first), to.data() + first);
    });
}

/// Turns a whole image by 180 degrees: its last pixel comes first.
void CopyReversed(std::span<const uint16_t> from, Pixels to)
{
    // Each chunk reads the mirrored stretch of the source, so chunks run side by side without
    // sharing a pixel. With 10 pixels, the chunk from 0 up to 3 reads source pixels 9 down to 7:
    // to[0] gets from[9] and to[2] gets from[7].
    const size_t count = std::min(from.size(), to.size());
    ParallelForPixels(count, [&](size_t first, size_t last) {
        std::reverse_copy(from.begin() + static_cast<ptrdiff_t>(count - last),
                          from.begin() + static_cast<ptrdiff_t>(count - first), to.data() + first);
    });
}

} // namespace

CImageChain::CImageChain(const DeviceState& owner, int32_t channel, ChannelImaging& imaging, CCallbackList& callbacks)
    : instanceName(CHeapStringA::FormatInt("SDK-%d", channel)), owner(owner), channel(channel), imaging(imaging),
      callbacks(callbacks)
{
}

void CImageChain::Prepare(const ChannelImage& newImage, bool withPixelMap)
{
    const CLockGuard guard(workImageLock);
    image = newImage;
    workImage.Resize(image.GetPixelCount());
    image8.Resize(image.GetPixelCount());
    if (imaging.stabInstance.IsPresent())
    {
        stabilisedImage.Resize(image.GetPixelCount());
        stabilisationResults.Resize(kMaxStabilisationResults);
    }
    if (withPixelMap)
        pixelMap.emplace(image, rowTables.GetRowCopyList());
}

void CImageChain::Free()
{
    const CLockGuard guard(workImageLock);
    hasImage = false;
    workImage.Release();
    image8.Release();
    stabilisedImage.Release();
    stabilisationResults.Release();
    pixelMap.reset();
}

void CImageChain::ProcessImage(std::span<const uint16_t> pixels, ImageInfo info, Copied* copied)
{
    if (workImage.empty() || pixels.size() != workImage.size())
        return;
    MeasureImageRate();
    FillWorkImage(pixels, owner.IsPaused());
    if (copied != nullptr)
        (*copied)();
    // Stabilise() takes the work image's lock itself and dispatches its event after letting go of
    // it, so it has to run before the guard below.
    const Pixels result = Stabilise();

    const CameraType type = owner.cameraType;
    const bool converts = type != CameraType::KorvexSVisible;
    // The callbacks for 16 bits run during the conversion. Both deliveries are waited for on the way out.
    std::optional<CDelivery> delivery16;
    std::optional<CDelivery> delivery8;
    // Declared after the deliveries, the guard is destroyed before them, which frees the lock
    // while they are waited for. A callback that calls GetOneFrame() needs this lock, and waiting
    // for it with the lock held would not end.
    const CLockGuard guard(workImageLock);
    imaging.DenoiseImage(result);

    // Read once, so that the image of 16 bits and its image of 8 bits go out or not together.
    const bool delivers = !owner.IsPaused();
    if (delivers)
        delivery16.emplace(callbacks, CDelivery::Audience::Image, OnChannel(EVT_IMAGE16, channel),
                           EventData{result.data(), result.size_bytes(), info});
    if (converts)
        Convert(ImageConversionName(), result, info, ConversionMode::Image);
    if (converts && delivers)
        delivery8.emplace(callbacks, CDelivery::Audience::Image, OnChannel(EVT_IMAGE8, channel),
                          EventData{image8.data(), image8.size(), info});
}

void CImageChain::ProcessStaringImage(std::span<const uint16_t> pixels, ImageInfo info, Copied* copied)
{
    if (workImage.empty() || info.width <= 0)
        return;
    // A copy, because a reference to a field of the packed record would be misaligned.
    info.height = std::min(int32_t{info.height}, static_cast<int32_t>(workImage.size() / info.width));
    // With a work image of 1000 pixels and a width of 300, the height is cut to 3 rows and the
    // image to 900 pixels.
    const Pixels result = Pixels(workImage).first(size_t{1} * info.width * info.height);
    if (result.empty())
        return;
    {
        const CLockGuard guard(workImageLock);
        CopyPixels(pixels, result);
        hasImage = true;
        ++imagesWritten;
    }
    if (copied != nullptr)
        (*copied)();
    Convert(instanceName.Get(), result, info, ConversionMode::Staring);

    if (owner.IsPaused())
        return;
    callbacks.DispatchEvent(OnChannel(EVT_STARING16_INFO, channel), {result.data(), result.size_bytes(), info});
    callbacks.DispatchEvent(OnChannel(EVT_STARING8_INFO, channel), {image8.data(), result.size(), info});
}

const char* CImageChain::ImageConversionName() const
{
    return owner.cameraType == CameraType::KorvexUVisible ? "VIS" : instanceName.Get();
}

ResultCode CImageChain::GetOneFrame(void* buffer, uint64_t size)
{
    const CLockGuard guard(workImageLock);
    if (!hasImage || size == 0)
        return QC_ERR_FAILED;
    // Stabilisation writes to a buffer of its own, so it does not show in this copy. A smaller
    // buffer gets the leading bytes, and the end of a larger one stays untouched.
    std::memcpy(buffer, workImage.data(), std::min<uint64_t>(size, Pixels(workImage).size_bytes()));
    return QC_OK;
}

void CImageChain::SetReversed(bool reversed, bool wholeImages)
{
    const CLockGuard guard(workImageLock);
    turnsWholeImages = wholeImages;
    // The exchange tells whether the direction changed, so asking twice for the same one leaves
    // the tables alone. They turn with the image because row r of a turned image shows what was
    // row height - 1 - r. The lock keeps an image from being filled between the two changes.
    if (reversedPlacement.exchange(reversed) != reversed && wholeImages)
        rowTables.ReverseRows();
}

void CImageChain::RebuildPixelMap()
{
    const CLockGuard guard(workImageLock);
    if (pixelMap)
        pixelMap->Rebuild(rowTables.GetRowCopyList());
}

void CImageChain::MeasureImageRate()
{
    const auto now = std::chrono::steady_clock::now();
    rate.Update([&](Rate& current) {
        // The first image only sets the time, as its interval is 0. Later the old rate and the
        // latest are averaged: 100 ms give 600 per minute, and 200 ms after that, 300 by itself,
        // bring it to 450.
        const auto interval = std::chrono::duration_cast<Duration>(now - current.lastImage.value_or(now));
        current.lastImage = now;
        if (interval <= 0ms)
            return;
        const float latest = std::chrono::duration<float>(1min) / interval;
        const bool isFirst = current.imagesPerMinute < std::numeric_limits<float>::epsilon();
        current.imagesPerMinute = isFirst ? latest : (current.imagesPerMinute + latest) * 0.5F;
    });
}

void CImageChain::FillWorkImage(std::span<const uint16_t> pixels, bool paused)
{
    // Without a map, a reversed panorama is copied as it is, because its sectors were already
    // turned when they were placed.
    const CLockGuard guard(workImageLock);
    if (pixelMap)
        rowTables.Use([&](const RowLookup& tables) {
            const bool corrects = !paused && std::cmp_equal(tables.rows, image.imageHeight);
            pixelMap->Apply(pixels, workImage, reversedPlacement, corrects ? &tables : nullptr);
        });
    else if (reversedPlacement && turnsWholeImages)
        CopyReversed(pixels, workImage);
    else
        CopyPixels(pixels, workImage);
    hasImage = true;
    ++imagesWritten;
}

Pixels CImageChain::Stabilise()
{
    const CStabInstance& stabiliser = imaging.stabInstance;
    if (!stabiliser.IsPresent())
        return workImage;
    SettingsBuffer<StabSettingsHead> settings;
    StabSettingsHead& head = settings.head;
    head.version = kStabSettingsVersion;
    // A stabiliser that is off still runs when it is to report. Otherwise, or when its settings
    // cannot be read, the work image goes on.
    if (stabiliser.GetSettings(&settings) != 0 || (stabiliser.GetState() != kLibraryStateOn && head.report == 0))
        return workImage;

    const int32_t multiSector = SectorsPerTurn(owner.icpSlot[channel].Get()) > 1 ? 1 : 0;
    if (std::exchange(head.multiSector, multiSector) != multiSector)
        stabiliser.SetSettings(&settings);

    // The count comes from the library's settings and is held to the buffer: -5 becomes 0, and
    // 5000 becomes 4096.
    const auto results =
        std::span(stabilisationResults).first(std::clamp(head.resultCount, 0, kMaxStabilisationResults));
    std::ranges::fill(results, 0);
    EventData event{results.data(), results.size()};
    {
        const CLockGuard guard(workImageLock);
        // A stabiliser that writes nothing leaves the image as it came.
        CopyPixels(workImage, stabilisedImage);
        event.info.imageNumber = stabiliser.Stabilise(workImage, stabilisedImage, results);
    }
    if (head.report != 0 && !results.empty() && results.front() >= 0)
        callbacks.DispatchEvent(OnChannel(EVT_STABILISATION, channel), event);
    return stabilisedImage;
}

void CImageChain::Convert(const char* name, Pixels pixels, const ImageInfo& info, ConversionMode mode)
{
    // The size is that of the image at hand, since a staring image may be smaller than the
    // prepared one. The sector count is slot 0's, whichever channel this is.
    const ImageProperties properties{.bitsPerPixel = static_cast<uint16_t>(image.bitsPerPixel),
                                     .sectorCount = static_cast<uint16_t>(SectorsPerTurn(owner.icpSlot[0].Get())),
                                     .width = static_cast<uint32_t>(info.width),
                                     .height = static_cast<uint32_t>(info.height)};
    CConversion(name).Convert(properties, pixels, std::span(image8).first(pixels.size()), mode);
}

} // namespace ZRV::SDK
