/*
 * Reads the library's data as C sees it: function tables that take the object as their first
 * argument, and a ring of nodes closed by a sentinel.
 */
#include "c_application.h"

#include <stdio.h>
#include <string.h>

PeripheralReadings ReadPeripherals(IPeripherics* peripherics)
{
    PeripheralReadings readings;
    readings.changeFlags = peripherics->methods->GetChangeFlags(peripherics);
    readings.period = peripherics->methods->GetPeriod(peripherics);
    peripherics->methods->GetCompass(peripherics, &readings.compass);
    peripherics->methods->GetClinometer(peripherics, &readings.clinometer);
    peripherics->methods->GetGpsTime(peripherics, &readings.gpsTime);
    return readings;
}

int DescribeResults(const SurveillanceResultList* list, char* text, size_t size)
{
    uint32_t count = 0;
    text[0] = '\0';
    /* An empty list is a sentinel that points to itself, which leaves the text empty and the count
       0. */
    for (const SurveillanceResultNode* node = list->sentinel->next; node != list->sentinel; node = node->next)
    {
        const SurveillanceResult* const result = &node->value;
        const size_t used = strlen(text);
        snprintf(text + used, size - used, "%s/%s %u %s %g;", result->category, result->designation,
                 (unsigned)result->status, result->message != NULL ? result->message : "-",
                 result->isFloat ? (double)result->floatValue : (double)result->logValue);
        /* Counts a node only when its successor points back to it, so a broken link makes the sum
           fall short. */
        count += node->next->prev == node;
    }
    return count == list->count;
}
