#include "foundation/byte_buffer.h"

#include "foundation/heap.h"

namespace ZRV
{
namespace
{

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

CHeapStringW AfterUtf16Mark(const CByteBuffer& buffer)
{
    std::u16string text(buffer.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), buffer.data(), text.size() * sizeof(char16_t));
    return {text.c_str() + 1};
}

CHeapStringA AfterUtf8Mark(const CByteBuffer& buffer)
{
    const std::string_view text = UpToTerminator(AsText(buffer));
    return CHeapStringA(text.substr(text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0));
}

} // namespace

void CByteBuffer::Free()
{
    Platform::Deallocate(std::exchange(bytes, nullptr));
    capacity = used = 0;
}

void CByteBuffer::Alloc(uint64_t count)
{
    Free();
    if (count > 0)
        bytes = static_cast<uint8_t*>(Platform::AllocateZeroed(count));
    if (bytes != nullptr)
        capacity = used = count;
}

void CByteBuffer::Assign(const void* source, uint64_t newCapacity, uint64_t count)
{
    CByteBuffer copy;
    copy.Alloc(newCapacity);
    copy.used = source != nullptr ? std::min(count, copy.capacity) : 0;
    std::copy_n(static_cast<const uint8_t*>(source), copy.used, copy.bytes);
    MoveAssign(copy);
}

CByteBuffer& CByteBuffer::MoveAssign(CByteBuffer& other) noexcept
{
    Platform::Deallocate(std::exchange(bytes, std::exchange(other.bytes, nullptr)));
    capacity = std::exchange(other.capacity, 0);
    used = std::exchange(other.used, 0);
    return *this;
}

void CByteBuffer::Append(const void* source, uint64_t count)
{
    if (source == nullptr || count == 0)
        return;
    const auto first = reinterpret_cast<uintptr_t>(source);
    const auto storage = reinterpret_cast<uintptr_t>(bytes);
    const bool overlaps = first < storage + capacity && storage < first + count;
    if (overlaps && (first < storage || first + count > storage + capacity))
        return;

    if (used + count > capacity)
    {
        capacity = used + count;
        bytes = static_cast<uint8_t*>(HeapReallocZero(bytes, capacity));
        if (bytes == nullptr)
            return Free();
    }
    std::memmove(bytes + used, overlaps ? bytes + (first - storage) : source, count);
    used += count;
}

int32_t CByteBuffer::Find(const char* pattern, uint64_t from) const
{
    const size_t found = TextOrEmpty(pattern).empty() ? std::string_view::npos : AsText(*this).find(pattern, from);
    return found != std::string_view::npos ? static_cast<int32_t>(found) : -1;
}

CHeapStringW DecodeTextToWide(const CByteBuffer& buffer, CodePage codePage)
{
    if (buffer.size() == 0)
        return {};
    return AsText(buffer).starts_with(kUtf16Mark) ? AfterUtf16Mark(buffer) : AfterUtf8Mark(buffer).ToWide(codePage);
}

CHeapStringA DecodeTextToNarrow(const CByteBuffer& buffer)
{
    if (buffer.size() == 0)
        return {};
    return AsText(buffer).starts_with(kUtf16Mark) ? AfterUtf16Mark(buffer).ToNarrow() : AfterUtf8Mark(buffer);
}

} // namespace ZRV
