/*
 * Serves the heap functions from calloc and free, resizing by way of a new block so that the old
 * one survives a failure.
 */
#include "platform/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

namespace ZRV::Platform
{

void* AllocateZeroed(size_t bytes) noexcept
{
    // calloc may answer a request for 0 bytes with null, which callers would take for a shortage.
    return std::calloc(1, std::max<size_t>(bytes, 1));
}

void* ReallocateZeroed(void* block, size_t bytes) noexcept
{
    void* const resized = AllocateZeroed(bytes);
    if (resized == nullptr)
        return nullptr;
    std::memcpy(resized, block, std::min(malloc_usable_size(block), bytes));
    Deallocate(block);
    return resized;
}

void Deallocate(void* block) noexcept
{
    std::free(block);
}

} // namespace ZRV::Platform
