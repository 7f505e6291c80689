/// @file
/// The size of the images, and the parameters that turn sectors into a panorama.
#ifndef QUORVAN_GEOMETRY_H
#define QUORVAN_GEOMETRY_H

#include "base.h"

/// The lens as one side of the sensor sees it.
typedef struct ICPSide
{
    double r, s, t; ///< A ray at tangent T from the axis lands t T (1 + s T^2 + r T^4) pixels from it.
    double axis;    ///< Rotation about the optical axis, radians.
    double x, y;    ///< Shift of the optical axis, sensor pixels.
} ICPSide;

/// The image correction parameters of one channel.
typedef struct ICP
{
    double tilt;  ///< Elevation of the optical axis, radians.
    double field; ///< Vertical field that the panorama covers, radians.
    ICPSide side[2];
    int32_t sector_width;
    int32_t sector_height;
    int32_t width; ///< Of the panorama.
    int32_t height;
    int32_t sector_count; ///< Per turn.
    int32_t compensationType;
    int32_t sector_type;   ///< The image type that the footers must announce.
    int32_t enabled;       ///< Who corrects the geometry: 0 the camera, 1 the library, -1 by the sector's format.
    int32_t first_sector;  ///< Index of the first sector of a turn.
    int32_t display_count; ///< Sectors shown; 0 for all.
    int32_t display_width;
    int32_t display_height;
    int32_t maximum_count; ///< Limit on the sector count that a footer announces.
    int32_t acquisition_mode;
    double sector_pixelRatio; ///< Horizontal scale of the sector's pixels; 0 counts as 1.
    int32_t method;           ///< Placement method, 9 on the graphics processor. Negative: ask the camera for the lens.
    int32_t num_threads;      ///< For methods 7 and 8.
} ICP;

QC_ASSERT_SIZE(ICP, 184);
QC_ASSERT_OFFSET(ICP, side, 16);
QC_ASSERT_OFFSET(ICP, sector_width, 112);
QC_ASSERT_OFFSET(ICP, sector_pixelRatio, 168);

/// Where QCX_GetICP() reads.
enum
{
    QC_ICP_CURRENT = 0,
    QC_ICP_BACKUP = 1
};

/// Who corrects the geometry of the panorama, and with which parameters.
enum
{
    QC_CORRECTION_NONE = 0,
    QC_CORRECTION_CAMERA = 1,     ///< The camera where it can; otherwise the processor with the camera's lens.
    QC_CORRECTION_GPU_CAMERA = 2, ///< The graphics processor with the camera's lens.
    QC_CORRECTION_FILE = 3,       ///< The processor with the correction file's lens.
    QC_CORRECTION_GPU_FILE = 4    ///< The graphics processor with the correction file's lens.
};

/// Reads the ratio of a pixel's vertical to its horizontal angle. @return QC_OK, or QC_ERR_NOT_READY before a set-up.
QC_API int32_t QCX_getPixelRatio(QC_Handle device, double* ratio, int32_t channel);
QC_API int32_t QC_getPixelRatio(double* ratio, int32_t channel);

/// Reads the fields of view in degrees; either pointer may be null.
/// @return QC_OK; QC_ERR_NOT_READY before a set-up, and for a camera whose field is not known: the visible sensor of
///         a Korvex S.
QC_API int32_t QCX_getFields(QC_Handle device, double* horizontal, double* vertical);
QC_API int32_t QC_getFields(double* horizontal, double* vertical);

/// Reads the number of sectors in channel 0's images, 1 for a camera that delivers whole images.
QC_API int32_t QCX_getNbSectors(QC_Handle device, uint32_t* count);
QC_API int32_t QC_getNbSectors(uint32_t* count);

/// Reads the size of one sector in pixels.
QC_API int32_t QCX_getSectorSize(QC_Handle device, uint32_t* width, uint32_t* height, uint32_t channel);
QC_API int32_t QC_getSectorSize(uint32_t* width, uint32_t* height, uint32_t channel);

/// With any `on` but 0, makes a channel deliver raw sectors only and build no panorama. Reconfigures.
/// @return QC_OK, or QC_ERR_BUSY while capture runs.
QC_API int32_t QCX_SetSectorProcessingOnly(QC_Handle device, uint8_t on, int32_t channel);
QC_API int32_t QC_SetSectorProcessingOnly(uint8_t on, int32_t channel);

/// Reads the flag exactly as QCX_SetSectorProcessingOnly() was given it; 0 until then.
QC_API int32_t QCX_GetSectorProcessingOnly(QC_Handle device, uint8_t* on, uint32_t channel);
QC_API int32_t QC_GetSectorProcessingOnly(uint8_t* on, uint32_t channel);

/// Reads the parameters in use, or those that restoring the backup would load. Where the camera holds its lens
/// (`method` negative), the backup's tilt and lens are the file's, which a restore does not put to use (see below).
/// @return QC_OK; QC_ERR_FAILED for another source; QC_ERR_NO_MODEL, QC_ERR_NO_BACKUP or QC_ERR_UNAVAILABLE.
QC_API int32_t QCX_GetICP(QC_Handle device, ICP* icp, int32_t source, uint32_t channel);
QC_API int32_t QC_GetICP(ICP* icp, int32_t source, uint32_t channel);

/// This and QCX_BackupICPFile() need the correction file to exist: docs/guide.md tells what they do without it.
/// Puts new parameters to use, writes their tilt, t and axis to the channel's correction file (and to the camera
/// when `method` is negative) and starts capture. Reconfigures. Sends commands. The file is written anew from its
/// values, one line of section, key and value each in their order: comments, lines without two semicolons, text after
/// a third and the earlier lines of a key given twice go. Its numbers are written as the application's C run-time
/// locale has them, which may put a comma before the decimals; the library reads a point and a comma alike, so the
/// file means the same to every process. Where `method` is negative, what is in use afterwards is what the camera
/// gives back, rounded as the camera keeps it.
/// @return QC_OK; QC_ERR_ARGUMENT for parameters that cannot work; QC_ERR_NO_MODEL, also after QCX_CleanUp(), as
///         for the two below; QC_ERR_BACKUP when the backup cannot be written;
///         QC_ERR_FAILED when the file cannot be read or written. After a failure nothing has changed: neither the
///         file nor its backup is replaced before both are written.
QC_API int32_t QCX_UpdateICPFile(QC_Handle device, const ICP* icp, uint8_t backup, uint32_t channel);
QC_API int32_t QC_UpdateICPFile(const ICP* icp, uint8_t backup, uint32_t channel);

/// Copies the correction file of each channel into the folder "backup" beside it.
/// @return QC_OK, QC_ERR_NO_MODEL or QC_ERR_BACKUP.
QC_API int32_t QCX_BackupICPFile(QC_Handle device);
QC_API int32_t QC_BackupICPFile(void);

/// Copies the backup over the channel's correction file, loads it and starts capture. Reconfigures. Sends commands.
/// The backup's tilt and lens are not written to the camera: where it holds its lens (`method` negative), those that an
/// update gave it stay in use.
/// @return QC_OK, QC_ERR_NO_MODEL, QC_ERR_NO_BACKUP or QC_ERR_RESTORE.
QC_API int32_t QCX_RestoreICPBackup(QC_Handle device, uint32_t channel);
QC_API int32_t QC_RestoreICPBackup(uint32_t channel);

/// May send a command.
/// @return A QC_CORRECTION_ value; QC_ERR_NOT_OBTAINED when the camera does not say; QC_ERR_UNSUPPORTED for the
///         scanning camera and QC_ERR_FAILED for the Korvex S visible sensor, whose whole images have no choice.
QC_API int32_t QCX_GetPanoramicCorrectionMode(QC_Handle device, int32_t channel);
QC_API int32_t QC_GetPanoramicCorrectionMode(int32_t channel);

/// Reloads the channel's parameters for a QC_CORRECTION_ value (any other counts as QC_CORRECTION_GPU_CAMERA) and
/// starts capture. Reconfigures. Sends commands.
/// @return QC_OK; QC_ERR_ARGUMENT before a set-up; QC_ERR_UNSUPPORTED, with nothing changed and capture going on,
///         for the scanning camera and the Korvex S visible sensor, whose whole images are never placed.
QC_API int32_t QCX_SetPanoramicCorrectionMode(QC_Handle device, uint32_t mode, int32_t channel);
QC_API int32_t QC_SetPanoramicCorrectionMode(uint32_t mode, int32_t channel);

/// Gives the path of the channel's correction file. With a null buffer it stores the path's length; otherwise the
/// buffer holds `*length` + 1 bytes. Sends commands.
/// @return QC_OK; QC_ERR_BUFFER_SIZE when the path was cut; QC_ERR_FAILED for a null length; QC_ERR_NO_MODEL;
///         QC_ERR_ARGUMENT before a set-up.
QC_API int32_t QCX_GetCSVfile(QC_Handle device, uint32_t* length, char* buffer, int32_t channel);
QC_API int32_t QC_GetCSVfile(uint32_t* length, char* buffer, int32_t channel);

#endif
