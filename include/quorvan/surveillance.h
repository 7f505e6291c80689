/// @file
/// Watching the status that a camera sends with its frames, by the rules of an XML file.
#ifndef QUORVAN_SURVEILLANCE_H
#define QUORVAN_SURVEILLANCE_H

#include "base.h"

enum
{
    QC_SURVEILLANCE_INFO = 0,
    QC_SURVEILLANCE_OK = 1,
    QC_SURVEILLANCE_WARNING = 2,
    QC_SURVEILLANCE_ALARM = 3
};

/// What the rules say about one `Data` item of the file.
typedef struct SurveillanceResult
{
    uint32_t status; ///< A QC_SURVEILLANCE_ value, of the first `State` that holds.
    uint32_t reserved0;
    const char* message; ///< Null when no `State` holds.
    const char* designation;
    const char* category;
    int64_t logValue; ///< Of the item's `LogValue` variable; -1 without one.
    float floatValue; ///< Takes the place of `logValue` when `isFloat` is set.
    uint8_t restricted;
    uint8_t isFloat;
    uint16_t reserved1;
} SurveillanceResult;

typedef struct SurveillanceResultNode
{
    struct SurveillanceResultNode* next;
    struct SurveillanceResultNode* prev;
    SurveillanceResult value;
} SurveillanceResultNode;

/// The data of EVT_ALARMS, valid with its texts until the callback returns. Walk it like this:
///
///     for (node = list->sentinel->next; node != list->sentinel; node = node->next)
typedef struct SurveillanceResultList
{
    SurveillanceResultNode* sentinel;
    uint32_t count;
} SurveillanceResultList;

QC_ASSERT_SIZE(SurveillanceResultNode, 64);
QC_ASSERT_OFFSET(SurveillanceResultNode, value, 0x10);
QC_ASSERT_OFFSET(SurveillanceResult, message, 0x08);
QC_ASSERT_OFFSET(SurveillanceResult, logValue, 0x20);
QC_ASSERT_OFFSET(SurveillanceResult, restricted, 0x2C);
QC_ASSERT_OFFSET(SurveillanceResultList, count, 8);

/// Adds the rules of a file to those of the process, which all instances share and nothing removes.
/// An operator, a status or a datakey that is not known, or a threshold that is no number, is loaded all the same (a
/// predicate that never holds, info, a value of -1, the leading digits) and logged at level 1 with its element's place.
/// @return QC_OK, or QC_ERR_FAILED with nothing added for a null path or a file that is missing or not well-formed.
QC_API int32_t QCX_setSurveillanceConfiguration(QC_Handle device, const char* path);
QC_API int32_t QC_setSurveillanceConfiguration(const char* path);

/// Switches the evaluation of the rules, which raises EVT_ALARMS on one turn in 15, on the cameras whose status the
/// rules see: a Korvex S, X or U (docs/guide.md tells whose turns count), and no other. Does nothing until a rule file
/// has been loaded. Switching off waits for EVT_ALARMS callbacks, except when called from a callback.
QC_API void QCX_setSurveillanceActive(QC_Handle device, uint8_t on);
QC_API void QC_setSurveillanceActive(uint8_t on);

#endif
