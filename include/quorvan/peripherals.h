/// @file
/// The compass, clinometer and position receiver of the Korvex S and X. All values are in the camera's own units.
/// The thresholds that raise EVT_PERIPHERALS are in peripherics.csv, which docs/reference.md describes.
#ifndef QUORVAN_PERIPHERALS_H
#define QUORVAN_PERIPHERALS_H

#include "base.h"

/// Bits of IPeripherics::GetChangeFlags().
enum
{
    QC_CHANGED_COMPASS = 1,
    QC_CHANGED_POSITION = 2,
    QC_CHANGED_CLINOMETER = 4,
    QC_CHANGED_TIME = 8
};

typedef struct CompassRecord
{
    uint16_t heading; ///< Tenths of a degree, like pitch and roll.
    int16_t pitch;
    int16_t roll;
    uint16_t extra;
} CompassRecord;

typedef struct ClinometerRecord
{
    int16_t rawTilt;
    int16_t tiltHighBits;
    uint16_t rawTemperature;
    uint16_t rangeCode;
    uint16_t extra;
} ClinometerRecord;

#pragma pack(push, 4)
typedef struct GpsTimeRecord
{
    uint16_t source;
    uint16_t speed;
    uint32_t timeUtc;
    int32_t latitude;
    int32_t longitude;
    int32_t altitudeSea;
    int32_t altitudeGeoid;
    int32_t route;
    int32_t date;
    uint32_t timestamp;
    uint16_t magneticHeading;
    uint8_t magneticHeadingU;
    uint8_t extraByte;
    uint64_t pitch24;
    uint64_t bearing24;
    int64_t offset;
    uint16_t internalStatus;
    uint16_t extraWord;
} GpsTimeRecord;
#pragma pack(pop)

QC_ASSERT_SIZE(CompassRecord, 8);
QC_ASSERT_SIZE(ClinometerRecord, 10);
QC_ASSERT_SIZE(GpsTimeRecord, 68);
QC_ASSERT_OFFSET(GpsTimeRecord, magneticHeading, 0x24);
QC_ASSERT_OFFSET(GpsTimeRecord, pitch24, 0x28);
QC_ASSERT_OFFSET(GpsTimeRecord, internalStatus, 0x40);

#ifdef __cplusplus

/// The data of EVT_PERIPHERALS. It belongs to the instance, lives as long, and may be read from any thread.
struct IPeripherics
{
    /// @return The QC_CHANGED_ bits of the readings that passed their thresholds in the last update.
    virtual uint32_t GetChangeFlags() = 0;
    /// @return Always 100.
    virtual uint16_t GetPeriod() = 0;
    virtual void GetCompass(CompassRecord* record) = 0;
    virtual void GetClinometer(ClinometerRecord* record) = 0;
    virtual void GetGpsTime(GpsTimeRecord* record) = 0;

protected:
    ~IPeripherics() = default;
};

#else

/// The same object as C sees it: `peripherics->methods->GetCompass(peripherics, &compass)`.
typedef struct IPeripherics IPeripherics;

typedef struct IPeriphericsMethods
{
    uint32_t (*GetChangeFlags)(IPeripherics* self);
    uint16_t (*GetPeriod)(IPeripherics* self);
    void (*GetCompass)(IPeripherics* self, CompassRecord* record);
    void (*GetClinometer)(IPeripherics* self, ClinometerRecord* record);
    void (*GetGpsTime)(IPeripherics* self, GpsTimeRecord* record);
} IPeriphericsMethods;

struct IPeripherics
{
    const IPeriphericsMethods* methods;
};

#endif

QC_ASSERT_SIZE(IPeripherics, 8);

#endif
