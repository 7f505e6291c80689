// The state of the stand-in for ImageProcessing.dll.
#pragma once

#include "common/instances.h"
#include "common/pixels.h"
#include "imaging/image_processing_imports.h"
#include "simulator/processing.h"

#include <deque>

namespace Simulator
{

struct Filter
{
    size_t pixelCount = 0; ///< 0 until it is initialised with a size.
    // The size is filled in from the start, so settings read before any were stored form a whole
    // record.
    DenoiseSettings settings{sizeof(DenoiseSettings), 0, 4.0F, {}, {}, {}};
};

class GraphicsMemory
{
public:
    GraphicsBuffer* Allocate();
    /// @return False when the buffer is not live.
    bool Release(GraphicsBuffer* buffer);
    size_t LiveCount();

private:
    std::mutex mutex;
    // Owns every buffer. Growing a deque at its end does not move its elements, so the handles
    // given out stay valid; a vector would break them.
    std::deque<GraphicsBuffer> buffers;
    // Points into `buffers`, the longest released first. Whatever is not in here counts as live.
    std::deque<GraphicsBuffer*> released;
};

class ImageProcessingLibrary final : public Journalled<ImageProcessingStandIn>
{
public:
    size_t LiveInstances() override;
    size_t LiveGraphicsBuffers() override { return graphics.LiveCount(); }
    std::chrono::nanoseconds ConversionTime() override { return std::chrono::nanoseconds(conversionNanoseconds); }

    Instances<Filter> denoisers{*this};
    Instances<Filter> flatSectors{*this};
    Instances<Filter> deadPixels{*this};
    Instances<Filter> spatialFilters{*this};
    GraphicsMemory graphics;
    // Atomic because conversions may run on several threads, each adding its own time; the sum can
    // therefore exceed the time that passed.
    std::atomic<int64_t> conversionNanoseconds = 0;
};

inline ImageProcessingLibrary& Library()
{
    return Immortal<ImageProcessingLibrary>();
}

} // namespace Simulator
