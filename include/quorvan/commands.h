/// @file
/// The camera's own settings. Every function here sends commands, and answers a serial result unless it says more.
#ifndef QUORVAN_COMMANDS_H
#define QUORVAN_COMMANDS_H

#include "base.h"

/// Four of the camera's variables. `gain` and `integrationTime` are VA 12 and VA 13, a visible sensor's settings;
/// QCX_getGain() and QCX_getTint() read another sensor's (VA 36 and VA 35 on most cameras), so the values differ.
typedef struct CameraVariablesRecord
{
    int32_t gain;
    int32_t integrationTime;
    int32_t variable67; ///< -1 when the camera does not have it.
    int32_t firmwareVersion;
} CameraVariablesRecord;

QC_ASSERT_SIZE(CameraVariablesRecord, 16);

/// Exchanges one command of the application's own; the reply replaces it in the buffer of `length` bytes.
/// In text mode the command is the text up to its terminator or to `length` bytes, whichever comes first, and the
/// reply is a terminated text: one longer than `length` - 1 characters is cut to that and still answers QC_OK.
/// Otherwise `length` bytes are sent and received. No byte past `length` is read.
/// The text goes out exactly as given, so it carries its own line end, as in "VA ? 66\r".
/// The two link arguments and the terminator, which may be null, reach the camera-link library unchanged. The
/// library's own commands use a `length` of 64, link arguments 40 and 50, the terminator "\r\n" and text mode.
/// RS232.log shows the command and the reply with their control characters escaped, as in "VA ? 66\\r".
/// Sends commands: after a failed exchange the buffer keeps the command.
QC_API int32_t QCX_SendRSOrder(QC_Handle device, char* buffer, int32_t length, int32_t linkArg1, int32_t linkArg2,
                               const char* replyTerminator, uint8_t textMode);
QC_API int32_t QC_SendRSOrder(char* buffer, int32_t length, int32_t linkArg1, int32_t linkArg2,
                              const char* replyTerminator, uint8_t textMode);

/// Sets the integration time, in the camera's own unit. A Korvex U does not answer this command, so there QC_OK
/// means only that it went out; a slave answers QC_ERR_NOT_MASTER and sends nothing.
/// @return Also QC_ERR_UNSUPPORTED, and QC_ERR_ABSENT on a visible device without an instance for its infrared one.
QC_API int32_t QCX_setTint(QC_Handle device, int32_t value);
QC_API int32_t QC_setTint(int32_t value);

/// @return The integration time, or -1 for every failure but a null handle (-7); a camera value of -1 looks the same.
QC_API int32_t QCX_getTint(QC_Handle device, uint32_t unused);
QC_API int32_t QC_getTint(uint32_t unused);

/// Sets the detector's gain, in the camera's own unit. @return As QCX_setTint().
QC_API int32_t QCX_setGain(QC_Handle device, int32_t value, uint32_t unused);
QC_API int32_t QC_setGain(int32_t value, uint32_t unused);

/// @return The gain, or -1 for every failure but a null handle (-7); a camera value of -1 looks the same. -1 also
///         for the cameras that have no gain to set: the Korvex S and X, the Quorvan HD and the infrared half of a
///         split Korvex U.
QC_API int32_t QCX_getGain(QC_Handle device, uint32_t unused);
QC_API int32_t QC_getGain(uint32_t unused);

/// Switches the cooler of hardware type 2. When a step fails the cooler is left on.
/// @return Also QC_ERR_UNSUPPORTED for other cameras and old firmware, and QC_ERR_FAILED.
QC_API int32_t QCX_setCoolerState(QC_Handle device, int32_t on);
QC_API int32_t QC_setCoolerState(int32_t on);

/// @return 1 when the cooler is on, 0 when it is off, or a failure as for QCX_setCoolerState().
QC_API int32_t QCX_getCoolerState(QC_Handle device);
QC_API int32_t QC_getCoolerState(void);

/// @return How far the detector has cooled, 0 to 100 per cent, or -1 for every failure.
QC_API int32_t QCX_getCoolingEvolution(QC_Handle device);
QC_API int32_t QC_getCoolingEvolution(void);

/// Starts the head turning.
QC_API int32_t QCX_startRotation(QC_Handle device);
QC_API int32_t QC_startRotation(void);

/// Stops the head turning.
QC_API int32_t QCX_stopRotation(QC_Handle device);
QC_API int32_t QC_stopRotation(void);

/// Reads the camera's operating mode, 0 while it turns normally.
QC_API int32_t QCX_GetCameraMode(QC_Handle device, int32_t* mode);
QC_API int32_t QC_GetCameraMode(int32_t* mode);

/// @return The camera's own result of its last change of mode, or QC_ERR_UNSUPPORTED for every failure.
QC_API int32_t QCX_GetChangeModeResult(QC_Handle device);
QC_API int32_t QC_GetChangeModeResult(void);

/// Reads four of the camera's variables. Its gain is not the one of QCX_getGain().
QC_API int32_t QCX_getHardwareVariable(QC_Handle device, CameraVariablesRecord* record);
QC_API int32_t QC_getHardwareVariable(CameraVariablesRecord* record);

/// Starts the calibration of compass and clinometer and, with `wait`, blocks until it ends (ten minutes at most).
/// @return Also QC_ERR_UNSUPPORTED, QC_ERR_ABSENT when the camera does not offer it, QC_ERR_FAILED after the limit.
QC_API int32_t QCX_StartPeriphericsCalibration(QC_Handle device, uint8_t unused, uint8_t wait);
QC_API int32_t QC_StartPeriphericsCalibration(uint8_t unused, uint8_t wait);

/// Which cameras correct themselves, and how long each call blocks, is in docs/guide.md.
/// Evens out the detector's rows. Most cameras correct themselves, and the call may block until they have (five
/// minutes at most). For the others the library closes the shutter and delivers no image for about eight seconds:
/// the images of that time are lost, not delayed, and not reported, and the panoramas' numbers skip them. A master's
/// slaves skip their frames meanwhile, with the same loss. A slave only asks its master for the correction table.
/// @return Also QC_ERR_NOT_READY when capture does not run, and QC_ERR_FAILED.
QC_API int32_t QCX_computeNUC(QC_Handle device, uint32_t channel);
QC_API int32_t QC_computeNUC(uint32_t channel);

/// As QCX_computeNUC(), but a correction by the library starts afresh from the detector's known gain curve.
QC_API int32_t QCX_computeSmartNUC(QC_Handle device, uint32_t channel);
QC_API int32_t QC_computeSmartNUC(uint32_t channel);

#endif
