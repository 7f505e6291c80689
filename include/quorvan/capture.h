/// @file
/// Starting and stopping the flow of images.
#ifndef QUORVAN_CAPTURE_H
#define QUORVAN_CAPTURE_H

#include "base.h"

/// Starts continuous capture and returns at once.
/// @return QC_OK, QC_ERR_NO_LINK, QC_ERR_FAILED when the link refuses; QC_ERR_BUSY from a callback while another
///         thread is stopping or reconfiguring the instance.
QC_API int32_t QCX_startCapture(QC_Handle device);
QC_API int32_t QC_startCapture(void);

/// Stops capture, drops the frames that wait, and waits for the one being handled (but not when called from one of
/// the instance's own callbacks). A camera of whole images handles its frame up to the image callbacks, so the stop
/// waits for a slow one of those; a sector camera's image callbacks run apart, and it waits for none of them. Panoramas
/// that were already complete are still delivered, so callbacks can run, and start, after it has returned;
/// QCX_freeInstance() is the call that waits for them.
/// @return QC_OK or QC_ERR_NO_LINK.
QC_API int32_t QCX_stopCapture(QC_Handle device);
QC_API int32_t QC_stopCapture(void);

/// Keeps images from the callbacks until QCX_resumeCapture(). Frames are still processed, without the row
/// correction, but the images made during the pause are never delivered, later or otherwise, and not reported as
/// EVT_ERROR either: they are lost, and the panoramas' numbers skip them.
QC_API int32_t QCX_pauseCapture(QC_Handle device);
QC_API int32_t QC_pauseCapture(void);

/// Ends a pause.
QC_API int32_t QCX_resumeCapture(QC_Handle device);
QC_API int32_t QC_resumeCapture(void);

/// Copies the channel's latest 16-bit image, or its first `size` bytes. Does not wait for a new one.
/// @return QC_OK, or QC_ERR_FAILED when there is no image yet or `size` is 0.
QC_API int32_t QCX_getOneFrame(QC_Handle device, void* buffer, uint64_t size, int32_t channel);
QC_API int32_t QC_getOneFrame(void* buffer, uint64_t size, int32_t channel);

/// With 1, turns channel 0's images by 180 degrees and mirrors tilts, for a camera that hangs upside down.
QC_API void QCX_setOrientation(QC_Handle device, uint8_t inverted);
QC_API void QC_setOrientation(uint8_t inverted);

/// @return 1 when the orientation is inverted; otherwise, and for a null handle, 0.
QC_API uint8_t QCX_getOrientation(QC_Handle device);
QC_API uint8_t QC_getOrientation(void);

#endif
