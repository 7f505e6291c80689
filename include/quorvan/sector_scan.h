/// @file
/// The sector scan of the Korvex M: the camera scans chosen angles only, and a background fills the rest.
///
/// The scanning cameras, the Quorvan I and II, have no part in it: they deliver whole images. Their set-up by
/// QCX_loadConfigDevice() takes about 200 ms, where that of the others takes a few, since it selects the camera on
/// the serial channel twice, 100 ms apart.
#ifndef QUORVAN_SECTOR_SCAN_H
#define QUORVAN_SECTOR_SCAN_H

#include "base.h"

/// Degrees across the panorama, from 0 at its left edge to 360 at its right. They are the camera's own: in a
/// panorama turned by QCX_setOrientation() the chosen angles show mirrored, from 360 - end to 360 - start.
typedef struct SectorRange
{
    double start;
    double end;
} SectorRange;

typedef struct SectorScanSettings
{
    uint8_t usePanoramicBackground; ///< 1: the last whole panorama; 0: zeros.
    const SectorRange* sectors;     ///< Null keeps the present ranges.
    uint32_t count;
} SectorScanSettings;

QC_ASSERT_SIZE(SectorRange, 16);
QC_ASSERT_SIZE(SectorScanSettings, 24);
QC_ASSERT_OFFSET(SectorScanSettings, sectors, 8);
QC_ASSERT_OFFSET(SectorScanSettings, count, 16);

/// Chooses the background and the ranges, and on a Korvex M sends the ranges to the camera. Sends commands.
/// Any other camera, and an instance not yet set up or cleaned up, keeps the settings and sends nothing: on a
/// Korvex M set up later, QCX_SetSectorScan() answers QC_ERR_ARGUMENT until they are given again. Ranges sent
/// before a clean-up stay with the instance and the camera, and a start after a new set-up scans them.
/// Each range ends to the right of its start: one that would wrap round 360 is given as two. A range that ends
/// where it starts chooses nothing, and an array with a count of 0 chooses nothing at all: the camera is then told
/// so, and QCX_SetSectorScan(device, 1) answers QC_ERR_ARGUMENT.
/// @return QC_OK, also where nothing is sent; QC_ERR_ARGUMENT, with nothing changed, for an angle outside 0 to 360
///         or a range that ends before its start; QC_ERR_ARGUMENT also for ranges that the camera refuses;
///         QC_ERR_FAILED for null settings, an unexpected reply, or a serial channel that does not open, also on a
///         slave; QC_ERR_SERIAL.
QC_API int32_t QCX_SetSectorScanSettings(QC_Handle device, const SectorScanSettings* settings);
QC_API int32_t QC_SetSectorScanSettings(const SectorScanSettings* settings);

/// Starts or stops the scan. Sends commands, and blocks while the mode given to QCX_SetKorvexMode() is 6 or 7.
/// @return QC_OK; QC_ERR_ARGUMENT when the camera does not hold the chosen ranges, so for a start on any camera but
///         a Korvex M and on a slave; QC_ERR_FAILED after waiting for five minutes; the serial result of a start.
QC_API int32_t QCX_SetSectorScan(QC_Handle device, int8_t on);
QC_API int32_t QC_SetSectorScan(int8_t on);

/// Tells the library the camera's mode, as EVT_CAMERA_MODE reported it. In mode 2 the background is filled in, and
/// each pass of the scan over all the chosen sectors becomes a panorama of its own, with the camera's number for
/// that pass, once the next pass (or the camera's next whole turn) begins, whether that comes before or after the
/// mode is told again. A pass is composed with the ranges that it was scanned under, those chosen before it began or,
/// as the camera takes a new mask at its next sector, those chosen while it ran. A pass that lacks a sector of those
/// ranges is not delivered: one that the camera cut short by a stop, a lost sector, a change of ranges, or its own
/// correction, and the last one when the scan stopped by itself for want of a whole panorama. Each such pass is
/// reported as a dropped image with its number (EVT_ERROR_NO_BUFFER), as a turn that lacks its last sector is, and so
/// is a whole pass whose ranges have been chosen again eight times before it could be composed. The camera abandons
/// the turn under way when the scan starts, which is reported in the same way. Until the application tells mode 2,
/// each pass is followed as a turn that lacks sectors: EVT_ERROR_LOST_SECTORS comes with each, and it is delivered
/// when it holds the turn's last sector, and else reported. A pass that finds no whole panorama for the background it
/// asks for, and so stops the scan, is reported too, and so is each that comes while the scan waits for one.
QC_API int32_t QCX_SetKorvexMode(QC_Handle device, uint32_t mode);
QC_API int32_t QC_SetKorvexMode(uint32_t mode);

#endif
