// The rules that fit a model's record to the frames of a camera, and the images that follow from it.
#pragma once

#include "camera/channel_image.h"
#include "camera/icp.h"

#include <optional>

namespace ZRV::SDK
{

/// The frames as the camera link announces them.
struct LinkFormat
{
    int32_t width = 0;
    int32_t height = 0; ///< With the footer's line, when the camera sends one.
    int32_t bitsPerPixel = 0;
};

/// Where a frame's footer starts.
struct FooterPosition
{
    static FooterPosition AfterRows(int32_t width, int64_t rows)
    {
        return {width > 0 && rows >= 0 ? rows * width : -1};
    }
    static FooterPosition InLastRow(int32_t width, int32_t height) { return AfterRows(width, int64_t{height} - 1); }

    int64_t footerOffset = -1; ///< Pixels. Negative when it is not known.
};

/// A product that does not fit becomes the nearest limit, which is too large for any check to accept.
int32_t MultiplySizes(int32_t left, int32_t right);

/// Takes the vertical field from the hardware record, for the cameras that know theirs better than their model does.
void TakeFieldFromRecord(ICP& icp, const DeviceConnection& record, CameraType type);

/// Takes the sector size from the link, for a camera that sends one sector and a footer line in each frame.
void TakeSectorSize(ICP& icp, const LinkFormat& link);

/// Gives a sector count that the record leaves unlimited its largest value.
void DefaultMaximumCount(ICP& icp);

/// Lets the sector's format decide who corrects the geometry, where the record leaves that open.
void DecideWhoCorrects(ICP& icp);

/// Makes the panorama a plain row of sectors, as it is when the library does not correct it.
void LaySectorsSideBySide(ICP& icp);

/// Fits a record from the model table or a correction file to a camera.
void ApplySizeRules(ICP& icp, CameraType type, const LinkFormat& link, bool sectorProcessingOnly);

FooterPosition GetFooterPosition(const ICP& icp, CameraType type, const LinkFormat& link);

/// Gives the image the size of the panoramas that this camera makes with this record.
void SizeImageFor(ChannelImage& image, const ICP& icp, CameraType type);

/// A value of a channel's record that no image can be made with.
struct SizeFault
{
    explicit operator bool() const { return field != nullptr; }

    const char* field = nullptr; ///< As the correction file names it; null when the sizes can work.
    int32_t value = 0;
};

/// The first value, in the order in which the record's sizes build on one another, that keeps the channel from making
/// images. A record of fewer than two sectors makes whole images, and cannot when the model delivers sectors and the
/// record has none.
SizeFault FindSizeFault(const ICP& icp, const ChannelImage& image, bool deliversSectors);

/// The one check of a sector channel's sizes. All that reads a sector or writes a panorama relies on it.
/// @return The record with a display size that fits the image; nothing when there is none.
std::optional<ICP> CheckSectorGeometry(ICP icp, const ChannelImage& image);

} // namespace ZRV::SDK
