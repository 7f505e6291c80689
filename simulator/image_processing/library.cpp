/*
 * Hands out graphics buffers, takes them back and counts what is live. Buffers are never destroyed
 * while the library exists, so the live flag of a released handle can still be read; Release()
 * frees only the pixels.
 */
#include "image_processing/library.h"

namespace Simulator
{

GraphicsBuffer* GraphicsMemory::Allocate()
{
    // A released handle rests for a while, so that a late use of it is still noticed.
    constexpr size_t kResting = 256;

    const std::scoped_lock lock(mutex);
    // With up to 256 at rest a new buffer is made and taken at once; with 257 the one released
    // longest ago is reused.
    if (released.size() <= kResting)
        released.push_front(&buffers.emplace_back());
    GraphicsBuffer* const buffer = released.front();
    released.pop_front();
    buffer->live = true;
    return buffer;
}

bool GraphicsMemory::Release(GraphicsBuffer* buffer)
{
    const std::scoped_lock lock(mutex);
    if (!buffer->live.exchange(false))
        return false;
    buffer->pixels = std::vector<uint16_t>();
    released.push_back(buffer);
    return true;
}

size_t GraphicsMemory::LiveCount()
{
    const std::scoped_lock lock(mutex);
    return buffers.size() - released.size();
}

size_t ImageProcessingLibrary::LiveInstances()
{
    return denoisers.Size() + flatSectors.Size() + deadPixels.Size() + spatialFilters.Size();
}

extern "C" ImageProcessingStandIn* SIM_ImageProcessing()
{
    return &Library();
}

} // namespace Simulator
