/*
 * Serves zeroed blocks from the process heap, to which each must return through Deallocate().
 */
#include "platform/heap.h"

#include <windows.h>

namespace ZRV::Platform
{

void* AllocateZeroed(size_t bytes) noexcept
{
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes);
}

void* ReallocateZeroed(void* block, size_t bytes) noexcept
{
    // Only the bytes added beyond the old size are zeroed; on failure the old block stays valid.
    return HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, bytes);
}

void Deallocate(void* block) noexcept
{
    if (block != nullptr)
        HeapFree(GetProcessHeap(), 0, block);
}

} // namespace ZRV::Platform
