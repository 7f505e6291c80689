// What tests expect of a camera that shows its pattern, and how they find one.
#pragma once

#include "api/support/rig.h"

#include <functional>
#include <tuple>

namespace Testing
{

using Pixels = std::vector<uint16_t>;

/// The pattern's sectors as they come, with `step` added to each pixel.
inline Pixels SideBySide(const CameraSettings& settings, size_t channel = 0, int64_t turn = 0, uint16_t step = 0)
{
    const int32_t width = settings.channels[channel].width;
    Pixels pixels;
    for (int32_t row = 0; row < settings.channels[channel].height; ++row)
        for (int32_t column = 0; column < width * settings.sectorCount; ++column)
            pixels.push_back(settings.PatternPixel(column % width, row, column / width, turn, channel) + step);
    return pixels;
}

/// The kind, the number and the image number of an EVT_ERROR.
using Error = std::tuple<uint64_t, int64_t, int32_t>;

inline Error AsError(const Received& event)
{
    return {event.size, event.Value(), event.imageNumber};
}

/// Must come before the first discovery, since the mask is read once.
inline void OfferEveryHardwareType(const std::string& moreSettings = "")
{
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n" + moreSettings);
}

/// Sets an instance up, as an application does, for the first camera that the link offers and `wanted` takes.
inline int32_t ConfigureFromDiscovery(QC_Handle device, const std::function<bool(const DeviceConnection&)>& wanted)
{
    DeviceList* list = nullptr;
    EXPECT_EQ(QCX_newDeviceList(device, &list), QC_OK);
    EXPECT_EQ(QCX_GetAvailableDeviceList(device, list, 0, 0), QC_OK);
    int32_t result = QC_ERR_ABSENT;
    for (int32_t index = 0; index < list->methods->GetCount(list) && result == QC_ERR_ABSENT; ++index)
        if (const DeviceConnection* const record = list->methods->GetAt(list, index); wanted(*record))
            result = QCX_loadConfigDevice(device, record);
    EXPECT_EQ(QCX_deleteDeviceList(device, list), QC_OK);
    return result;
}

inline int32_t ConfigureFromDiscovery(QC_Handle device, uint32_t serialNumber)
{
    return ConfigureFromDiscovery(device,
                                  [=](const DeviceConnection& record) { return record.serialNumber == serialNumber; });
}

inline ICP CurrentIcp(QC_Handle device, uint32_t channel = 0)
{
    ICP icp{};
    EXPECT_EQ(QCX_GetICP(device, &icp, QC_ICP_CURRENT, channel), QC_OK);
    return icp;
}

} // namespace Testing
