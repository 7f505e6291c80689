// The process heap, which memory must come from when an outside library is to free it.
#pragma once

#include <cstddef>

namespace ZRV::Platform
{

/// @return Zero-filled memory, or null.
void* AllocateZeroed(size_t bytes) noexcept;

/// Resizes a block and zero-fills what is new. @return Null, with the block untouched, when memory is short.
void* ReallocateZeroed(void* block, size_t bytes) noexcept;

/// The block may be null.
void Deallocate(void* block) noexcept;

} // namespace ZRV::Platform
