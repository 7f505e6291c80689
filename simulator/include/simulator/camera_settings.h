// What a simulated camera is and what it shows.
#pragma once

#include <chrono>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace Simulator
{

inline constexpr double kFullTurn = 360;
inline constexpr double kDegree = std::numbers::pi / 180;

/// The true lens of a channel, in the terms of an ICP. The camera reports it through its serial variables.
struct Lens
{
    double r = 0, s = 0, t = 1;
    double axis = 0; ///< Degrees.
    int32_t compensationType = 2;
    double x = 0, y = 0;
    double pixelRatio = 1;

    bool operator==(const Lens&) const = default;
};

struct Channel
{
    int32_t width = 0; ///< Of a sector, or of the whole image.
    int32_t height = 0;
    int32_t bits = 14;
    char imageType = 'I';
    Lens lens{};
    uint8_t mode = 1; ///< These three go into the record.
    uint8_t imageMode = 0;
    uint8_t variant = 1;

    bool operator==(const Channel&) const = default;
};

/// With a footer, a frame is the channels' sectors, the last channel first, and then the footer's line. That line is
/// longer than the others where the footer would not fit.
enum class FrameLayout
{
    Columns,     ///< A whole image, column by column and interleaved, the odd rows running 16 columns ahead.
    Rows,        ///< A whole image, row by row.
    ShortFooter, ///< 50 bytes.
    LongFooter,  ///< 448 bytes, with the status block.
    DualFooter   ///< 424 bytes, for up to two channels.
};

enum class Pace
{
    Manual,   ///< Frames come only when a test sends them.
    RealTime, ///< One turn in each `turnTime`, however busy the receiver is.
    Lockstep  ///< As fast as frames are signalled back, with `framesAhead` on their way.
};

/// A slope in every direction, which wraps at half the range. With `perSector` and `perTurn` 0 a frame costs nothing.
struct Pattern
{
    uint16_t base = 64;
    uint16_t perColumn = 5, perRow = 131, perSector = 1021, perChannel = 523, perTurn = 0;
    uint16_t strayBits = 0; ///< Set in every pixel, to show whether it gets masked.

    bool operator==(const Pattern&) const = default;
};

struct TimeStamp
{
    uint64_t seconds = 0;
    uint16_t milliseconds = 0;
};

struct CameraSettings
{
    // The record that discovery hands out. An absent text is a null pointer.
    uint32_t hardwareType = 0;
    uint32_t revision = 0;
    uint32_t serialNumber = 0;
    float verticalField = 0; ///< Degrees.
    uint8_t flag = 0;
    std::optional<std::string> name, address, identification;
    int32_t multicastMode = 0;
    uint32_t multicastRole = 1;
    std::optional<std::string> multicastGroup;
    int32_t multicastPort = 0;

    // The geometry.
    std::vector<Channel> channels; ///< One or two.
    FrameLayout layout = FrameLayout::LongFooter;
    int32_t sectorCount = 1;
    int32_t firstSector = 0; ///< The footer's index for sector 0.

    // The head, in degrees. Tilt grows towards the last row of the panorama.
    double tilt = 0; ///< At the start.
    double lowerStop = -50, upperStop = 50;
    double tiltStep = 1; ///< How far a running motor gets between two readings: it goes by polls, not by the clock.

    // The picture.
    bool showScene = false; ///< The landscape, through the lens, instead of the pattern.
    Pattern pattern;
    uint16_t unevenness = 0; ///< See RowOffset().

    // The stream.
    Pace pace = Pace::Manual;
    std::chrono::milliseconds turnTime{500};
    int32_t framesAhead = 1;
    int32_t callForm = 4;
    std::optional<TimeStamp> fixedTime; ///< Else the system's clock.
    int32_t correctionLength = 2;       ///< A correction that was commanded lasts so many frames or polls of ST 85.

    /// What the detector adds to every pixel of a row, whatever it looks at.
    uint16_t RowOffset(int32_t row) const { return static_cast<uint16_t>(row * 7 % 11 * unevenness); }

    /// The pixel that is sent for the pattern. Sectors and turns count from 0; a staring frame is sector 0.
    uint16_t PatternPixel(int32_t column, int32_t row, int32_t sector = 0, int64_t turn = 0, size_t channel = 0) const
    {
        const auto slope =
            static_cast<uint16_t>(column * pattern.perColumn + row * pattern.perRow + sector * pattern.perSector +
                                  channel * pattern.perChannel + static_cast<uint16_t>(turn * pattern.perTurn));
        const auto wrap = static_cast<uint16_t>((1 << (channels[channel].bits - 1)) - 1);
        return static_cast<uint16_t>((pattern.base + (slope & wrap) + RowOffset(row)) | pattern.strayBits);
    }

    /// The pixel that is sent while the shutter is closed.
    uint16_t ShutterPixel(int32_t row, size_t channel = 0) const
    {
        return static_cast<uint16_t>((1 << (channels[channel].bits - 2)) + RowOffset(row));
    }
};

} // namespace Simulator
