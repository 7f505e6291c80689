/// @file
/// Staring: the camera stops turning and delivers images of one direction (EVT_STARING16_INFO, EVT_STARING8_INFO).
///
/// The functions act on channel 0 and send commands, but do not report how those went: they answer QC_OK once they
/// have tried them, whatever the camera can do, QCX_StareAt() also before a set-up. QCX_IsStaring() tells when the
/// camera stares, and ImageInfo where it looks. They answer QC_ERR_FAILED on a slave, QC_ERR_NOT_A_NUMBER for a value
/// that is infinite or no number, and QC_ERR_UNAVAILABLE when they need the image geometry before it is known.
#ifndef QUORVAN_STARING_H
#define QUORVAN_STARING_H

#include "base.h"

/// Stares at {bearing, tilt} in degrees: sets the bearing, brought into 0 to 360, as QCX_setBearingEx() does, which
/// stops a turning camera, then the tilt as QCX_setTiltEx() does, blocking as it does. @return QC_OK once both have
/// been tried; see above.
QC_API int32_t QCX_StareAt(QC_Handle device, const double angles[2]);
QC_API int32_t QC_StareAt(const double angles[2]);

/// Stares at {column, row} of the panorama. Rows count from the tilt at which staring began; until it has, and on a
/// Korvex U while that tilt is not known (see QCX_StopStaring()), the tilt is left alone.
QC_API int32_t QCX_StareAtPxl(QC_Handle device, const int32_t pixel[2]);
QC_API int32_t QC_StareAtPxl(const int32_t pixel[2]);

/// Moves the direction by {bearing, tilt} in degrees. A Korvex U, whose frames do not say its tilt, moves from the
/// tilt last set or read, or else read now; when that cannot be read, only the bearing moves.
/// @return Also QC_ERR_UNSUPPORTED when not staring.
QC_API int32_t QCX_MoveStaring(QC_Handle device, const double offsets[2]);
QC_API int32_t QC_MoveStaring(const double offsets[2]);

/// Moves the direction by {columns, rows}. @return Also QC_ERR_UNSUPPORTED when not staring.
QC_API int32_t QCX_MoveStaringPxl(QC_Handle device, const int32_t offsets[2]);
QC_API int32_t QC_MoveStaringPxl(const int32_t offsets[2]);

/// Keeps the direction moving at a speed of {columns, rows}. On a Korvex U a speed in rows leaves the tilt unknown,
/// as in QCX_MoveStaring(), until it is set or read again.
/// @return Also QC_ERR_UNAVAILABLE while the extent of the staring image is not known.
QC_API int32_t QCX_MoveStaringSpeed(QC_Handle device, const double speeds[2]);
QC_API int32_t QC_MoveStaringSpeed(const double speeds[2]);

/// Tells whether the camera stares, as its frames say: after a command, from the first frame taken staring. Only a
/// Korvex S (not its visible sensor), X, M or U (on one device) ever does. Sends nothing.
/// @return 1 while the camera's frames say that it stares (and for a null handle), else 0.
QC_API uint8_t QCX_IsStaring(QC_Handle device);
QC_API uint8_t QC_IsStaring(void);

/// Makes the camera turn again and, with `restoreTilt`, return to the tilt at which staring began: on a Korvex S or X
/// after a QCX_StareAt() with a tilt of its own, the new tilt, not the one before it; for a Korvex U the tilt last set
/// or read when its frames first said that it stares, and none when there was none. A camera told to stare by
/// QCX_StareAt() or QCX_StareAtPxl() is stopped also before its frames say that it stares; while it neither stares
/// nor has been told to since it last stared, sends nothing, so also right after a QCX_setBearingEx() that has stopped
/// a turning camera.
QC_API int32_t QCX_StopStaring(QC_Handle device, uint8_t restoreTilt);
QC_API int32_t QC_StopStaring(uint8_t restoreTilt);

#endif
