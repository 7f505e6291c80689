// Little-endian fields in raw bytes, at any alignment. The caller has checked that a field lies inside the bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace ZRV
{

static_assert(std::endian::native == std::endian::little);

using Bytes = std::span<const uint8_t>;

template <class T>
T ReadAt(Bytes bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.subspan(offset, sizeof(T)).data(), sizeof(T));
    return value;
}

inline uint32_t Read24BitsAt(Bytes bytes, size_t offset)
{
    return ReadAt<uint16_t>(bytes, offset) | uint32_t{bytes[offset + 2]} << 16;
}

template <class T>
void WriteAt(std::span<uint8_t> bytes, size_t offset, const T& value)
{
    std::memcpy(bytes.subspan(offset, sizeof(T)).data(), &value, sizeof(T));
}

/// The bytes of a contiguous range of plain values.
template <class Range>
Bytes AsBytes(const Range& values)
{
    return {reinterpret_cast<const uint8_t*>(std::data(values)), std::size(values) * sizeof(*std::data(values))};
}

inline std::string_view AsText(Bytes bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The text before the first zero character; all of it when there is none.
template <class Char>
std::basic_string_view<Char> UpToTerminator(std::basic_string_view<Char> text)
{
    return text.substr(0, text.find(Char{}));
}

} // namespace ZRV
