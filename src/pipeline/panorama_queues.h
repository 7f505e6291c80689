// The panorama buffers of a channel, which take turns between assembly and processing.
#pragma once

#include "camera/channel_image.h"
#include "foundation/heap_vector.h"
#include "pipeline/pixel_extent.h"
#include "platform/sync.h"

#include <optional>
#include <span>
#include <vector>

namespace ZRV::SDK
{

/// Values of config.csv's lost_sector_value, besides a byte to fill with. Below this, old pixels stay as they are.
inline constexpr int32_t kMarkLostSectors = -1;

/// Whoever holds the buffer, the transit thread until it is complete and the processing thread after, holds all of it.
struct PanoramaBuffer
{
    CHeapVector<uint16_t> pixels;
    ImageInfo info = MakeImageInfo(); ///< This, `staring` and `composed` are fixed when it completes.
    bool staring = false;
    bool composed = false; ///< A pass of the sector scan, whatever the mode when it is processed.
    uint64_t choice = 0;   ///< The sector scan's choice of ranges that the pass was scanned under.
    bool reversed = false; ///< Its sectors were placed turned by 180 degrees.

    /// Whoever writes pixels adds where, so that recycling has to restore only that. At first it has all of them.
    PixelExtent written;
};

/// The transit thread takes free buffers and hands them on; the processing thread takes those and gives them back.
class CPanoramaQueues
{
public:
    /// A buffer that memory cannot be had for is left out.
    CPanoramaQueues(size_t pixelCount, int32_t lostSectorValue);

    /// The buffer being assembled, which stays in the queue until it is complete. Null when both are busy.
    PanoramaBuffer* PeekFreeBuffer() const;
    PanoramaBuffer* PopFreeBuffer();

    /// Null ends the processing thread, once it has taken what came before.
    void PushReadyBuffer(PanoramaBuffer* buffer);
    PanoramaBuffer* WaitForReadyBuffer();

    /// Makes the pixels show as lost until a sector lands on them, and frees the buffer for the next turn. Those that
    /// nothing has written since the last time still show it, so only what the buffer says was written is restored.
    void RecycleBuffer(PanoramaBuffer& buffer);
    /// The same for a buffer that stays where it is, for a turn that starts over in it.
    void RestoreWritten(PanoramaBuffer& buffer) const;
    /// Fills or marks these pixels, as the setting says, as those of a lost sector.
    void ShowAsLost(std::span<uint16_t> pixels) const;

    /// What lost sectors are filled with, if anything.
    std::optional<uint16_t> GetFillWord() const;

private:
    using Queue = std::vector<PanoramaBuffer*>;

    const int32_t lostSectorValue;
    std::array<PanoramaBuffer, 2> buffers;

    /// Guards both queues. A staring camera hands a buffer on hundreds of times a second, and these, unlike an
    /// event, do not go through the kernel unless a thread has to wait.
    mutable Platform::Lock lock;
    Platform::Condition readyChanged;
    Queue freeQueue;
    Queue readyQueue;
};

} // namespace ZRV::SDK
