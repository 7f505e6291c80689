// A growable array of bytes on the process heap, and reading it as text.
#pragma once

#include "foundation/bytes.h"
#include "foundation/heap_string.h"

namespace ZRV
{

/// Grows to the exact size needed. Never throws: a failed allocation leaves it empty. One thread at a time.
class CByteBuffer
{
public:
    CByteBuffer() = default;
    CByteBuffer(CByteBuffer&& other) noexcept { MoveAssign(other); }
    CByteBuffer& operator=(CByteBuffer&& other) noexcept { return MoveAssign(other); }
    ~CByteBuffer() { Free(); }

    uint8_t* data() { return bytes; }
    const uint8_t* data() const { return bytes; }
    uint8_t* begin() { return bytes; }
    uint8_t* end() { return bytes + used; }
    const uint8_t* begin() const { return bytes; }
    const uint8_t* end() const { return bytes + used; }
    uint64_t size() const { return used; }
    uint64_t GetCapacity() const { return capacity; }

    void Free();

    /// Makes it `count` zero bytes.
    void Alloc(uint64_t count);

    /// Makes it a copy of `count` bytes, in room for `newCapacity`.
    void Assign(const void* source, uint64_t newCapacity, uint64_t count);
    CByteBuffer& MoveAssign(CByteBuffer& other) noexcept;

    /// The source may lie in the buffer's own storage; one that lies only partly there is ignored.
    void Append(const void* source, uint64_t count);

    /// @return Where the pattern first occurs at or after `from`, or -1.
    int32_t Find(const char* pattern, uint64_t from) const;

private:
    uint8_t* bytes = nullptr;
    uint64_t capacity = 0;
    uint64_t used = 0;
};

/// These two take UTF-16 after its byte order mark, and narrow text with or without the mark of UTF-8, up to the
/// first zero. An empty buffer gives null.
CHeapStringW DecodeTextToWide(const CByteBuffer& buffer, CodePage codePage);
CHeapStringA DecodeTextToNarrow(const CByteBuffer& buffer);

} // namespace ZRV
