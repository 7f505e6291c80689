/// @file
/// Converting between pixel values and temperatures with the law that a profile file carries.
/// Which cameras have temperatures, and where they are read, is in docs/guide.md.
///
/// Temperatures are signed integers in the file's own unit. The getters and conversions answer QC_ERR_NOT_READY
/// for a file without a law, never block, and may use one profile from several threads at once.
#ifndef QUORVAN_TEMPERATURE_H
#define QUORVAN_TEMPERATURE_H

#include "base.h"

typedef struct QC_TemperatureProfile* QC_Profile;

/// Reads a profile file; free the result with PROF_free(). A law that means nothing (a coefficient that is not finite,
/// a and b both 0, a minimum above the maximum) is taken as none, so the functions below answer QC_ERR_NOT_READY.
/// @return QC_OK, also for a file without a law; QC_ERR_FAILED when it does not open.
QC_API int32_t PROF_load(const char* path, QC_Profile* profile);

/// Frees a profile, which may be null.
QC_API int32_t PROF_free(QC_Profile profile);

/// Reads the lowest temperature that the law is meant for.
QC_API int32_t PROF_getMinTemperatureValue(QC_Profile profile, int32_t* temperature);

/// Reads the temperature in the middle of the law's range.
QC_API int32_t PROF_getMedTemperatureValue(QC_Profile profile, int32_t* temperature);

/// Reads the highest temperature that the law is meant for.
QC_API int32_t PROF_getMaxTemperatureValue(QC_Profile profile, int32_t* temperature);

/// Gives the pixel value of a temperature, limited to 0 to 65535.
QC_API int32_t PROF_temperature2PixelValue(QC_Profile profile, int32_t temperature, uint16_t* pixel);

/// Gives the temperature of a pixel value, cut toward zero; of two, the one nearer the middle of the range. It is not
/// limited to the minimum and maximum: a value beyond them gives a temperature beyond them.
/// @return QC_OK, or QC_ERR_FAILED when no temperature gives that value.
QC_API int32_t PROF_pixelValue2Temperature(QC_Profile profile, uint16_t pixel, int32_t* temperature);

#endif
