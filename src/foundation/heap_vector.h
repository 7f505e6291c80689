// A growable array of plain values on the process heap.
#pragma once

#include "foundation/exception.h"
#include "foundation/heap.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

namespace ZRV
{

/// New elements are zero. The heap hands out zeroed pages, so a large vector takes no resident memory until it is
/// written. One thread at a time.
template <class T>
class CHeapVector
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit CHeapVector(size_t granularity = 1) : granularity(std::max<size_t>(granularity, 1)) {}
    CHeapVector(CHeapVector&& other) noexcept { *this = std::move(other); }
    ~CHeapVector() { Release(); }

    CHeapVector& operator=(CHeapVector&& other) noexcept
    {
        std::swap(elements, other.elements);
        std::swap(count, other.count);
        std::swap(capacity, other.capacity);
        std::swap(granularity, other.granularity);
        return *this;
    }

    T* data() { return elements; }
    const T* data() const { return elements; }
    T* begin() { return elements; }
    T* end() { return elements + count; }
    const T* begin() const { return elements; }
    const T* end() const { return elements + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T& operator[](size_t index) { return elements[index]; }
    const T& operator[](size_t index) const { return elements[index]; }

    /// Throws exception_bad_alloc, and is then empty.
    void Resize(size_t newCount)
    {
        if (newCount > count)
            std::fill(elements + count, elements + std::min(newCount, capacity), T{});
        if (newCount > capacity)
            Reserve(newCount > kMaxCount ? newCount : capacity + (newCount - count));
        count = newCount;
    }

    void Release()
    {
        Platform::Deallocate(std::exchange(elements, nullptr));
        count = capacity = 0;
    }

private:
    static constexpr size_t kMaxCount = std::numeric_limits<size_t>::max() / sizeof(T) / 4;

    void Reserve(size_t wanted)
    {
        capacity = (wanted + granularity - 1) / granularity * granularity;
        if (wanted <= kMaxCount)
            elements = static_cast<T*>(HeapReallocZero(elements, capacity * sizeof(T)));
        if (wanted > kMaxCount || elements == nullptr)
        {
            Release();
            throw exception_bad_alloc();
        }
    }

    T* elements = nullptr;
    size_t count = 0;
    size_t capacity = 0;
    size_t granularity = 1;
};

} // namespace ZRV
