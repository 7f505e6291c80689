#include "status/hardware_variables.h"

#include "foundation/numeric.h"

#include <algorithm>

namespace ZRV::SDK
{
namespace
{

struct Encoding
{
    int32_t bits;
    bool isSigned;
    bool isFloat = false;
};

constexpr Encoding kU8{8, false};
constexpr Encoding kU16{16, false};
constexpr Encoding kU24{24, false};
constexpr Encoding kU32{32, false};
constexpr Encoding kS12{12, true};
constexpr Encoding kS15{15, true};
constexpr Encoding kS16{16, true};
constexpr Encoding kS32{32, true};
constexpr Encoding kF32{32, true, true};

struct Field
{
    const char* name;
    size_t offset;
    Encoding encoding;
};

constexpr std::array<Field, 67> kFields{{
    {"gps_internal_status", 0xB8, kU16},
    {"gps_internal_dilution", 0xBC, kU16},
    {"gps_EXT1_status", 0xC0, kU16},
    {"gps_EXT2_status", 0xC8, kU16},
    {"compass_config", 0x100, kU16},
    {"pitch_config", 0x102, kU16},
    {"gps_source", 0x58, kU16},
    {"gps_speed", 0x5A, kU16},
    {"gps_time_utc", 0x5C, kU32},
    {"gps_latitude", 0x60, kS32},
    {"gps_longitude", 0x64, kS32},
    {"gps_altitude_sea", 0x68, kS32},
    {"gps_altitude_geoid", 0x6C, kS32},
    {"gps_route", 0x70, kS32},
    {"gps_date", 0x74, kS32},
    {"timestamp", 0x78, kU32},
    {"magnetic_heading", 0x7C, kU16},
    {"magnetic_heading_u", 0x7E, kU8},
    {"pitch", 0x80, kU24},
    {"bearing", 0x83, kU24},
    {"offset", 0x86, kS16},
    {"NEBOR_alim_temp", 0x88, kS16},
    {"NEBOR_main_temp", 0xD2, kS12},
    {"NEBOR_alim_HR", 0x8A, kS16},
    {"Azimuth_temp", 0x8C, kS16},
    {"Azimuth_HR", 0x8E, kS16},
    {"Foot_temp", 0x94, kS16},
    {"NEBOR_24V_current", 0xD8, kS15},
    {"NEBOR_6V_current", 0xDC, kS15},
    {"NEBOR_5V_current", 0xDA, kS15},
    {"temp_max", 0xF8, kS16},
    {"temp_min", 0xFA, kS16},
    {"Foot_HR", 0x96, kS16},
    {"minutes_of_operation", 0xD4, kU32},
    {"nb_cooling_cycle", 0xF0, kU16},
    {"temp_threshold", 0xF2, kU16},
    {"minutes_in_cooled_state", 0xF4, kU32},
    {"number_of_rotation", 0x168, kU32},
    {"pc_of_rotation_MTTF", 0x16C, kU8},
    {"cooler_voltage", 0xDE, kU16},
    {"cooler_type", 0xE0, kU16},
    {"cooler_alim_type", 0xE2, kU16},
    {"cooler_current", 0xE4, kS15},
    {"cooler_max_current_pc", 0xE6, kU8},
    {"detector_temp", 0xE8, kU16},
    {"cooling_pc", 0xEA, kU8},
    {"PowerUp_Built_In_Test_Proxy", 0xEC, kU16},
    {"Continuous_Built_In_Test_Proxy", 0xEE, kU16},
    {"main_rotation_velocity", 0x108, kS32},
    {"main_rotation_active_current", 0x10C, kF32},
    {"main_rotation_reactive_current", 0x110, kF32},
    {"main_rotation_line_voltage", 0x114, kF32},
    {"main_rotation_status", 0x118, kS32},
    {"main_rotation_motor_failure", 0x11C, kS32},
    {"elevation_rotation_velocity", 0x128, kS32},
    {"elevation_rotation_active_current", 0x12C, kF32},
    {"elevation_rotation_reactive_current", 0x130, kF32},
    {"elevation_rotation_line_voltage", 0x134, kF32},
    {"elevation_rotation_status", 0x138, kS32},
    {"elevation_rotation_motor_failure", 0x13C, kS32},
    {"plate_rotation_velocity", 0x148, kS32},
    {"plate_rotation_active_current", 0x14C, kF32},
    {"plate_rotation_reactive_current", 0x150, kF32},
    {"plate_rotation_line_voltage", 0x154, kF32},
    {"plate_rotation_status", 0x158, kS32},
    {"plate_rotation_motor_failure", 0x15C, kS32},
    {"NEBOR_status", 0xD0, kU16},
}};

HardwareVariable Decode(const StatusBlock& block, const Field& field)
{
    HardwareVariable variable{field.name};
    const auto raw = ReadAt<uint32_t>(block, field.offset);
    if (field.encoding.isFloat)
    {
        variable.type = HardwareVariable::Type::Float;
        variable.floatValue = std::bit_cast<float>(raw);
    }
    else if (field.encoding.isSigned)
        variable.intValue = SignExtend(raw, field.encoding.bits);
    else
        variable.intValue = raw & ((int64_t{1} << field.encoding.bits) - 1);
    return variable;
}

} // namespace

HardwareVariables DecodeStatusBlock(const StatusBlock& block)
{
    HardwareVariables variables;
    for (const Field& field : kFields)
        variables.emplace(field.name, Decode(block, field));
    return variables;
}

bool IsDecodedVariable(std::string_view name)
{
    return std::ranges::find(kFields, name, &Field::name) != kFields.end();
}

} // namespace ZRV::SDK
