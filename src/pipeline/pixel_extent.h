// Where in a buffer of pixels something has been written.
#pragma once

#include <algorithm>
#include <cstddef>

namespace ZRV::SDK
{

/// The pixels from `first` up to `last`, outside which nothing has been written. It may hold more than was.
struct PixelExtent
{
    static constexpr PixelExtent Whole(size_t count) { return {0, count}; }

    /// `rows` runs of `length` pixels, `stride` apart, from `first` on.
    static constexpr PixelExtent OfRows(size_t first, size_t rows, size_t length, size_t stride)
    {
        return rows == 0 || length == 0 ? PixelExtent{} : PixelExtent{first, first + (rows - 1) * stride + length};
    }

    constexpr bool IsEmpty() const { return first >= last; }

    /// The smallest extent that holds both.
    constexpr PixelExtent Join(PixelExtent other) const
    {
        if (other.IsEmpty())
            return *this;
        if (IsEmpty())
            return other;
        return {std::min(first, other.first), std::max(last, other.last)};
    }

    /// What of it lies in a buffer of `count` pixels.
    constexpr PixelExtent Within(size_t count) const { return {std::min(first, count), std::min(last, count)}; }

    constexpr bool operator==(const PixelExtent&) const = default;

    size_t first = 0;
    size_t last = 0;
};

} // namespace ZRV::SDK
