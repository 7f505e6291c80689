/// @file
/// The kinds of camera on offer, and telling an instance which one it drives.
#ifndef QUORVAN_PROFILES_H
#define QUORVAN_PROFILES_H

#include "base.h"

/// Reads the hardware type of the instance's camera as a bit, with the bits of config.csv's hardware mask:
///
/// | hardware type | camera | bit |
/// |---|---|---|
/// | 1 | Quorvan I | 0x1 |
/// | 2 | Quorvan II | 0x2 |
/// | 3 | Quorvan HD | 0x8 |
/// | 4 | Korvex S, and its visible sensor | 0x8 |
/// | 5 | Korvex X | 0x100 |
/// | 6 | Wardline | 0x40 |
/// | 7 | Korvex U as two devices | 0x80 |
/// | 8 | Korvex M | 0x200 |
/// | 9 | Korvex U | 0x400 |
///
/// The Quorvan HD and the Korvex S share 0x8, so this result does not tell them apart: DeviceConnection's
/// `hardwareType` does. 0x20 stands only in the masks of the profile and camera type of a Korvex U's visible device.
/// Discovery takes a Korvex U when the hardware mask has 0x80; 0x400 offers only its profile and camera type.
/// @return The bit of the camera's hardware type, plus 0x10 when its flag is set and 0x4 for revision 1; 0 before
///         a set-up; 0xFFFFFFF9, (uint32_t)QC_ERR_ARGUMENT, for a null handle, which looks like a mask of many bits.
QC_API uint32_t QCX_getHardwareType(QC_Handle device);
QC_API uint32_t QC_getHardwareType(void);

/// Makes the instance forget the hardware type of its camera. Reconfigures.
/// @return QC_ERR_UNSUPPORTED when it did; QC_ERR_ARGUMENT before a set-up.
QC_API int32_t QCX_setHardwareType(QC_Handle device);
QC_API int32_t QC_setHardwareType(void);

/// Reads profile 0 to 11: its keyword, its display name in the thread's language (cut to fit) and its hardware
/// bits. `text` and `mask` may be null. Sizes count the terminator. QCX_loadProfile() does not take three of the
/// keywords: "*UNKNOWN", "*KORVEX-M" and "*KORVEX-U"; a Korvex M or U is set up from its DeviceConnection.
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
/// Any other text is a path: "*KORVEX-M", say, answers QC_ERR_FAILED unless a file of that name opens.
/// Every text leaves the instance with one channel. Sends commands. The keyword of a rotating camera reconfigures,
/// and when capture ran it starts it again and answers the result of that start.
/// From a start of capture to the next set-up or clean-up the image is fixed: a file's chunks 1 to 3 are then
/// skipped, each with a line in the log at level 1, and the file still answers QC_OK.
/// Only a Quorvan HD, a Korvex S (not its visible sensor) or X, and a Korvex M whose DeviceConnection gives channel 0
/// mode 3 have a weather: any other camera, and an instance not yet told its camera, answers QC_ERR_FAILED to every
/// weather text before it reads it. A number is read as C's sscanf() reads "*WEATHER %d": after "*WEATHER" in
/// capitals and any blanks or none, whatever follows it, so "*WEATHER2", "*WEATHER  3" and "*WEATHER 2x" are taken,
/// and "*weather 2" answers QC_ERR_ARGUMENT. A word comes after "*WEATHER " with one blank, all in any case
/// ("*weather hot"): NORMAL or MR (1), COLD or LR (2), HOT or HR (3).
/// @return QC_OK; QC_ERR_NOT_READY for such a keyword before the link is open; QC_ERR_FAILED when the file does
///         not open; QC_ERR_UNSUPPORTED for a text that begins with '>'; QC_ERR_ARGUMENT for a weather other than
///         1 to 3; or the result of the commands.
QC_API int32_t QCX_loadProfile(QC_Handle device, const char* text);
QC_API int32_t QC_loadProfile(const char* text);

#endif
