// Growing a block of the process heap.
#pragma once

#include "platform/heap.h"

namespace ZRV
{

/// Resizes a block, which may be null, and zero-fills what is new. @return Null, with the block freed, on failure.
inline void* HeapReallocZero(void* block, size_t bytes) noexcept
{
    if (block == nullptr)
        return Platform::AllocateZeroed(bytes);
    void* const resized = Platform::ReallocateZeroed(block, bytes);
    if (resized == nullptr)
        Platform::Deallocate(block);
    return resized;
}

} // namespace ZRV
