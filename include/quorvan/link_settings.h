/// @file
/// Settings that live in the camera-link library.
///
/// Each function here opens the link, hands its arguments over unchanged and blocks as long as that library does.
/// What the arguments mean is that library's business. A function it lacks answers QC_ERR_NO_ENTRY_POINT.
#ifndef QUORVAN_LINK_SETTINGS_H
#define QUORVAN_LINK_SETTINGS_H

#include "base.h"

/// Reads the description of the connected camera. @return QC_OK or QC_ERR_FAILED.
QC_API int32_t QCX_GetDeviceConnection(QC_Handle device, void* connection);
QC_API int32_t QC_GetDeviceConnection(void* connection);

/// Reads the object that describes the connected camera. @return QC_OK or QC_ERR_FAILED.
QC_API int32_t QCX_GetDeviceConnectionObject(QC_Handle device, void* connection);
QC_API int32_t QC_GetDeviceConnectionObject(void* connection);

/// Reads the parameters of the connected camera. @return QC_OK or QC_ERR_FAILED.
QC_API int32_t QCX_GetDeviceParameters(QC_Handle device, void* parameters);
QC_API int32_t QC_GetDeviceParameters(void* parameters);

/// Reads the object that holds those parameters. @return QC_OK or QC_ERR_FAILED.
QC_API int32_t QCX_GetDeviceParametersObject(QC_Handle device, void* parameters);
QC_API int32_t QC_GetDeviceParametersObject(void* parameters);

/// Sets the parameters. A camera that delivers whole images takes the new frame size over, unless its image
/// buffers already exist. @return The camera-link library's own result.
QC_API int32_t QCX_SetDeviceParameters(QC_Handle device, const void* parameters);
QC_API int32_t QC_SetDeviceParameters(const void* parameters);

/// Names the device. @return The camera-link library's own result, 0 to 255.
QC_API int32_t QCX_SetDeviceName(QC_Handle device, const char* name);
QC_API int32_t QC_SetDeviceName(const char* name);

/// Sets the device's idle time. @return The camera-link library's own result, 0 to 255.
QC_API int32_t QCX_SetIdleTime(QC_Handle device, uintptr_t idleTime);
QC_API int32_t QC_SetIdleTime(uintptr_t idleTime);

/// Loads a correction table into the device. @return The camera-link library's own result, 0 to 255.
QC_API int32_t QCX_DownLoadNUCTable(QC_Handle device, const char* file);
QC_API int32_t QC_DownLoadNUCTable(const char* file);

/// Loads a list of bad pixels into the device. @return The camera-link library's own result, 0 to 255.
QC_API int32_t QCX_DownLoadBadPixelsList(QC_Handle device, const char* file);
QC_API int32_t QC_DownLoadBadPixelsList(const char* file);

/// Sets the device's network configuration. @return The camera-link library's own result, 0 to 255.
QC_API int32_t QCX_SetDeviceIPConfiguration(QC_Handle device, const void* configuration);
QC_API int32_t QC_SetDeviceIPConfiguration(const void* configuration);

/// Sets the time-out of the link's requests. @return QC_OK or QC_ERR_FAILED.
QC_API int32_t QCX_SetRequestTimeout(QC_Handle device, uintptr_t timeout);
QC_API int32_t QC_SetRequestTimeout(uintptr_t timeout);

/// Reads the time-out of the link's requests. @return QC_OK or QC_ERR_FAILED.
QC_API int32_t QCX_GetRequestTimeout(QC_Handle device, uint8_t* timeout);
QC_API int32_t QC_GetRequestTimeout(uint8_t* timeout);

/// Sets a named field of the device. @return QC_OK or QC_ERR_FAILED.
QC_API int32_t QCX_SetPvField(QC_Handle device, const char* field, uintptr_t value);
QC_API int32_t QC_SetPvField(const char* field, uintptr_t value);

/// Sets the device's clock from this computer's. @return QC_OK or QC_ERR_FAILED.
QC_API int32_t QCX_SynchronizeWithSystemTime(QC_Handle device);
QC_API int32_t QC_SynchronizeWithSystemTime(void);

#endif
