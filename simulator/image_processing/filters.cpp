/*
 * Carries out the entry points of four filters that share one scheme, and the release of graphics
 * buffers. An Init call stores a pixel count in the Filter behind the instance, and an image call
 * wraps its pointers in a Pass, which the matching instance set in Library() runs on that Filter.
 * The pass checks its pointers against the stored count before it touches a pixel, so Init must
 * come first with a positive size. A graphics buffer that a pass allocates stays live until
 * IPR_GPUMem_Unlock() gets its handle.
 */
#include "image_processing/library.h"

using namespace Simulator;

namespace
{

constexpr int32_t kNotInitialised = 1;

// Returns an action for Run() that holds copies of both numbers. Each is tested by itself, since
// two negative ones would multiply to a positive count: 640 by 512 gives 327680, while -640 by
// -512 gives 0, which GetStatus() reports as not initialised.
auto Initialise(int64_t width, int64_t height)
{
    return [=](Filter& filter) { filter.pixelCount = width > 0 && height > 0 ? width * height : 0; };
}

/// A record says how long it is, and the library reads and writes none that is shorter than its own.
bool IsWhole(const DenoiseSettings* settings)
{
    return settings != nullptr && settings->size >= sizeof(DenoiseSettings);
}

int32_t GetStatus(const Filter& filter)
{
    return filter.pixelCount != 0 ? 0 : kNotInitialised;
}

// Null means either that there is no variable or that it holds no buffer yet. Where the difference
// matters, as for an output still to be allocated, the caller must test `variable` itself.
GraphicsBuffer* BufferAt(void** variable)
{
    return variable != nullptr ? static_cast<GraphicsBuffer*>(*variable) : nullptr;
}

/// One run of a filter. Pixels in graphics memory are newer than the source, so they win.
struct Pass
{
    std::string_view function;
    uint16_t step;
    const uint16_t* source;
    uint16_t* destination;
    void** graphicsInput = nullptr;
    void** graphicsOutput = nullptr;

    // Gives the reason to refuse the run, or null when it may go ahead. operator() relies on what
    // is settled here: some input exists, some output exists, and each buffer already there is
    // live and holds exactly `pixelCount` pixels.
    const char* FindMisuse(const Filter& filter) const
    {
        if (filter.pixelCount == 0)
            return "not initialised";
        for (const GraphicsBuffer* const buffer : {BufferAt(graphicsInput), BufferAt(graphicsOutput)})
        {
            if (buffer != nullptr && !buffer->live)
                return "graphics buffer used after its release";
            if (buffer != nullptr && buffer->pixels.size() != filter.pixelCount)
                return "graphics buffer of another size";
        }
        if (source == nullptr && BufferAt(graphicsInput) == nullptr)
            return "no input";
        // An output variable that holds null still counts as an output, because the run puts a new
        // buffer into it.
        return destination == nullptr && graphicsOutput == nullptr ? "no output" : nullptr;
    }

    int32_t operator()(const Filter& filter) const
    {
        if (const char* const misuse = FindMisuse(filter))
        {
            Library().ReportMisuse(function, misuse);
            return kFailed;
        }
        const GraphicsBuffer* const input = BufferAt(graphicsInput);
        const uint16_t* const pixels = input != nullptr ? input->pixels.data() : source;
        // Without a destination FindMisuse() has made sure of `graphicsOutput`, so it can be
        // dereferenced. With a destination, an empty variable stays empty and the pixels go
        // straight to the destination.
        if (destination == nullptr && *graphicsOutput == nullptr)
            *graphicsOutput = Library().graphics.Allocate();

        GraphicsBuffer* const output = BufferAt(graphicsOutput);
        // This only changes a buffer just allocated, as one handed in has the right size already.
        // So `pixels` stays valid even when input and output are the same buffer.
        if (output != nullptr)
            output->pixels.resize(filter.pixelCount);
        AddStep(pixels, output != nullptr ? output->pixels.data() : destination, filter.pixelCount, step);
        // With both outputs the graphics buffer is filled first and then copied, so the
        // destination needs room for `pixelCount` pixels too.
        if (output != nullptr && destination != nullptr)
            std::ranges::copy(output->pixels, destination);
        return 0;
    }
};

} // namespace

void* IPR_Denoise_NewInstance()
{
    return Library().denoisers.New(__func__);
}

void IPR_Denoise_Delete(void* instance)
{
    Library().denoisers.Delete(__func__, instance);
}

int32_t IPR_Denoise_Init(void* instance, int64_t width, int64_t height, int64_t sectorCount)
{
    return Library().denoisers.Run(__func__, instance, Initialise(width, height), width, height, sectorCount);
}

int32_t IPR_Denoise_GetStatus(void* instance)
{
    return Library().denoisers.Run(__func__, instance, GetStatus);
}

int32_t IPR_Denoise_GetSettings(void* instance, DenoiseSettings* settings)
{
    const auto read = [&](const Filter& filter) {
        // The test sits inside the action, so a call with an unusable record still goes through
        // Run().
        if (!IsWhole(settings))
            return kFailed;
        *settings = filter.settings;
        return 0;
    };
    return Library().denoisers.Run(__func__, instance, read);
}

int32_t IPR_Denoise_SetSettings(void* instance, DenoiseSettings* settings)
{
    // This has to come before the other Run() call, whose arguments already read through
    // `settings`. The refusal goes through Run() as well, with an action that leaves the filter
    // alone.
    if (!IsWhole(settings))
        return Library().denoisers.Run(__func__, instance, [](const Filter&) { return kFailed; });
    // The record is copied whole, its size included, and IPR_Denoise_GetSettings() hands the same
    // copy back.
    const auto store = [&](Filter& filter) { filter.settings = *settings; };
    return Library().denoisers.Run(__func__, instance, store, settings->wholeImage, settings->strength,
                                   settings->tuning[1]);
}

int32_t IPR_Denoise_ImageEx(void* instance, int64_t sectorIndex, uint16_t* source, uint16_t* destination,
                            void** graphicsInput, void** graphicsOutput)
{
    const Pass pass{__func__, kDenoiseStep, source, destination, graphicsInput, graphicsOutput};
    return Library().denoisers.Run(__func__, instance, pass, sectorIndex, source, destination, graphicsInput,
                                   graphicsOutput);
}

void* IPR_FlatSector_NewInstance()
{
    return Library().flatSectors.New(__func__);
}

void IPR_FlatSector_Delete(void* instance)
{
    Library().flatSectors.Delete(__func__, instance);
}

int32_t IPR_FlatSector_Init(void* instance, int64_t width, int64_t height, int64_t hasSectors)
{
    return Library().flatSectors.Run(__func__, instance, Initialise(width, height), width, height, hasSectors);
}

int32_t IPR_FlatSector_GetStatus(void* instance)
{
    return Library().flatSectors.Run(__func__, instance, GetStatus);
}

int32_t IPR_FlatSector_SetSettings(void* instance, FlatSectorSettings* settings)
{
    // The settings are only passed along as arguments of the call; the Filter keeps nothing of
    // them.
    const auto ignore = [](const Filter&) {};
    return Library().flatSectors.Run(__func__, instance, ignore, settings->size, settings->sampleCount,
                                     settings->reserved);
}

int32_t IPR_FlatSector_Image(void* instance, uint8_t isFlatSector, uint16_t* source, uint16_t* destination)
{
    // Both graphics variables stay null here, so a null source or destination is refused as
    // misuse.
    const Pass pass{__func__, kFlatSectorStep, source, destination};
    return Library().flatSectors.Run(__func__, instance, pass, isFlatSector, source, destination);
}

void* IPR_FPNDeadPixels_NewInstance()
{
    return Library().deadPixels.New(__func__);
}

void IPR_FPNDeadPixels_Delete(void* instance)
{
    Library().deadPixels.Delete(__func__, instance);
}

int32_t IPR_FPNDeadPixels_Init(void* instance, int64_t width, int64_t height, int64_t sectorCount)
{
    return Library().deadPixels.Run(__func__, instance, Initialise(width, height), width, height, sectorCount);
}

int32_t IPR_FPNDeadPixels_GetStatus(void* instance)
{
    return Library().deadPixels.Run(__func__, instance, GetStatus);
}

int32_t IPR_FPNDeadPixels_ImageEx(void* instance, int64_t sectorIndex, uint16_t* source, uint16_t* destination,
                                  double threshold, void** graphicsOutput)
{
    // There is no graphics input, so the source is required. The threshold goes to Run() only and
    // has no influence on the pixels.
    const Pass pass{__func__, kDeadPixelsStep, source, destination, nullptr, graphicsOutput};
    return Library().deadPixels.Run(__func__, instance, pass, sectorIndex, source, destination, threshold,
                                    graphicsOutput);
}

void* IPR_SpatialNoise_NewInstance()
{
    return Library().spatialFilters.New(__func__);
}

void IPR_SpatialNoise_Delete(void* instance)
{
    Library().spatialFilters.Delete(__func__, instance);
}

int32_t IPR_SpatialNoise_Init(void* instance, int64_t width, int64_t height)
{
    return Library().spatialFilters.Run(__func__, instance, Initialise(width, height), width, height);
}

int32_t IPR_SpatialNoise_GetStatus(void* instance)
{
    return Library().spatialFilters.Run(__func__, instance, GetStatus);
}

int32_t IPR_SpatialNoise_ImageEx(void* instance, void* null1, void* null2, uint16_t* destination, double strength,
                                 void** graphicsInput, void** graphicsDenoised, void** graphicsOutput)
{
    // The input is the buffer in `graphicsDenoised`, and without one the run is refused for want
    // of input. `graphicsInput` and the strength are passed to Run() but play no part in the pass.
    const Pass pass{__func__, kSpatialNoiseStep, nullptr, destination, graphicsDenoised, graphicsOutput};
    return Library().spatialFilters.Run(__func__, instance, pass, null1, null2, destination, strength, graphicsInput,
                                        graphicsDenoised, graphicsOutput);
}

void IPR_GPUMem_Unlock(void* graphicsBuffer)
{
    // Enter() comes first, so that it also sees a call with null, which is otherwise ignored.
    if (Library().Enter(__func__, graphicsBuffer) || graphicsBuffer == nullptr)
        return;
    if (!Library().graphics.Release(static_cast<GraphicsBuffer*>(graphicsBuffer)))
        Library().ReportMisuse(__func__, "graphics buffer released twice");
}
