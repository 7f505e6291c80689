/// @file
/// Bearing and tilt. The `Ex` functions carry degrees, the others hundredths of a degree, cut toward zero.
///
/// The functions send commands; on a slave the tilt is read from what the master last announced, the tilt setters
/// answer QC_ERR_NOT_MASTER and the bearing functions that would send a command QC_ERR_SERIAL, but a Quorvan HD's
/// QCX_setBearingMovement() told to turn QC_ERR_NOT_MASTER. An angle that is infinite or no number answers
/// QC_ERR_NOT_A_NUMBER. Unless a function says otherwise, whatever keeps a command from its answer answers
/// QC_ERR_SERIAL, also a missing camera link. Before a set-up the instance has no bearing, as a Quorvan I or II.
///
/// A Korvex M has no tilt head. On its master QCX_setTiltEx(), QCX_setTiltExAsync() and QCX_setTilt() answer QC_OK
/// and send nothing, and the tilt reads 0; yet QCX_getTiltRangeEx() answers the calibration's range, and
/// QCX_setTiltMovement() and QCX_getTiltMovement() still command and read a motor.
#ifndef QUORVAN_MOTION_H
#define QUORVAN_MOTION_H

#include "base.h"

enum
{
    QC_BEARING_ROTATING = 1,
    QC_BEARING_FIXED = 2
};

enum
{
    QC_TILT_STOP = 1,
    QC_TILT_UP = 2,
    QC_TILT_DOWN = 3
};

/// Stops the head at a bearing, without waiting for it to get there: a turning Korvex S, X, M or U stands there and
/// then reports staring (QCX_IsStaring()), and one that stares turns its direction there. A Quorvan HD only stands
/// where it is; one that cannot be made to stand is set turning again, and answers QC_ERR_SERIAL.
/// The bearing is sent as given, neither wrapped nor checked: 720 and -90 reach the camera as they are.
/// @return QC_OK; QC_ERR_SERIAL, also for a camera without a bearing and for a bearing that the command cannot carry
///         (beyond 999999.9 degrees either way, or 999.9999 while a Korvex S, X or U stares), which is not sent.
QC_API int32_t QCX_setBearingEx(QC_Handle device, double degrees);
QC_API int32_t QC_setBearingEx(double degrees);

/// As QCX_setBearingEx().
QC_API int32_t QCX_setBearing(QC_Handle device, int32_t hundredths);
QC_API int32_t QC_setBearing(int32_t hundredths);

/// Reads the bearing. @return QC_OK, QC_ERR_SERIAL; QC_ERR_UNSUPPORTED for a Quorvan HD, and QC_ERR_FAILED for
///         another camera that cannot say and before a set-up.
QC_API int32_t QCX_getBearingEx(QC_Handle device, double* degrees);
QC_API int32_t QC_getBearingEx(double* degrees);

/// As QCX_getBearingEx(); stores 0 after a failure.
QC_API int32_t QCX_getBearing(QC_Handle device, int32_t* hundredths);
QC_API int32_t QC_getBearing(int32_t* hundredths);

/// Makes the head turn or stand, by a QC_BEARING_ value. Every value but QC_BEARING_FIXED makes it turn: 7, say,
/// answers QC_OK.
/// @return QC_OK; QC_ERR_FAILED for a camera without a bearing and before a set-up; QC_ERR_SERIAL, and for a
///         Quorvan HD told to turn the results of its two commands ORed together.
QC_API int32_t QCX_setBearingMovement(QC_Handle device, uint8_t mode);
QC_API int32_t QC_setBearingMovement(uint8_t mode);

/// Reads a QC_BEARING_ value. @return QC_OK, QC_ERR_SERIAL or QC_ERR_FAILED.
QC_API int32_t QCX_getBearingMovement(QC_Handle device, uint8_t* mode);
QC_API int32_t QC_getBearingMovement(uint8_t* mode);

/// Moves the head to a tilt and returns once it has arrived (at once while it stares). A Korvex S or X arrives at the
/// tilt itself. A head that the library drives arrives near it: the motor is stopped within a quarter of a degree of
/// the tilt, in the calibration's steps, and the simulator's heads rest up to that quarter of a degree from it.
/// A second tilt command waits for the first.
/// @return QC_OK; QC_ERR_ARGUMENT outside QCX_getTiltRangeEx() or at an end stop; QC_ERR_NOT_MASTER on a slave;
///         QC_ERR_SERIAL when the camera does not answer; QC_ERR_FAILED when it reports a fault or has not arrived
///         after five minutes.
QC_API int32_t QCX_setTiltEx(QC_Handle device, double degrees);
QC_API int32_t QC_setTiltEx(double degrees);

/// The same as QCX_setTiltEx(): in spite of its name it blocks.
QC_API int32_t QCX_setTiltExAsync(QC_Handle device, double degrees);
QC_API int32_t QC_setTiltExAsync(double degrees);

/// As QCX_setTiltEx().
QC_API int32_t QCX_setTilt(QC_Handle device, int32_t hundredths);
QC_API int32_t QC_setTilt(int32_t hundredths);

/// @return The tilt; 0.0 when it cannot be read, and always on a Korvex M; -7.0 for a null handle. Both look like
///         tilts.
QC_API double QCX_getTiltEx(QC_Handle device);
QC_API double QC_getTiltEx(void);

/// As QCX_getTiltEx().
QC_API int32_t QCX_getTilt(QC_Handle device);
QC_API int32_t QC_getTilt(void);

/// Reads the range of tilts from the calibration, without a command, also for a Korvex M, which cannot tilt. One of
/// the pointers may be null.
QC_API int32_t QCX_getTiltRangeEx(QC_Handle device, double* lowest, double* highest);
QC_API int32_t QC_getTiltRangeEx(double* lowest, double* highest);

/// As QCX_getTiltRangeEx().
QC_API int32_t QCX_getTiltRange(QC_Handle device, int32_t* lowest, int32_t* highest);
QC_API int32_t QC_getTiltRange(int32_t* lowest, int32_t* highest);

/// Starts or stops the tilt motor, by a QC_TILT_ value.
/// @return QC_OK, QC_ERR_NOT_MASTER, QC_ERR_SERIAL, or QC_ERR_ARGUMENT for another value. A Korvex S or X takes
///         every other value as QC_TILT_STOP.
QC_API int32_t QCX_setTiltMovement(QC_Handle device, uint8_t command);
QC_API int32_t QC_setTiltMovement(uint8_t command);

/// @return A QC_TILT_ value, QC_ERR_SERIAL or QC_ERR_FAILED.
QC_API int32_t QCX_getTiltMovement(QC_Handle device);
QC_API int32_t QC_getTiltMovement(void);

/// Adapts a correction on the graphics processor to the present tilt.
/// @return QC_OK; QC_ERR_FAILED when the library does not correct every channel or the tilt cannot be read.
QC_API int32_t QCX_TiltUpdateCorrection(QC_Handle device);
QC_API int32_t QC_TiltUpdateCorrection(void);

/// Has the camera adapt its image to the present tilt, then does QCX_TiltUpdateCorrection(). @return A serial result.
QC_API int32_t QCX_setTiltImageQualityImprovement(QC_Handle device);
QC_API int32_t QC_setTiltImageQualityImprovement(void);

#endif
