/// @file
/// Replacing a camera's firmware.
#ifndef QUORVAN_FIRMWARE_H
#define QUORVAN_FIRMWARE_H

#include "base.h"

/// Told how far the upload has come. For a Korvex M it is called on the thread that called QCX_uploadFirmware(), at
/// once and then every 200 ms, with a total of 100; otherwise the camera-link library calls it as it sees fit.
typedef void (*QC_ProgressCallback)(void* user, int32_t total, int32_t done);

/// Uploads a firmware file and blocks until that is over. A Korvex M takes an Intel HEX file whose data fit its
/// flash of 128 KiB from the first record on, which is checked before the camera is touched; the Korvex S, X and U,
/// and every ".rbf" file, go through the camera-link library. A slave uploads nothing and answers QC_OK, whatever
/// the file; any other camera, and an instance without one, upload nothing and answer QC_OK for a file that can be
/// read.
/// A Korvex M's upload holds the instance's serial channel from the version query to the boot loader's exit:
/// meanwhile every other function of the instance that sends commands answers QC_ERR_BUSY with nothing sent (the
/// getters that answer their reading answer -1). Another instance set up for the same camera is not held: what it
/// sends meanwhile reaches the boot loader between its steps, so keep such instances from commanding the camera
/// until the upload has returned.
/// @param path UTF-8.
/// @param progress May be null.
/// @return QC_OK; QC_ERR_UNAVAILABLE, before anything is sent, for a file that is missing, empty or a folder;
///         QC_ERR_FAILED, with nothing sent, while another upload to the same camera runs, from this instance or
///         another one of the process set up for the camera's address; QC_ERR_FAILED; QC_ERR_NO_LINK. For a Korvex
///         M also QC_ERR_UNSUPPORTED for firmware too old to be replaced, QC_ERR_UNAVAILABLE for a bad file (one
///         larger than the flash, and one cut short at the end of a record, which lacks the end-of-file record,
///         among them) or a camera that does not answer, and -4 when writing failed: the flash is then empty and
///         the camera stays in its boot loader, so the upload is repeated with `skipBootEntry`.
///         QC_ERR_FAILED from a boot loader that stops answering can leave the flash empty as well.
QC_API int32_t QCX_uploadFirmware(QC_Handle device, const char* path, QC_ProgressCallback progress, void* user);
QC_API int32_t QC_uploadFirmware(const char* path, QC_ProgressCallback progress, void* user);

/// As QCX_uploadFirmware(), with a UTF-16 path. `skipBootEntry` is only for a Korvex M that is already in its boot
/// loader, as after -4: one that runs its firmware takes none of the boot loader's commands, and the upload answers
/// -4 with the flash untouched.
QC_API int32_t QCX_uploadFirmwareW(QC_Handle device, const QC_WideChar* path, QC_ProgressCallback progress, void* user,
                                   uint8_t skipBootEntry);
QC_API int32_t QC_uploadFirmwareW(const QC_WideChar* path, QC_ProgressCallback progress, void* user,
                                  uint8_t skipBootEntry);

#endif
