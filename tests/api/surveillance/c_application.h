// What an application written in C does with the data of EVT_ALARMS and EVT_PERIPHERALS.
#pragma once

#include <quorvan/quorvan_sdk.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct PeripheralReadings
    {
        uint32_t changeFlags;
        uint16_t period;
        CompassRecord compass;
        ClinometerRecord clinometer;
        GpsTimeRecord gpsTime;
    } PeripheralReadings;

    PeripheralReadings ReadPeripherals(IPeripherics* peripherics);

    /// Writes "category/designation status message value;" for each result.
    /// @return Whether the list's links and its count agree.
    int DescribeResults(const SurveillanceResultList* list, char* text, size_t size);

#ifdef __cplusplus
}
#endif
