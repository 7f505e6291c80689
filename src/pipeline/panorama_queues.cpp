/*
 * Passes two buffers round between a free and a ready queue of pointers, with one lock for both. A
 * buffer stays at the front of the free queue while it is assembled, is then popped and pushed as
 * ready, and after processing RecycleBuffer() restores what was written and frees it.
 */
#include "pipeline/panorama_queues.h"

#include "foundation/parallel.h"

#include <mutex>

namespace ZRV::SDK
{
namespace
{

/// Bits that no pixel of a sector has.
constexpr uint16_t kLostMarker = 0xC000;

PanoramaBuffer* PopFront(std::vector<PanoramaBuffer*>& queue)
{
    PanoramaBuffer* const front = queue.front();
    queue.erase(queue.begin());
    return front;
}

} // namespace

CPanoramaQueues::CPanoramaQueues(size_t pixelCount, int32_t lostSectorValue) : lostSectorValue(lostSectorValue)
{
    freeQueue.reserve(buffers.size());
    // The extra place is for the null that ends the processing thread.
    readyQueue.reserve(buffers.size() + 1);
    for (PanoramaBuffer& buffer : buffers)
    {
        try
        {
            buffer.pixels.Resize(pixelCount);
            buffer.written = PixelExtent::Whole(pixelCount);
            RecycleBuffer(buffer);
        }
        catch (const exception_bad_alloc&)
        {
            // With fewer buffers more turns are dropped, and the application is told so.
        }
    }
}

PanoramaBuffer* CPanoramaQueues::PeekFreeBuffer() const
{
    const std::scoped_lock guard(lock);
    return freeQueue.empty() ? nullptr : freeQueue.front();
}

PanoramaBuffer* CPanoramaQueues::PopFreeBuffer()
{
    const std::scoped_lock guard(lock);
    return freeQueue.empty() ? nullptr : PopFront(freeQueue);
}

void CPanoramaQueues::PushReadyBuffer(PanoramaBuffer* buffer)
{
    const std::scoped_lock guard(lock);
    readyQueue.push_back(buffer);
    readyChanged.WakeAll();
}

PanoramaBuffer* CPanoramaQueues::WaitForReadyBuffer()
{
    std::unique_lock guard(lock);
    while (readyQueue.empty())
        readyChanged.Wait(guard);
    return PopFront(readyQueue);
}

void CPanoramaQueues::RecycleBuffer(PanoramaBuffer& buffer)
{
    // Done before the lock is taken: the buffer is in neither queue, and filling it under the lock
    // would hold up the other thread.
    RestoreWritten(buffer);
    const std::scoped_lock guard(lock);
    freeQueue.push_back(&buffer);
}

void CPanoramaQueues::RestoreWritten(PanoramaBuffer& buffer) const
{
    // The exchange empties the extent, so restoring twice in a row does the work once.
    const PixelExtent written = std::exchange(buffer.written, {}).Within(buffer.pixels.size());
    const auto restored = std::span(buffer.pixels).subspan(written.first, written.last - written.first);
    ParallelForPixels(restored.size(),
                      [&](size_t first, size_t last) { ShowAsLost(restored.subspan(first, last - first)); });
}

void CPanoramaQueues::ShowAsLost(std::span<uint16_t> pixels) const
{
    // Marking sets the top two bits and keeps the others, so 0x1234 becomes 0xD234.
    if (const std::optional<uint16_t> fill = GetFillWord())
        std::ranges::fill(pixels, *fill);
    else if (lostSectorValue == kMarkLostSectors)
        for (uint16_t& pixel : pixels)
            pixel |= kLostMarker;
}

std::optional<uint16_t> CPanoramaQueues::GetFillWord() const
{
    if (lostSectorValue < 0)
        return std::nullopt;
    // The low byte goes into both halves of the word: 0x7F gives 0x7F7F, and 300, which is 0x12C,
    // gives 0x2C2C.
    return static_cast<uint16_t>((lostSectorValue & 0xFF) * 0x101);
}

} // namespace ZRV::SDK
