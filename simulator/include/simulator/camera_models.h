// The settings of each kind of camera, and how to make a small one of them.
#pragma once

#include "simulator/camera_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <locale>
#include <sstream>

namespace Simulator
{

/// In the order of CameraType, 0 to 9; the last is the first version of the scanning camera, also CameraType 0.
enum class Model
{
    Scanning,
    Wardline,
    Demonstrator,
    KorvexUInfrared,
    KorvexUVisible,
    KorvexS,
    KorvexX,
    KorvexM,
    KorvexSVisible,
    KorvexU,
    ScanningFirst,
    Count
};

/// A camera of full size that fits the library's built-in defaults. It shows the pattern, and only when asked.
inline CameraSettings SettingsOf(Model model)
{
    struct Row
    {
        const char* name;
        uint32_t hardwareType;
        float field;
        double tilt;
        FrameLayout layout;
        int32_t sectorCount, firstSector;
        std::vector<Channel> channels;
    };
    using enum FrameLayout;
    const Lens tele{0.005018175, 1.320783524, 6642.52149, 0, 2};
    const auto wide = [](int32_t compensation) { return Lens{0.162359162, -0.3860575, 1479.65708, -90, compensation}; };
    const Lens wardline{-0.140848187, 0.195416845, 760.976373155564, 0.005 / kDegree, 1};
    const Channel visible{1620, 1220, 10, 'V', {0.070973982, -0.096002498, 3775.18498, 90, 1}, 4, 0, 4};
    const Channel dualInfrared{640, 512, 14, 'I', {0.162359, -0.386057, 1477, 90, 1}, 1, 6, 1};
    const Channel dualVisible{1600, 1200, 10, 'V', {0.070974, -0.096002, 3775, 90, 1}, 4, 7, 4};
    const std::array<Row, static_cast<size_t>(Model::Count)> rows{{
        {"Scanning", 2, 20.137F, 0, Columns, 1, 0, {{10296, 288, 14}}},
        {"Wardline", 6, 40.68F, 12, ShortFooter, 12, 1, {{640, 480, 14, 'I', wardline}}},
        {"Demonstrator", 3, 4.95F, -1.5, ShortFooter, 90, 1, {{640, 512, 14, 'I', tele}}},
        {"KorvexUInfrared", 7, 18, -6, ShortFooter, 16, 1, {{640, 512, 14, 'I', wide(1)}}},
        {"KorvexUVisible", 7, 18, -6, ShortFooter, 16, 1, {visible}},
        {"KorvexS", 4, 4.95F, -1.5, LongFooter, 90, 0, {{512, 640, 14, 'I', tele}}},
        {"KorvexX", 5, 4.95F, -1.5, LongFooter, 128, 0, {{720, 1280, 14, 'I', tele}}},
        {"KorvexM", 8, 18, 0, LongFooter, 16, 0, {{640, 512, 14, 'I', wide(2), 1, 6}}},
        {"KorvexSVisible", 4, 20, 0, Rows, 1, 0, {{1024, 768, 10, 'V', {}, 4, 0, 4}}},
        {"KorvexU", 9, 18, -6, DualFooter, 16, 0, {dualInfrared, dualVisible}},
        {"ScanningFirst", 1, 20.137F, 0, Columns, 1, 0, {{10296, 288, 12}}},
    }};

    const auto number = static_cast<uint32_t>(model);
    const Row& row = rows.at(number);
    CameraSettings settings;
    settings.hardwareType = row.hardwareType;
    settings.serialNumber = 1000 + number;
    settings.verticalField = row.field;
    settings.name = row.name;
    settings.address = "192.0.2." + std::to_string(10 + number);
    settings.identification = "SIM" + std::to_string(settings.serialNumber);
    settings.channels = row.channels;
    settings.layout = row.layout;
    settings.sectorCount = row.sectorCount;
    settings.firstSector = row.firstSector;
    settings.tilt = row.tilt;
    return settings;
}

/// The same camera with another size for every channel, level, and with lenses that suit. The library learns the
/// size of a whole image from the link; for sectors it needs CorrectionFile(), or it meets a change of geometry.
inline CameraSettings Resized(CameraSettings settings, int32_t width, int32_t height, int32_t sectorCount = 1)
{
    constexpr double kFill = 0.9;
    const double halfSector = std::min(180.0 / sectorCount, 45.0) * kDegree;
    const double focal = kFill * height / 2 * std::cos(halfSector) / std::tan(settings.verticalField * kDegree / 2);
    settings.sectorCount = sectorCount;
    settings.tilt = 0;
    for (Channel& channel : settings.channels)
    {
        const int32_t compensation = channel.lens.compensationType;
        channel.width = width;
        channel.height = height;
        channel.lens = {0, 0, focal, compensation == 1 ? 90.0 : -90.0, compensation};
        channel.lens.pixelRatio = kFill * width / 2 / (focal * std::tan(halfSector));
    }
    return settings;
}

/// The text of a correction file that describes a channel, for a panorama as large as its sectors side by side.
/// Append lines such as "correction;method;2;\n" as needed.
inline std::string CorrectionFile(const CameraSettings& settings, size_t channelNumber = 0)
{
    const Channel& channel = settings.channels.at(channelNumber);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(15);
    const auto section = [&](const char* name, std::initializer_list<std::pair<const char*, double>> entries) {
        for (const auto& [key, value] : entries)
            text << name << ';' << key << ';' << value << ";\n";
    };
    section("orientation", {{"tilt", settings.tilt}, {"field", settings.verticalField}});
    section("distortion", {{"r", channel.lens.r}, {"s", channel.lens.s}, {"t", channel.lens.t}});
    section("offset", {{"axis", channel.lens.axis}, {"x", channel.lens.x}, {"y", channel.lens.y}});
    section("image", {{"sector_width", channel.width}, {"sector_height", channel.height}});
    section("image", {{"width", channel.width * settings.sectorCount}, {"height", channel.height}});
    section("image", {{"sector_count", settings.sectorCount}, {"display_count", settings.sectorCount}});
    section("image", {{"first_sector", settings.firstSector}, {"sector_type", channel.imageType}});
    section("image", {{"compensationType", channel.lens.compensationType}});
    section("image", {{"sector_pixelRatio", channel.lens.pixelRatio}});
    return text.str();
}

} // namespace Simulator
