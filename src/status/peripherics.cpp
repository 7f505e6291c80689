#include "status/peripherics.h"

#include "camera/footer.h"
#include "foundation/config.h"
#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

constexpr size_t kClinometerOffset = 0x48;
constexpr size_t kCompassOffset = 0x50;
constexpr size_t kGpsOffset = 0x58;
constexpr size_t kPitch24Offset = 0x80;
constexpr size_t kBearing24Offset = 0x83;
constexpr size_t kOffsetOffset = 0x86;
constexpr size_t kGpsStatusOffset = 0xB8;

constexpr int32_t kInitialLatitude = 10;
constexpr uint16_t kPeriod = 100;

ClinometerRecord ReadClinometer(Bytes footer)
{
    constexpr int32_t kTiltBits = 12;
    const auto words = ReadAt<std::array<uint16_t, 4>>(footer, kClinometerOffset);
    return {static_cast<int16_t>(SignExtend(words[0], kTiltBits)),
            static_cast<int16_t>(SignExtend(words[0] >> kTiltBits, 16 - kTiltBits)), words[1], words[2], words[3]};
}

GpsTimeRecord ReadGpsTime(Bytes footer)
{
    // Up to its first wide field the record is laid out like the footer.
    auto record = ReadAt<GpsTimeRecord>(footer, kGpsOffset);
    record.pitch24 = Read24BitsAt(footer, kPitch24Offset);
    record.bearing24 = Read24BitsAt(footer, kBearing24Offset);
    record.offset = ReadAt<int16_t>(footer, kOffsetOffset);
    record.internalStatus = ReadAt<uint16_t>(footer, kGpsStatusOffset);
    record.extraWord = ReadAt<uint16_t>(footer, kGpsStatusOffset + sizeof(uint16_t));
    return record;
}

double GetTilt(const ClinometerRecord& record)
{
    return ClinometerTilt(record.rawTilt, record.rawTemperature, record.rangeCode);
}

int64_t Distance(int64_t left, int64_t right)
{
    return std::abs(left - right);
}

/// Positions count in millionths, and their difference wraps at 32 bits.
int64_t WholeUnitsBetween(int32_t left, int32_t right)
{
    return Distance(static_cast<int32_t>(int64_t{left} - right), 0) / 1000000;
}

template <class Record>
void CopyOut(Record* destination, const Record& source)
{
    if (destination != nullptr)
        *destination = source;
}

} // namespace

double ClinometerTilt(int16_t rawTilt, uint16_t rawTemperature, uint16_t rangeCode)
{
    constexpr std::array kCountsPerG{6554.0, 3277.0};
    if (rangeCode >= kCountsPerG.size())
        return std::numeric_limits<double>::quiet_NaN();
    const double celsius = (rawTemperature - 197) / -1.083;
    const double sensitivity = 1 + ((0.0032 - (5e-7 * celsius + 5e-5) * celsius) * celsius - 0.031) / 100;
    return std::asin(rawTilt / (sensitivity * kCountsPerG[rangeCode]));
}

Peripherics_private::Peripherics_private()
{
    readings.Update([](Readings& initial) { initial.gpsTime.latitude = kInitialLatitude; });

    const auto config = CConfig::Open("\\peripherics.csv");
    const auto read = [&]<class Threshold>(const char* sectionName, const char* key, double scale,
                                           Threshold& threshold) {
        const CSection* const section = config ? config->GetSection(sectionName) : nullptr;
        // A reading that has not moved has not moved by more than any threshold, and an unsigned heading would
        // take a negative one for a huge one: below 0 is 0.
        if (double value = 0; section != nullptr && section->GetDouble(key, &value))
            threshold = static_cast<Threshold>(Truncate(std::max(value, 0.0) * scale));
    };
    constexpr double kTenths = 10;
    read("Compass", "heading", kTenths, headingThreshold);
    read("Compass", "pitch", kTenths, pitchThreshold);
    read("Compass", "roll", kTenths, rollThreshold);
    read("Clinometer", "tilt", 1, tiltThreshold);
    read("GPS", "latitude", 1, latitudeThreshold);
    read("GPS", "longitude", 1, longitudeThreshold);
    read("Time", "date", 1, dateThreshold);
}

void Peripherics_private::Update(Bytes footer)
{
    Readings current{ReadAt<CompassRecord>(footer, kCompassOffset), ReadClinometer(footer), ReadGpsTime(footer)};
    current.statusWord = ReadAt<uint16_t>(footer, kSectorIndexOffset);
    current.changeFlags = FindChanges(readings.Get(), current);
    readings.Set(current);
}

uint32_t Peripherics_private::FindChanges(const Readings& previous, const Readings& current) const
{
    uint32_t flags = 0;
    if (Distance(current.compass.heading, previous.compass.heading) > headingThreshold ||
        Distance(current.compass.pitch, previous.compass.pitch) > pitchThreshold ||
        Distance(current.compass.roll, previous.compass.roll) > rollThreshold)
        flags |= QC_CHANGED_COMPASS;
    if (std::abs(GetTilt(current.clinometer) - GetTilt(previous.clinometer)) > tiltThreshold)
        flags |= QC_CHANGED_CLINOMETER;
    if (WholeUnitsBetween(current.gpsTime.latitude, previous.gpsTime.latitude) > latitudeThreshold ||
        WholeUnitsBetween(current.gpsTime.longitude, previous.gpsTime.longitude) > longitudeThreshold)
        flags |= QC_CHANGED_POSITION;
    if (Distance(current.gpsTime.timeUtc, previous.gpsTime.timeUtc) > dateThreshold)
        flags |= QC_CHANGED_TIME;
    return flags;
}

uint16_t Peripherics_private::GetPeriod()
{
    return kPeriod;
}

void Peripherics_private::GetCompass(CompassRecord* record)
{
    CopyOut(record, readings.Get().compass);
}

void Peripherics_private::GetClinometer(ClinometerRecord* record)
{
    CopyOut(record, readings.Get().clinometer);
}

void Peripherics_private::GetGpsTime(GpsTimeRecord* record)
{
    CopyOut(record, readings.Get().gpsTime);
}

} // namespace ZRV::SDK
