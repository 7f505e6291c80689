/*
 * Keeps a sparse copy of a footer, in which a byte is either set or empty, and lays the set bytes
 * over the footer of a frame. Named values find their offset and width in kFields, while
 * peripheral records are copied mostly as raw bytes. Both ways end in SetBytes, so the last write
 * wins where ranges overlap, as the GPS record and the gps_ fields do.
 */
#include "link/status_block.h"

#include <algorithm>
#include <bit>

namespace Simulator
{
namespace
{

// A named value in the footer. `healthy` is what FillAsHealthy writes, and it is 0 where the table
// gives none.
struct StatusField
{
    size_t offset;
    size_t size; ///< Or kFloat.
    std::string_view name;
    double healthy = 0;
};

// No field is 0 bytes long, so this size can mark the floats and tell them from 4-byte integers.
constexpr size_t kFloat = 0;
constexpr size_t kClinometer = 0x48, kCompass = 0x50, kGpsTime = 0x58, kGpsExtraWord = 0xBA;

// Offsets between the entries, such as 0x7F, belong to no name. They stay empty unless SetBytes or
// a record fills them.
constexpr auto kFields = std::to_array<StatusField>({
    {0x58, 2, "gps_source"},
    {0x5A, 2, "gps_speed"},
    {0x5C, 4, "gps_time_utc"},
    {0x60, 4, "gps_latitude"},
    {0x64, 4, "gps_longitude"},
    {0x68, 4, "gps_altitude_sea"},
    {0x6C, 4, "gps_altitude_geoid"},
    {0x70, 4, "gps_route"},
    {0x74, 4, "gps_date"},
    {0x78, 4, "timestamp"},
    {0x7C, 2, "magnetic_heading"},
    {0x7E, 1, "magnetic_heading_u"},
    {0x80, 3, "pitch"},
    {0x83, 3, "bearing"},
    {0x86, 2, "offset"},
    {0x88, 2, "NEBOR_alim_temp", 38},
    {0x8A, 2, "NEBOR_alim_HR", 21},
    {0x8C, 2, "Azimuth_temp", 31},
    {0x8E, 2, "Azimuth_HR", 24},
    {0x94, 2, "Foot_temp", 27},
    {0x96, 2, "Foot_HR", 30},
    {0xB8, 2, "gps_internal_status"},
    {0xBC, 2, "gps_internal_dilution"},
    {0xC0, 2, "gps_EXT1_status"},
    {0xC8, 2, "gps_EXT2_status"},
    {0xD0, 2, "NEBOR_status"},
    {0xD2, 2, "NEBOR_main_temp", 42},
    {0xD4, 4, "minutes_of_operation", 86400},
    {0xD8, 2, "NEBOR_24V_current", 1800},
    {0xDA, 2, "NEBOR_5V_current", 950},
    {0xDC, 2, "NEBOR_6V_current", 620},
    {0xDE, 2, "cooler_voltage", 12000},
    {0xE0, 2, "cooler_type", 1},
    {0xE2, 2, "cooler_alim_type", 1},
    {0xE4, 2, "cooler_current", 450},
    {0xE6, 1, "cooler_max_current_pc", 35},
    {0xE8, 2, "detector_temp", 80},
    {0xEA, 1, "cooling_pc", 100},
    {0xEC, 2, "PowerUp_Built_In_Test_Proxy"},
    {0xEE, 2, "Continuous_Built_In_Test_Proxy"},
    {0xF0, 2, "nb_cooling_cycle", 120},
    {0xF2, 2, "temp_threshold", 85},
    {0xF4, 4, "minutes_in_cooled_state", 85000},
    {0xF8, 2, "temp_max", 55},
    {0xFA, 2, "temp_min", -12},
    {0x100, 2, "compass_config"},
    {0x102, 2, "pitch_config"},
    {0x108, 4, "main_rotation_velocity", 120},
    {0x10C, kFloat, "main_rotation_active_current", 0.75},
    {0x110, kFloat, "main_rotation_reactive_current", 0.125},
    {0x114, kFloat, "main_rotation_line_voltage", 24},
    {0x118, 4, "main_rotation_status"},
    {0x11C, 4, "main_rotation_motor_failure"},
    {0x128, 4, "elevation_rotation_velocity"},
    {0x12C, kFloat, "elevation_rotation_active_current"},
    {0x130, kFloat, "elevation_rotation_reactive_current"},
    {0x134, kFloat, "elevation_rotation_line_voltage", 24},
    {0x138, 4, "elevation_rotation_status"},
    {0x13C, 4, "elevation_rotation_motor_failure"},
    {0x148, 4, "plate_rotation_velocity", 60},
    {0x14C, kFloat, "plate_rotation_active_current", 0.25},
    {0x150, kFloat, "plate_rotation_reactive_current"},
    {0x154, kFloat, "plate_rotation_line_voltage", 24},
    {0x158, 4, "plate_rotation_status"},
    {0x15C, 4, "plate_rotation_motor_failure"},
    {0x168, 4, "number_of_rotation", 10368000},
    {0x16C, 1, "pc_of_rotation_MTTF", 4},
});

// A view of the record as it lies in memory. It owns nothing, so the record must outlive it.
template <class Record>
std::span<const uint8_t> BytesOf(const Record& record)
{
    return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}

} // namespace

void StatusBlock::FillAsHealthy()
{
    // A healthy value of 0 is written too, so it replaces what the frame holds there, unlike an
    // empty byte.
    for (const StatusField& field : kFields)
        Set(field.name, field.healthy);
}

void StatusBlock::SetBytes(size_t offset, std::span<const uint8_t> values)
{
    // An offset past the end throws std::out_of_range, and the bytes before it are already stored
    // by then.
    for (const uint8_t value : values)
        bytes.at(offset++) = value;
}

// Keeps the first `size` bytes of the value in memory, which are the low ones on a little-endian
// machine. `size` must not exceed 8.
void StatusBlock::Put(size_t offset, size_t size, uint64_t value)
{
    SetBytes(offset, BytesOf(value).first(size));
}

bool StatusBlock::Set(std::string_view name, double value)
{
    const auto* const field = std::ranges::find(kFields, name, &StatusField::name);
    // An unknown name changes nothing, and the caller learns of it by the result alone.
    if (field == kFields.end())
        return false;
    if (field->size == kFloat)
        Put(field->offset, sizeof(float), std::bit_cast<uint32_t>(static_cast<float>(value)));
    else
        Put(field->offset, field->size, static_cast<int64_t>(value));
    return true;
}

void StatusBlock::Set(const CompassRecord& compass)
{
    SetBytes(kCompass, BytesOf(compass));
}

void StatusBlock::Set(const ClinometerRecord& clinometer)
{
    // The first two fields share a word.
    Put(kClinometer, 2, (clinometer.rawTilt & 0xFFF) | (clinometer.tiltHighBits & 0xF) << 12);
    // A tilt of 0xABC with high bits 0x3 makes the word 0x3ABC. The rest of the record follows
    // right behind that word, from the temperature on.
    SetBytes(kClinometer + 2, BytesOf(clinometer).subspan(offsetof(ClinometerRecord, rawTemperature)));
}

void StatusBlock::Set(const GpsTimeRecord& gpsTime)
{
    // Only the part before the pitch lies in the footer as it does in the record. The later
    // members have places of their own and are set one by one.
    SetBytes(kGpsTime, BytesOf(gpsTime).first(offsetof(GpsTimeRecord, pitch24)));
    Set("pitch", static_cast<double>(gpsTime.pitch24));
    Set("bearing", static_cast<double>(gpsTime.bearing24));
    Set("offset", static_cast<double>(gpsTime.offset));
    Set("gps_internal_status", gpsTime.internalStatus);
    // This word has no entry in kFields, so it cannot be set by name.
    Put(kGpsExtraWord, 2, gpsTime.extraWord);
}

void StatusBlock::WriteInto(Frame& frame) const
{
    const std::span footer = std::span(frame.bytes).subspan(frame.footerOffset);
    // An empty byte leaves the frame's own in place. A footer shorter than the block takes just
    // the beginning of it.
    for (size_t offset = 0; offset < std::min(footer.size(), bytes.size()); ++offset)
        footer[offset] = bytes[offset].value_or(footer[offset]);
}

} // namespace Simulator
