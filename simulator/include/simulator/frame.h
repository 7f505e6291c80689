// One frame as the camera link hands it over.
#pragma once

#include "simulator/camera_settings.h"

#include <cstring>
#include <stdexcept>

namespace Simulator
{

struct Frame
{
    // What reaches the frame callback. The call form decides how much of it.
    std::vector<uint8_t> bytes;
    int32_t callForm = 4;
    TimeStamp time;
    int32_t width = 0;
    int32_t height = 0; ///< Counts the footer's line.

    bool lost = false;       ///< It is not delivered.
    size_t footerOffset = 0; ///< In bytes.
    int32_t sector = 0;      ///< From 0.
    int64_t turn = 0;        ///< From 0. The footer's image number is one more.

    template <class T>
    T GetFooter(size_t offset) const
    {
        T value{};
        std::memcpy(&value, &bytes[Locate(offset, sizeof value)], sizeof value);
        return value;
    }

    /// Name the type: `frame.SetFooter<uint16_t>(0x12, 0)`.
    template <class T>
    void SetFooter(size_t offset, std::type_identity_t<T> value)
    {
        std::memcpy(&bytes[Locate(offset, sizeof value)], &value, sizeof value);
    }

private:
    size_t Locate(size_t offset, size_t size) const
    {
        if (footerOffset + offset + size > bytes.size())
            throw std::out_of_range("The field lies outside the frame");
        return footerOffset + offset;
    }
};

enum class FrameFault
{
    Lost,
    Short,            ///< Cut to half its size.
    IncompleteFooter, ///< The footer gives its length as one word.
    WrongImageType,   ///< 'X', for every channel.
    CorruptFooter     ///< Noise, which depends only on the sector and the turn.
};

} // namespace Simulator
