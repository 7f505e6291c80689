/// @file
/// Callbacks, and the images and events that they receive.
///
/// Each registration has a thread of its own, on which its function is called for one event at a time. The library
/// waits for the function unless the event is marked "posted", so `data` is valid until the function returns and no
/// longer, and a slow function costs frames. Posted events that arrive while it is busy wait for it in order, up to
/// 32; a function that falls further behind misses the older ones, as the newest takes the last one's place.
///
/// A call can still be running when QCX_unregisterCallback() or QCX_stopCapture() returns, and after a stop the
/// panoramas that were complete are still delivered, so calls also start after it. Only QCX_freeInstance() returns
/// once no call runs and none can start.
///
/// A function that throws, or faults (an access violation and the like), is stopped there: the log gets "Exception
/// <code> occurred for Event <event code> in <function's address>" at level 1, the code in hexadecimal (E06D7363 for
/// a C++ exception), and the function is called again for the next event. After a fault, what the function would
/// have cleaned up on its way out, such as the destructors of its local objects, may not have run: a lock that it
/// held stays held.
#ifndef QUORVAN_EVENTS_H
#define QUORVAN_EVENTS_H

#include "base.h"

/// Event codes. A registration names exactly one. A mask of several codes is accepted all the same, and receives
/// nothing.
///
/// EVT_NUC_IN_PROGRESS follows a correction that the camera makes by itself: 1 with each of its frames, on the
/// channel whose sector shows it (on a Korvex U channel 0, whichever sensor corrects), and then 0 once, on channel 0.
/// Those frames are not placed, and the turn that the correction interrupts is lost, on both channels of a Korvex U.
/// A correction that the library computes from images raises none: either kind on a Quorvan I or II or the visible
/// sensor of a Korvex S, and QCX_computeSmartNUC() on a Korvex M.
///
/// EVT_STABILISATION comes only when the stabiliser's settings ask for reports (the report flag, byte 92 of
/// QsStab.dll's settings record), once for each image whose first result is not negative. A stabiliser that is only
/// switched on (QSIX_setState() with 1) stabilises the images and raises nothing; with the flag set it stabilises
/// whatever its state.
///
/// Not every image that the camera began is delivered or reported. The images made during a pause
/// (QCX_pauseCapture()) or a correction by the library, and the frames that a slave skips while its master's runs,
/// are never delivered, not even late, and no EVT_ERROR reports them: the next panorama comes with a number that has
/// skipped theirs. Nor is a turn of which no frame reaches the library, as while a set-up runs: a camera that numbers
/// its turns shows it only by the number that the next one skips.
enum
{
    EVT_IMAGE16 = 0x1,            ///< data: 16-bit pixels; size: bytes.
    EVT_IMAGE8 = 0x2,             ///< data: 8-bit pixels; size: bytes. Never from a Korvex S's visible sensor.
    EVT_ERROR = 0x4,              ///< Posted. size: one of the kinds below; data: a number, not a pointer.
    EVT_PERIPHERALS = 0x8,        ///< data: IPeripherics; size: the status word, which is the footer's sector index.
    EVT_RAW_SECTOR = 0x10,        ///< data: the sector as received; size: bytes to the frame's end; extra: footer.
    EVT_STABILISATION = 0x20,     ///< data: int32_t results; size: how many; image number: the stabiliser's answer.
    EVT_IMAGE16_INFO = 0x40,      ///< As EVT_IMAGE16, in the info form.
    EVT_IMAGE8_INFO = 0x80,       ///< As EVT_IMAGE8, in the info form.
    EVT_STARING16_INFO = 0x100,   ///< A 16-bit staring image, in the info form.
    EVT_STARING8_INFO = 0x200,    ///< An 8-bit staring image, in the info form.
    EVT_ALARMS = 0x400,           ///< data: SurveillanceResultList.
    EVT_GEOMETRY_CHANGED = 0x800, ///< data: the frame that announced the new image size; size: bytes.
    EVT_NUC_IN_PROGRESS = 0x1000, ///< size: 1 for each frame of the camera's correction, then 0. See above.
    EVT_MASTER_TILT = 0x2000,     ///< On a slave. data: MasterTiltState; size: its movement, read as int32_t.
    EVT_CAMERA_MODE = 0x4000,     ///< Posted. size: the camera's new mode, 0 to 7.
    EVT_FRAME_FOOTER = 0x8000,    ///< data: FooterEventRecord.
    EVT_MASTER_STATUS = 0x10000,  ///< Posted. data: a number, 1 when the instance became master.

    // Flags to OR into the event code. Posted events reach only registrations with no flag but their channel's: one
    // for EVT_ERROR | EVTF_INFO_CALL, say, is accepted and receives nothing.
    EVTF_INFO_CALL = 0x1000000,    ///< Call the function as a QC_InfoCallback.
    EVTF_CHANNEL1 = 0x2000000,     ///< Receive the events of channel 1 instead of channel 0.
    EVTF_ALL_CHANNELS = 0x4000000, ///< Receive those of both channels. Panoramas and whole images ignore it.
    EVTF_EXTRA_CALL = 0x8000000    ///< Call the function as a QC_ExtraCallback.
};

/// Kinds of EVT_ERROR.
///
/// Each channel has two panorama buffers, in which images are assembled and wait to be processed. A buffer is free
/// again once the library has copied its image, before the callbacks are handed that copy. When neither is free,
/// EVT_ERROR_NO_BUFFER says that the image was dropped, a whole turn or, while staring, one frame; no image callback
/// comes for it, but EVT_RAW_SECTOR still comes for each of its sectors. Whatever keeps processing an image longer
/// than a turn takes causes it: slow image callbacks, and also the filters, the stabilisation and the conversion to
/// 8 bits. Each staring frame takes a buffer, so a stare that begins while the callbacks of the last panorama still
/// run loses those of its frames, after the second, that come before they have returned.
///
/// A camera of whole images has no panorama buffers: while one image is processed, its newest frame waits. A frame
/// that a newer one takes the place of is dropped in the same way, and so is one that finds no transit buffer
/// (MaxBuffersCount in transit_buffers.xml), whose image number is then -1.
///
/// A callback that the instance waits for before it reads the next frame, for EVT_RAW_SECTOR, EVT_FRAME_FOOTER or
/// EVT_PERIPHERALS, holds up the frames behind it: when it is slower than the camera, up to that many frames wait,
/// and the others are lost. A sector camera's next frame shows the gap, and EVT_ERROR_LOST_SECTORS reports it; while
/// it stares, each frame is an image of its own, and one that is lost so is not reported.
///
/// A turn is handed on at its last sector, and only then: a turn that has that sector is delivered whatever else it
/// lost, its lost sectors filled as `lost_sector_value` says, but one that lacks it is never delivered. It is
/// reported instead, as a dropped image with its own number (EVT_ERROR_NO_BUFFER), once the library knows that it
/// will not end: when the next turn begins, when a stare begins, when the camera's own correction or a master's
/// correction interrupts it, when a set-up or a change of geometry frees its buffer. The same holds for a pass of the
/// sector scan that lacks a chosen sector. A camera whose footers do not number the turns (the Wardline, the
/// Demonstrator and the two sensors of a Korvex U taken as two devices) shows a new turn only by a sector index that
/// falls back: when the frames from a turn's end to past the same point of the next are lost, the two are taken for one
/// turn that lost sectors.
enum
{
    EVT_ERROR_LOST_SECTORS = 1,   ///< data: how many sectors are missing.
    EVT_ERROR_NO_BUFFER = 2,      ///< An image was dropped. data: how many so far; image number: its own.
    EVT_ERROR_WRONG_IMAGE = 3,    ///< A frame is short or its footer is wrong. data: the footer's image type.
    EVT_ERROR_LINK = 4,           ///< data: the camera-link library's code; image number: its parameter.
    EVT_ERROR_SECTOR_POSITION = 5 ///< A sector was taken at an unusual bearing. data: its index.
};

#pragma pack(push, 1)

/// What is known about an image. Fields marked "staring" are NaN, -1 or 0 for other images. A Korvex U's frames do not
/// say its tilt: its staring images take the tilt that was last set or read, and until there is one the elevations
/// are NaN, `elevationPixel` -1 and `elevationOffsetPixel` 0.
typedef struct ImageInfo
{
    uint32_t size;       ///< Of this record.
    uint16_t reserved;   ///< 0xFFFF.
    float pixelRatio;    ///< Staring.
    int32_t sectorCount; ///< -1 for a camera that delivers whole images; 0 for events that carry no image.
    int32_t width;
    int32_t height;
    /// Panoramas from 1 or the camera's own, and staring images from the same count, so that a panorama's number
    /// jumps across a stare; a whole image the number of the transit buffer that carried it, from 0, which says
    /// nothing of order or loss: it goes on across a new set-up or start, and may go back.
    int32_t imageNumber;
    /// The footer's index of the frame that completed the image: a turn's last sector, or while staring the staring
    /// frame's own. As `sectorCount` otherwise.
    int32_t sectorIndex;
    uint64_t seconds;             ///< Since 1970 in UTC, unless the camera link stamps the frames itself.
    uint32_t milliseconds;        ///< Multiplied by 1000, 0 to 999000, for a camera that delivers whole images.
    float bearing;                ///< Staring, degrees.
    float elevation;              ///< Staring, degrees.
    int32_t bearingPixel;         ///< Staring.
    int32_t elevationPixel;       ///< Staring.
    uint8_t targetReached;        ///< Staring: 1 within 0.1 degree of the direction last asked for (see QCX_setTiltEx).
    float elevationOffset;        ///< Staring: degrees since staring began.
    int32_t elevationOffsetPixel; ///< Staring: the same in rows.
    float azimuthStart;           ///< Left edge, degrees.
    float azimuthEnd;             ///< Right edge, degrees.
    float elevationStart;         ///< Staring: lower edge, degrees.
    float elevationEnd;           ///< Staring: upper edge, degrees.
} ImageInfo;

/// The last line of a frame, in which the camera describes it.
typedef struct FooterEventRecord
{
    uint32_t kind; ///< Which layout: 1, 2 or 3.
    const uint8_t* footer;
    uint32_t size; ///< Bytes: 448, 424 or 50.
} FooterEventRecord;

/// The master's tilt, in degrees.
typedef struct MasterTiltState
{
    double tilt;
    double lowest;
    double highest;
    int32_t movement; ///< 1 up, -1 down, 0 at rest.
} MasterTiltState;

#pragma pack(pop)

QC_ASSERT_SIZE(ImageInfo, 83);
QC_ASSERT_OFFSET(ImageInfo, pixelRatio, 6);
QC_ASSERT_OFFSET(ImageInfo, seconds, 30);
QC_ASSERT_OFFSET(ImageInfo, targetReached, 58);
QC_ASSERT_OFFSET(ImageInfo, azimuthStart, 67);
QC_ASSERT_SIZE(FooterEventRecord, 16);
QC_ASSERT_OFFSET(FooterEventRecord, footer, 4);
QC_ASSERT_SIZE(MasterTiltState, 28);

/// The form used unless the event code or a flag asks for another.
typedef void (*QC_PlainCallback)(void* data, uint64_t size, int32_t imageNumber, uint32_t id);
/// The form of the `_INFO` codes and of EVTF_INFO_CALL.
typedef void (*QC_InfoCallback)(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
/// The form of EVTF_EXTRA_CALL.
typedef void (*QC_ExtraCallback)(void* data, uint64_t size, int32_t imageNumber, uint32_t id, uint64_t extra);
/// Any of the three, cast to this type for the registration.
typedef void (*QC_Callback)(void);

/// Registers a function for one event. The registration lasts until it is removed or the instance is freed. Waits
/// for the list of registrations as QCX_unregisterCallback() does.
///
/// Only a Korvex U has a channel 1, and it has only the images, the staring images, the raw sectors,
/// EVT_STABILISATION and the EVT_ERROR kinds 1 to 3 of that channel. Every other
/// event comes on channel 0: a registration for it with EVTF_CHANNEL1, EVT_FRAME_FOOTER | EVTF_CHANNEL1 say, is
/// taken and never called, since every footer comes on channel 0, a Korvex U's too. So is a mask of flags alone, or
/// one with a bit that is neither a code nor a flag.
/// @param mode 1 for channel 1, which takes only EVT_IMAGE16, EVT_IMAGE8 (also with EVTF_INFO_CALL), the staring
///        images, raw sectors and EVT_NUC_IN_PROGRESS, which never comes there; otherwise channel 0. Channel 1's
///        other events, EVT_IMAGE16_INFO and EVT_IMAGE8_INFO among them, are registered with mode 0 and
///        EVTF_CHANNEL1.
/// @return An identifier, from 2 up; QC_ERR_NOT_READY before the link is open; QC_ERR_FAILED for a null function
///         or an empty mask, which is 0 or one with the top bit (0x80000000) set; QC_ERR_CHANNEL_EVENT, which is
///         positive but never an identifier; QC_ERR_NOT_OBTAINED.
QC_API int32_t QCX_registerCallback(QC_Handle device, uint32_t mask, QC_Callback function, int32_t mode);
QC_API int32_t QC_registerCallback(uint32_t mask, QC_Callback function, int32_t mode);

/// As QCX_registerCallback(), with a value that the info form hands back.
QC_API int32_t QCX_registerImageCallback(QC_Handle device, uint32_t mask, QC_Callback function, void* user,
                                         int32_t mode);
QC_API int32_t QC_registerImageCallback(uint32_t mask, QC_Callback function, void* user, int32_t mode);

/// Removes a registration. It does not wait for the function: a call that is already under way runs to its end, also
/// after this has returned. QCX_freeInstance() waits for every call. It does wait for the list of registrations,
/// which capture holds briefly for each event it raises: up to 250 tries 10 ms apart, 2.5 s at most.
/// @return QC_OK, also for an unknown identifier; QC_ERR_NOT_OBTAINED when the list stayed taken for all 250.
QC_API int32_t QCX_unregisterCallback(QC_Handle device, int32_t id);
QC_API int32_t QC_unregisterCallback(int32_t id);

/// The same as QCX_unregisterCallback().
QC_API int32_t QCX_unregisterImageCallback(QC_Handle device, int32_t id);
QC_API int32_t QC_unregisterImageCallback(int32_t id);

#endif
