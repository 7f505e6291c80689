/// @file
/// The kinds of camera on offer, and telling an instance which one it drives.
#ifndef QUORVAN_PROFILES_H
#define QUORVAN_PROFILES_H

#include "base.h"

/// @return The bit of the camera's hardware type, plus 0x10 when its flag is set and 0x4 for revision 1; 0 before
///         a set-up; 0xFFFFFFF9, (uint32_t)QC_ERR_ARGUMENT, for a null handle, which looks like a mask of many bits.
QC_API uint32_t QCX_getHardwareType(QC_Handle device);
QC_API uint32_t QC_getHardwareType(void);

/// Makes the instance forget the hardware type of its camera. Reconfigures.
/// @return QC_ERR_UNSUPPORTED when it did; QC_ERR_ARGUMENT before a set-up.
QC_API int32_t QCX_setHardwareType(QC_Handle device);
QC_API int32_t QC_setHardwareType(void);

/// Reads profile 0 to 11: its keyword, its display name in the thread's language (cut to fit) and its hardware
/// bits. `text` and `mask` may be null. Sizes count the terminator.
/// @return QC_OK, QC_ERR_BUFFER_SIZE for the keyword, QC_ERR_ARGUMENT when the profile is not offered.
QC_API int32_t QCX_getAvailableProfile(QC_Handle device, int32_t index, char* keyword, int32_t keywordSize, char* text,
                                       int32_t textSize, uint32_t* mask);
QC_API int32_t QC_getAvailableProfile(int32_t index, char* keyword, int32_t keywordSize, char* text, int32_t textSize,
                                      uint32_t* mask);

/// Reads the display name and hardware bits of the n-th camera type on offer. `text` and `mask` may be null.
/// @return QC_OK, or QC_ERR_ARGUMENT past the last one.
QC_API int32_t QCX_getAvailableCameraType(QC_Handle device, uint32_t n, char* text, int32_t textSize, uint32_t* mask);
QC_API int32_t QC_getAvailableCameraType(uint32_t n, char* text, int32_t textSize, uint32_t* mask);

/// Finds the first profile with this keyword, ignoring case. @return QC_OK, or QC_ERR_ARGUMENT when there is none.
QC_API int32_t QCX_getIndexFromProfileName(QC_Handle device, const char* name, uint32_t* index);
QC_API int32_t QC_getIndexFromProfileName(const char* name, uint32_t* index);

/// The keywords, and the layout of a profile file, are in docs/guide.md and docs/reference.md.
/// Applies a camera keyword such as "*KORVEX-S", "*NO_NUC", "*WEATHER HOT", or the profile file at this path.
/// Every text leaves the instance with one channel. Sends commands. The keyword of a rotating camera reconfigures.
/// @return QC_OK; QC_ERR_NOT_READY for such a keyword before the link is open; QC_ERR_FAILED when the file does
///         not open; QC_ERR_UNSUPPORTED for a text that begins with '>'; or the result of the commands.
QC_API int32_t QCX_loadProfile(QC_Handle device, const char* text);
QC_API int32_t QC_loadProfile(const char* text);

#endif
