/// @file
/// What every function of QuorvanSDK has in common: the instance handle and the result codes.
///
/// - A `QCX_` function acts on the instance given as its first argument. The `QC_` function declared under it does
///   the same on the library's default instance.
/// - A null handle, a null pointer that is needed, or a channel other than 0 and 1 answers QC_ERR_ARGUMENT unless
///   the function says otherwise. A handle that is no instance now, such as a freed one, counts as a null handle.
///   No function throws: an unexpected failure answers QC_ERR_FAILED.
/// - Functions may be called from any thread, also from a callback, unless they say otherwise.
/// - A function marked "Sends commands" blocks until the camera has answered. It opens the serial channel when
///   needed, and can therefore answer a *serial result*: QC_ERR_NOT_MASTER on a slave, QC_ERR_NOT_READY without a
///   camera link, QC_ERR_SERIAL_OPEN, QC_ERR_SERIAL, QC_ERR_REPLY for an answer that cannot be read, or
///   QC_ERR_BUSY, with nothing sent, while a firmware upload holds the channel (firmware.h). Where the
///   function names other results, those hold: QCX_SetSectorScanSettings(), for one, sends nothing and answers QC_OK
///   before a set-up, and on a slave the bearing functions answer QC_ERR_SERIAL, with the one exception that
///   motion.h names.
/// - A function marked "Opens the link" first binds the camera-link library and opens the instance's context when
///   that is still to be done, and answers QC_ERR_NO_LINK when it cannot.
/// - A function marked "Reconfigures" waits for running callbacks to return. Called from one of the instance's own
///   callbacks it therefore does nothing and answers QC_ERR_BUSY.
/// - Narrow texts are in the system's ANSI code page. The library keeps no pointer to an argument.
///
/// Three kinds of result are easy to misread:
/// - -4 is both QC_ERR_NO_LINK and QC_ERR_NOT_A_NUMBER, and from QCX_uploadFirmware() it can also mean that writing
///   the flash failed; the function's own description tells which it can be.
/// - QC_ERR_CHANNEL_EVENT is positive, and QCX_registerCallback() answers identifiers from 2 up, rising over the
///   whole process and never 160: compare its result with QC_ERR_CHANNEL_EVENT before taking it for an identifier.
/// - A getter that answers its reading itself answers a failure that a reading could have been: QCX_getTilt() and
///   QCX_getTiltEx() 0 when the tilt cannot be read; QCX_getGain() and QCX_getTint() -1; QCX_getHardwareType() 0
///   before a set-up and 0xFFFFFFF9 (-7) for a null handle. A null handle gives the others -7.
#ifndef QUORVAN_BASE_H
#define QUORVAN_BASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QC_API extern "C"
#define QC_STATIC_ASSERT(condition) static_assert(condition, #condition)
#else
#define QC_API extern
#define QC_STATIC_ASSERT(condition) extern char QC_layoutCheck[(condition) ? 1 : -1]
#endif

/// Pin the layout of a record, so that a compiler that lays it out differently refuses the header.
#define QC_ASSERT_SIZE(type, bytes) QC_STATIC_ASSERT(sizeof(type) == (bytes))
#define QC_ASSERT_OFFSET(type, field, bytes) QC_STATIC_ASSERT(offsetof(type, field) == (bytes))

/// One camera device with everything that belongs to it. Made by QCX_newInstance().
typedef struct QC_Instance* QC_Handle;

/// One UTF-16 code unit.
#if WCHAR_MAX == 0xFFFF
typedef wchar_t QC_WideChar;
#else
typedef uint16_t QC_WideChar;
#endif

/// QC_OK or one of the failures below.
typedef int32_t ResultCode;

enum
{
    QC_OK = 0,
    QC_ERR_FAILED = -1,          ///< The operation was tried and did not succeed.
    QC_ERR_UNSUPPORTED = -2,     ///< This kind of camera, or its firmware, has no such operation.
    QC_ERR_UNAVAILABLE = -3,     ///< A file, a folder or a geometry that is needed is not there.
    QC_ERR_NO_LINK = -4,         ///< The camera-link library cannot be bound, or there is no context.
    QC_ERR_NOT_A_NUMBER = -4,    ///< An angle or a speed is infinite or no number. The same value as QC_ERR_NO_LINK.
    QC_ERR_REFUSED = -5,         ///< The camera-link library refused, or the device is not offered.
    QC_ERR_NOT_READY = -6,       ///< Something has to come first: a link, a set-up, a running capture.
    QC_ERR_ARGUMENT = -7,        ///< A null handle or pointer, or a value outside its range.
    QC_ERR_SERIAL = -8,          ///< A serial exchange failed, or its echo did not match.
    QC_ERR_REPLY = -9,           ///< A serial reply cannot be read.
    QC_ERR_SERIAL_OPEN = -10,    ///< The camera-link library refused to open the serial channel.
    QC_ERR_NOT_OBTAINED = -11,   ///< The callback list stayed locked, or a camera variable did not read.
    QC_ERR_ABSENT = -12,         ///< An optional library, a partner instance or a camera feature is missing.
    QC_ERR_BUFFER_SIZE = -13,    ///< The caller's buffer is too small.
    QC_ERR_BUSY = -14,           ///< Not now: a context is open, capture or an upload runs, or it is a callback.
    QC_ERR_NO_MEMORY = -15,      ///< No memory for a multicast message.
    QC_ERR_SOCKET = -16,         ///< A multicast socket failed.
    QC_ERR_NOT_MASTER = -17,     ///< The instance is a slave, and only the master commands the camera.
    QC_ERR_NO_ENTRY_POINT = -18, ///< The camera-link library lacks an optional function.
    QC_ERR_NO_MODEL = -19,       ///< No camera model has been selected for the channel.
    QC_ERR_BACKUP = -20,         ///< The correction file could not be copied to its backup.
    QC_ERR_NO_BACKUP = -21,      ///< The correction file has no backup.
    QC_ERR_RESTORE = -22,        ///< The backup could not be copied over the correction file.
    QC_ERR_CHANNEL_EVENT = 160   ///< Mode 1 does not take that event. Positive, but no identifier is 160.
};

#endif
