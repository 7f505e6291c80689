/// @file
/// Finding a camera and setting an instance up for it.
/// docs/guide.md tells what connection strings are, and how instances share a camera as master and slaves.
#ifndef QUORVAN_CONNECTION_H
#define QUORVAN_CONNECTION_H

#include "base.h"

typedef struct DeviceConnection DeviceConnection;
typedef struct DeviceList DeviceList;

typedef struct DeviceConnectionMethods
{
    void (*reserved[4])(void);
    DeviceConnection* (*Clone)(const DeviceConnection* self);
    void (*Destroy)(DeviceConnection* self);
} DeviceConnectionMethods;

/// One camera, as the camera-link library describes it. That library makes these objects, and they may be longer
/// than what is shown here: copy one with `Clone`, never by assignment.
struct DeviceConnection
{
    const DeviceConnectionMethods* methods;
    uint8_t reserved0[4];
    uint32_t hardwareType; ///< 1 to 9.
    uint32_t revision;
    uint32_t serialNumber;
    float verticalField; ///< Degrees.
    uint8_t flag;
    uint8_t reserved1[11];
    uint32_t variant; ///< Channel 0: 1 to 3 and 6 are processed infrared modes, 4 and 5 a visible sensor.
    uint8_t reserved2[4];
    const char* name;
    const char* address;
    uint8_t reserved3[24];
    const char* identification;
    uint8_t reserved4[48];
    int32_t multicastMode;  ///< 0 unicast, 1 multicast.
    uint32_t multicastRole; ///< 1 master.
    const char* multicastGroup;
    int32_t multicastPort;
    uint8_t reserved5[8];
    uint32_t mode; ///< Channel 0: 1 to 3 are 14-bit pixels, 4 and 5 10-bit pixels.
    uint8_t reserved6[4];
    uint32_t imageMode; ///< Channel 0.
    uint8_t reserved7[4];
    struct
    {
        uint8_t mode;
        uint8_t imageMode;
        uint8_t variant;
        uint8_t reserved;
    } channel1; ///< Hardware type 9 only; all zero when there is no second channel.
};

QC_ASSERT_OFFSET(DeviceConnectionMethods, Destroy, 5 * 8);
QC_ASSERT_OFFSET(DeviceConnection, hardwareType, 12);
QC_ASSERT_OFFSET(DeviceConnection, flag, 28);
QC_ASSERT_OFFSET(DeviceConnection, variant, 40);
QC_ASSERT_OFFSET(DeviceConnection, name, 48);
QC_ASSERT_OFFSET(DeviceConnection, identification, 88);
QC_ASSERT_OFFSET(DeviceConnection, multicastMode, 144);
QC_ASSERT_OFFSET(DeviceConnection, multicastPort, 160);
QC_ASSERT_OFFSET(DeviceConnection, mode, 172);
QC_ASSERT_OFFSET(DeviceConnection, imageMode, 180);
QC_ASSERT_OFFSET(DeviceConnection, channel1, 188);

typedef struct DeviceListMethods
{
    void (*reserved0)(void);
    int32_t (*GetCount)(const DeviceList* self);
    void (*reserved2)(void);
    DeviceConnection* (*GetAt)(DeviceList* self, size_t index); ///< The list keeps the entry. May be null.
    uint8_t (*RemoveAt)(DeviceList* self, size_t index);
} DeviceListMethods;

/// The camera-link library's list of discovered cameras.
struct DeviceList
{
    const DeviceListMethods* methods;
};

QC_ASSERT_OFFSET(DeviceListMethods, RemoveAt, 4 * 8);

/// Opens the instance's camera-link context and nothing more.
/// @return QC_OK, QC_ERR_NO_LINK, or QC_ERR_BUSY when it is already open.
QC_API int32_t QCX_connect(QC_Handle device);
QC_API int32_t QC_connect(void);

/// Makes an empty list, to be freed with QCX_deleteDeviceList(). Opens the link.
/// @return QC_OK, or QC_ERR_FAILED when the camera-link library makes none.
QC_API int32_t QCX_newDeviceList(QC_Handle device, DeviceList** list);
QC_API int32_t QC_newDeviceList(DeviceList** list);

/// Frees a list and its entries. Opens the link.
QC_API int32_t QCX_deleteDeviceList(QC_Handle device, DeviceList* list);
QC_API int32_t QC_deleteDeviceList(DeviceList* list);

/// Searches for cameras and fills the list with those that the hardware mask offers. Blocks during the search.
/// The two options reach the camera-link library unchanged. Opens the link.
/// @return QC_OK or QC_ERR_REFUSED.
QC_API int32_t QCX_GetAvailableDeviceList(QC_Handle device, DeviceList* list, uintptr_t option1, uintptr_t option2);
QC_API int32_t QC_GetAvailableDeviceList(DeviceList* list, uintptr_t option1, uintptr_t option2);

/// Looks one camera up. The caller frees what it receives, which may be null, with `Destroy`. Opens the link.
/// @return QC_OK, QC_ERR_NO_ENTRY_POINT, or QC_ERR_REFUSED when it is not found or not offered.
QC_API int32_t QCX_GetDeviceFromConnectionString(QC_Handle device, const char* text, DeviceConnection** connection);
QC_API int32_t QC_GetDeviceFromConnectionString(const char* text, DeviceConnection** connection);

/// Connects to a camera and sets the instance up for it: camera type, correction parameters, geometry, multicast.
/// A capture that was running goes on afterwards, in the new camera's geometry; only a set-up that leaves a camera
/// of whole images as it was lets its frames flow meanwhile. The instance keeps a clone of the record.
/// For multicast the process must have started Windows Sockets. Opens the link. Reconfigures. Sends commands.
/// @return QC_OK once the link has accepted the camera, or QC_ERR_REFUSED. How the set-up went is a line of
///         SDK.log, in %ALLUSERSPROFILE%\ZRV\Tirano\Logs, which is written only when that folder exists. It tells
///         only what the set-up itself sees. A correction file with a size or a sector count that no image can be
///         made with gives that line [ERROR] (-3), and the levelled log the file and the value, at level 1.
///         Multicast starts after it, and no log tells when its sockets do not open, as without Windows Sockets.
///         The instance keeps its role and neither sends nor hears; on a slave QCX_computeNUC(), which asks the
///         master, then answers QC_ERR_NOT_READY.
QC_API int32_t QCX_loadConfigDevice(QC_Handle device, const DeviceConnection* connection);
QC_API int32_t QC_loadConfigDevice(const DeviceConnection* connection);

/// Configures the camera link and multicast from an XML file; QCX_loadProfile() then names the kind of camera.
/// Multicast sockets that do not open go as unseen as with QCX_loadConfigDevice(). Opens the link. Reconfigures.
/// A file that does not load as XML still configures the link as far as the camera-link library takes it. A capture
/// that runs then gives no more images, and reports nothing, until QCX_loadConfigDevice() sets up a camera again.
/// @return QC_OK, QC_ERR_NO_LINK, or QC_ERR_REFUSED with nothing changed and capture going on for a path that names
///         no file that can be read (missing, empty, too long, a folder).
QC_API int32_t QCX_loadConfig(QC_Handle device, const char* xmlPath);
QC_API int32_t QC_loadConfig(const char* xmlPath);

/// Opens a context and blocks while the user chooses a camera in the camera-link library's dialog. Reconfigures.
/// @return QC_OK, QC_ERR_NO_LINK, QC_ERR_REFUSED, or QC_ERR_BUSY when a context is already open.
QC_API int32_t QCX_loadConfigUI(QC_Handle device, void* parentWindow);
QC_API int32_t QC_loadConfigUI(void* parentWindow);

/// Stops capture, replaces the context by a new one and shows the dialog. Takes no geometry over. Reconfigures.
/// @return QC_OK, QC_ERR_NO_LINK or QC_ERR_REFUSED.
QC_API int32_t QCX_findDevice(QC_Handle device);
QC_API int32_t QC_findDevice(void);

/// Stops capture and multicast, frees the image buffers and releases the camera. The context and the registrations
/// stay. Reconfigures.
QC_API int32_t QCX_disconnect(QC_Handle device);
QC_API int32_t QC_disconnect(void);

/// Disconnects, forgets the camera and closes the context. Does nothing in one of the instance's own callbacks.
/// The hardware type reads 0 afterwards, QCX_UpdateICPFile(), QCX_BackupICPFile() and QCX_RestoreICPBackup()
/// answer QC_ERR_NO_MODEL, and QCX_GetCSVfile() QC_ERR_ARGUMENT; but the
/// geometry queries (QCX_GetICP(), QCX_getImageStatus(), QCX_getFields() and the like) still answer QC_OK with the
/// last camera's values, and a function that sends commands answers as the last camera's kind does without its
/// serial channel. Set the instance up again before using it.
QC_API void QCX_CleanUp(QC_Handle device);
QC_API void QC_CleanUp(void);

#endif
