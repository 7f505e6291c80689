/// @file
/// Asking the camera for its alarms and its hardware status. Every function here sends commands.
///
/// The camera numbers its alarms 0 to 25 and gathers them in the groups 26, 27, 28, 29, 30, 31, 34 and 35; the
/// records list the groups in that order. An alarm that cannot be read counts as not active.
#ifndef QUORVAN_ALARMS_H
#define QUORVAN_ALARMS_H

#include "base.h"

typedef struct AlarmStatusRecord
{
    uint32_t groups[8]; ///< 1 when active.
    int32_t detail;     ///< An active alarm, or -1.
} AlarmStatusRecord;

typedef struct AlarmsRecord
{
    uint16_t groups;    ///< One bit for each active group.
    uint8_t details[6]; ///< For an active group, one of its active alarms or 255; otherwise 0.
} AlarmsRecord;

/// The camera's ST variables, by number. The comment on each gives the bit of `requestMask` that reads it.
typedef struct HardwareStatusRecord
{
    int32_t st0;      ///< 0
    int32_t st5;      ///< 3
    int32_t st6;      ///< 4
    int32_t st9;      ///< 2
    int32_t st8;      ///< 1
    int32_t st11;     ///< 3
    int32_t st12;     ///< 4
    int32_t st13;     ///< 1
    int32_t st14;     ///< 1
    int32_t unused;   ///< 5: set to -1 for the scanning cameras.
    int32_t st16;     ///< 4
    int32_t st17;     ///< 2
    int32_t st18;     ///< 0
    int32_t st21;     ///< 3
    int32_t st22;     ///< 4
    int32_t st23;     ///< 5: scanning cameras only.
    int32_t st25;     ///< 3
    int32_t st26;     ///< 4
    int32_t st27;     ///< 2
    int32_t st28;     ///< 1
    int32_t st30;     ///< 3
    int32_t st36;     ///< 0
    int32_t st35;     ///< 0
    int32_t st34;     ///< 0
    int32_t st33;     ///< 0
    int32_t st38;     ///< 1
    int32_t st37;     ///< 2
    int32_t st39;     ///< 4
    int32_t st50or49; ///< 5: ST 50 of the scanning cameras, ST 49 of the Korvex S, X, M and U.
    int32_t st52;     ///< 6: what the tilt motor does.
    int32_t st53;     ///< 6: the tilt in motor steps.
    uint32_t requestMask;
} HardwareStatusRecord;

typedef struct HardwareStatusValue
{
    uint32_t id; ///< ST variable 4, 10, 20, 24, 29, 40, 41, 49 or 51.
    int32_t value;
} HardwareStatusValue;

QC_ASSERT_SIZE(AlarmStatusRecord, 36);
QC_ASSERT_SIZE(AlarmsRecord, 8);
QC_ASSERT_SIZE(HardwareStatusRecord, 128);
QC_ASSERT_OFFSET(HardwareStatusRecord, unused, 0x24);
QC_ASSERT_OFFSET(HardwareStatusRecord, st50or49, 0x70);
QC_ASSERT_SIZE(HardwareStatusValue, 8);

/// Finds the most urgent active group and its first active alarm.
/// @return QC_OK when one was found, else the serial result of the last read.
QC_API int32_t QCX_getAlarmStatus(QC_Handle device, AlarmStatusRecord* record);
QC_API int32_t QC_getAlarmStatus(AlarmStatusRecord* record);

/// Finds the active alarm with the lowest number, and marks no group. @return As QCX_getAlarmStatus().
QC_API int32_t QCX_getMicroAlarmStatus(QC_Handle device, AlarmStatusRecord* record);
QC_API int32_t QC_getMicroAlarmStatus(AlarmStatusRecord* record);

/// Reads every group. @return The serial result of reading group 29, the last.
QC_API int32_t QCX_getAlarms(QC_Handle device, AlarmsRecord* record);
QC_API int32_t QC_getAlarms(AlarmsRecord* record);

/// Resets every group. @return The serial result of the last reset.
QC_API int32_t QCX_resetAlarmStatus(QC_Handle device);
QC_API int32_t QC_resetAlarmStatus(void);

/// Reads the values that `requestMask` selects and leaves the others. @return QC_OK or the first failure.
QC_API int32_t QCX_getHardwareStatus(QC_Handle device, HardwareStatusRecord* record);
QC_API int32_t QC_getHardwareStatus(HardwareStatusRecord* record);

/// Sets one ST variable. @return A serial result; QC_ERR_ARGUMENT for another variable or more than seven digits.
QC_API int32_t QCX_setHardwareStatus(QC_Handle device, const HardwareStatusValue* value);
QC_API int32_t QC_setHardwareStatus(const HardwareStatusValue* value);

#endif
