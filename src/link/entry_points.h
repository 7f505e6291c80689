// The call forms of the camera-link library, ZRV_Pleora.dll. Unless a comment says otherwise, a result is non-zero
// for success.
#pragma once

#include <quorvan/connection.h>
#include <quorvan/firmware.h>

namespace ZRV::SDK
{

/// From `callForm` 2 on a time stamp follows (uint64_t seconds, uint16_t milliseconds), and from 4 on also the
/// frame's size (int32_t width, int32_t height). @return 1 when the frame was stored, 0 when it was dropped.
using LinkFrameCallback = uint8_t(char* data, uint64_t size, uintptr_t unused, void* user, int32_t callForm, ...);
using LinkErrorCallback = uint8_t(int32_t code, uintptr_t unused, int32_t parameter, void* user);
/// For `kind` 1 an int32_t follows, which is 1 when this computer is the camera's master.
using LinkInfoCallback = void(void* user, int32_t kind, ...);

/// The entry points that are called. Those marked optional may be null.
struct CameraLinkEntryPoints
{
    void* (*Enter_ZRV_Pleora)(uint32_t bufferCount);
    void (*Leave_ZRV_Pleora)(void* context);
    int32_t (*InitUsingXML)(void* context, const char* path);
    int32_t (*InitUsingUI)(void* context, void* parentWindow);
    uint8_t (*InitUsingDeviceConnection)(void* context, const DeviceConnection* connection);
    uint8_t (*GetAvailableDeviceList)(void* context, DeviceList* list, uintptr_t option1, uintptr_t option2);
    uint8_t (*GetDeviceFromConnectionString)(void* context, const char* text, DeviceConnection** found); ///< Optional.
    DeviceList* (*NewDeviceList)();
    void (*DeleteDeviceList)(DeviceList* list);
    void (*Disconnect)(void* context);

    uint8_t (*GetDeviceConnection)(void* context, void* connection);       ///< Optional.
    uint8_t (*GetDeviceConnectionObject)(void* context, void* connection); ///< Optional.
    uint8_t (*GetDeviceParameters)(void* context, void* parameters);       ///< Optional.
    uint8_t (*GetDeviceParametersObject)(void* context, void* parameters); ///< Optional.
    int32_t (*SetDeviceParameters)(void* context, const void* parameters); ///< Optional; its result is its own.

    int32_t (*RegisterCallBack)(void* context, LinkFrameCallback* callback, void* user);
    void (*RegisterCallBackError)(void* context, int32_t one, LinkErrorCallback* callback, void* user);
    void (*UnRegisterCallBack)(void* context);
    void (*UnRegisterCallBackError)(void* context);
    void (*RegisterCallBackInfo)(void* context, LinkInfoCallback* callback, void* user); ///< Optional.
    void (*UnRegisterCallBackInfo)(void* context);                                       ///< Optional.
    void (*SignalBufferCB)(void* context, char* handledFrame);

    int32_t (*InitSerialCom)(void* context, int32_t zero, const char* settings);
    int32_t (*SendSerialComFixedSize)(void* context, uint8_t* buffer, int32_t size1, int32_t size2, int32_t size3,
                                      int32_t linkArg);
    int32_t (*SendSerialComVariableSize)(void* context, char* buffer, int32_t commandLength, int32_t bufferSize,
                                         const char* replyTerminator, int32_t linkArg1, int32_t linkArg2);

    int32_t (*GetImageSizeX)(void* context);
    int32_t (*GetImageSizeY)(void* context); ///< Counts the footer's line.
    int32_t (*GetImageSourceBPP)(void* context);
    int32_t (*StartGrabContinuous)(void* context);
    void (*StopGrabContinuous)(void* context);

    uint8_t (*SetDeviceName)(void* context, const char* name);
    uint8_t (*SetIdleTime)(void* context, uintptr_t idleTime);
    uint8_t (*DownLoadNUCTable)(void* context, const char* file, void* null1, void* null2);
    uint8_t (*DownLoadBadPixelsList)(void* context, const char* file, void* null1, void* null2);
    uint8_t (*UpLoadFirmware)(void* context, const char* utf8Path, QC_ProgressCallback progress, void* user);
    uint8_t (*SetDeviceIPConfiguration)(void* context, const void* configuration);
    uint8_t (*SetPvField)(void* context, const char* field, uintptr_t value);
    uint8_t (*SynchronizeWithSystemTime)(void* context);
    uint8_t (*SetRequestTimeout)(void* context, uintptr_t timeout); ///< Optional.
    uint8_t (*GetRequestTimeout)(void* context, uint8_t* timeout);  ///< Optional.
};

} // namespace ZRV::SDK
