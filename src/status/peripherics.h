// The readings of a camera's compass, clinometer and position receiver.
#pragma once

#include "foundation/bytes.h"
#include "foundation/locks.h"

#include <quorvan/peripherals.h>

namespace ZRV::SDK
{

/// @return Radians; no number for an unknown range code.
double ClinometerTilt(int16_t rawTilt, uint16_t rawTemperature, uint16_t rangeCode);

/// The transit thread updates it, and any thread may read it.
class Peripherics_private final : public IPeripherics
{
public:
    /// Reads the thresholds from peripherics.csv.
    Peripherics_private();

    /// Takes the readings of a whole footer of the single kind, and flags those that moved past their thresholds.
    void Update(Bytes footer);

    /// The sector index word of the last update.
    uint32_t GetStatusWord() const { return readings.Get().statusWord; }

    uint32_t GetChangeFlags() override { return readings.Get().changeFlags; }
    uint16_t GetPeriod() override;
    void GetCompass(CompassRecord* record) override;
    void GetClinometer(ClinometerRecord* record) override;
    void GetGpsTime(GpsTimeRecord* record) override;

private:
    struct Readings
    {
        CompassRecord compass{};
        ClinometerRecord clinometer{};
        GpsTimeRecord gpsTime{};
        uint32_t changeFlags = 0;
        uint32_t statusWord = 0xFFFFFFFF;
    };

    uint32_t FindChanges(const Readings& previous, const Readings& current) const;

    uint16_t headingThreshold = 0;
    int16_t pitchThreshold = 0;
    int16_t rollThreshold = 0;
    int16_t tiltThreshold = 0;
    int32_t latitudeThreshold = 0;
    int32_t longitudeThreshold = 0;
    int32_t dateThreshold = 1;
    Guarded<Readings> readings;
};

} // namespace ZRV::SDK
