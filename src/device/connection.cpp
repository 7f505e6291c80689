// Opening the camera link, finding a camera, connecting to it and letting it go.
#include "device/device.h"
#include "device/hardware_mask.h"
#include "foundation/config.h"
#include "foundation/file.h"
#include "foundation/logger.h"
#include "foundation/plain_logs.h"
#include "foundation/text_stream.h"

namespace ZRV::SDK
{
namespace
{

constexpr uint32_t kMasterRole = 1;

uint32_t ReadBufferCount()
{
    int32_t count = 0;
    ReadConfigSection("buffers").GetInt("count", &count);
    return count;
}

void LeaveContext(void* handle)
try
{
    CameraLink().Leave_ZRV_Pleora(handle);
}
catch (...)
{
    // This runs in a destructor, where an exception would end the process.
}

/// A camera's texts come from the network, so they are written escaped and cannot make a line of their own.
std::string Escaped(const char* text)
{
    return EscapeControls(TextOrEmpty(text));
}

/// @param port The one in use, which config.csv chooses: the record's own is not.
void LogConnection(const DeviceConnection& record, ResultCode result, uint16_t port)
{
    CTextStream line;
    line.AppendTextA(result != QC_OK ? "[ERROR]" : "[OK]").AppendTextA(" (").AppendInt(result).AppendTextA(") ");
    line.AppendTextA("Device: ").AppendTextA(Escaped(record.name).c_str()).AppendTextA(" [");
    line.AppendTextA(Escaped(record.identification).c_str()).AppendTextA("] (A: ");
    line.AppendTextA(Escaped(record.address).c_str()).AppendTextA(")");
    if (record.multicastMode != MulticastRequest::kOff)
        line.AppendTextA(" - Multicast (mode ").AppendInt(record.multicastMode).AppendTextA(") port ").AppendInt(port);
    else
        line.AppendTextA(" - Unicast");
    AppendSDKLog(DecodeTextToNarrow(line).Get());
}

} // namespace

std::shared_ptr<LinkContext> CDevice::OpenLink()
{
    const std::scoped_lock guard(linkLock);
    if (!linkContext.Get() && LoadCameraLinkLibrary())
        if (void* const handle = CameraLink().Enter_ZRV_Pleora(ReadBufferCount()))
            linkContext.Set(std::make_shared<LinkContext>(handle));
    return linkContext.Get();
}

void CDevice::CloseLink()
{
    const std::scoped_lock guard(linkLock);
    if (const auto context = linkContext.Get())
    {
        context->CloseWith(LeaveContext);
        linkContext.Set(nullptr);
        serial.MarkClosed();
    }
}

ResultCode CDevice::Connect()
{
    const std::scoped_lock guard(linkLock);
    if (linkContext.Get())
        return QC_ERR_BUSY;
    return OpenLink() ? QC_OK : QC_ERR_NO_LINK;
}

ResultCode CDevice::GetAvailableDeviceList(DeviceList* list, uintptr_t option1, uintptr_t option2)
{
    const auto context = OpenLink();
    if (!context)
        return QC_ERR_NO_LINK;
    if (CameraLink().GetAvailableDeviceList(context->handle, list, option1, option2) == 0)
        return QC_ERR_REFUSED;

    HardwareMask(HardwareMaskDefault::Profiles); // The first reading fixes the default, even for an empty list.
    for (int32_t index = 0; list != nullptr && index < list->methods->GetCount(list);)
    {
        const DeviceConnection* const entry = list->methods->GetAt(list, index);
        if (entry == nullptr || IsOffered(*entry) || list->methods->RemoveAt(list, index) == 0)
            ++index;
    }
    return QC_OK;
}

ResultCode CDevice::GetDeviceFromConnectionString(const char* text, DeviceConnection*& found)
{
    const auto context = OpenLink();
    if (!context)
        return QC_ERR_NO_LINK;
    if (CameraLink().GetDeviceFromConnectionString == nullptr)
        return QC_ERR_NO_ENTRY_POINT;
    found = nullptr;
    if (CameraLink().GetDeviceFromConnectionString(context->handle, text, &found) == 0)
        return QC_ERR_REFUSED;
    if (found == nullptr || IsOffered(*found))
        return QC_OK;
    found->methods->Destroy(found);
    found = nullptr;
    return QC_ERR_REFUSED;
}

ResultCode CDevice::LoadConfig(const char* xmlPath)
{
    return Reconfigure([&]() -> ResultCode {
        ReadLostSectorValue();
        const auto context = OpenLink();
        if (!context)
            return QC_ERR_NO_LINK;
        // A link may drop its camera for a file that it cannot read, and still answer that it took it.
        if (!IsReadableFile(CHeapStringA(xmlPath).ToWide()))
            return QC_ERR_REFUSED;
        if (CameraLink().InitUsingXML(context->handle, xmlPath) == 0)
            return QC_ERR_REFUSED;
        TakeLinkGeometry();
        JoinMulticast(MulticastRequest::LoadFromXml(xmlPath));
        return QC_OK;
    });
}

ResultCode CDevice::LoadConfigUI(void* parentWindow)
{
    return Reconfigure([&]() -> ResultCode {
        if (const ResultCode opened = Connect(); opened != QC_OK)
            return opened;
        ReadLostSectorValue();
        if (CameraLink().InitUsingUI(linkContext.Get()->handle, parentWindow) == 0)
            return QC_ERR_REFUSED;
        TakeLinkGeometry();
        return QC_OK;
    });
}

ResultCode CDevice::LoadConfigDevice(const DeviceConnection& record)
{
    return Reconfigure([&]() -> ResultCode {
        const auto context = OpenLink();
        if (!context)
            return QC_ERR_NO_LINK;
        ReadLostSectorValue();
        Logger().Log(LogLevel::Result, "LoadconfigDevice %s", Escaped(record.name));
        if (CameraLink().InitUsingDeviceConnection(context->handle, &record) == 0)
            return QC_ERR_REFUSED;

        TakeLinkGeometry();
        const ResultCode result = SetupDevice(record);
        ConfigureMulticast({record.multicastMode, record.multicastRole == kMasterRole,
                            std::string(TextOrEmpty(record.multicastGroup))});
        LogConnection(record, result, multicast.GetPort());
        multicast.Start();
        return QC_OK;
    });
}

ResultCode CDevice::FindDevice()
{
    return Reconfigure([&]() -> ResultCode {
        HaltCapture();
        CloseLink();
        const auto context = OpenLink();
        if (!context)
            return QC_ERR_NO_LINK;
        return CameraLink().InitUsingUI(context->handle, nullptr) != 0 ? QC_OK : QC_ERR_REFUSED;
    });
}

int32_t CDevice::SetDeviceParameters(const void* parameters)
{
    const auto context = OpenLink();
    if (!context)
        return QC_ERR_NO_LINK;
    if (CameraLink().SetDeviceParameters == nullptr)
        return QC_ERR_NO_ENTRY_POINT;
    const int32_t result = CameraLink().SetDeviceParameters(context->handle, parameters);
    // A sector camera's image is a whole turn, and not one of the link's frames.
    if (icpSlot[0].Get().sector_count <= 1)
        TakeLinkGeometry();
    return result;
}

ResultCode CDevice::Disconnect()
{
    return Reconfigure([&] {
        // The threads that end here may be waiting for a callback that waits for the sector scan.
        const CSectorScan::Interruption interruption(processing.sectorScan);
        HaltCapture();
        multicast.Stop();
        processing.FreeMemory();

        // Only now: a chain that still ran would make them anew.
        for (const auto denoiser : {&ChannelImaging::imageDenoise, &ChannelImaging::gpuDenoise})
            for (ChannelImaging& channel : imaging)
                (channel.*denoiser).Release();
        for (ChannelImaging& channel : imaging)
            channel.deadPixels.Release();

        if (const auto context = linkContext.Get())
        {
            Logger().Log(LogLevel::Result, "Disconnect %s",
                         hardwareRecord ? Escaped(hardwareRecord->name) : std::string("<no device>"));
            CameraLink().Disconnect(context->handle);
            serial.MarkClosed();
        }
        return QC_OK;
    });
}

ResultCode CDevice::CleanUp()
{
    return Reconfigure([&] {
        Disconnect();
        KeepHardwareRecord(nullptr);
        CloseLink();
        return QC_OK;
    });
}

void CDevice::TakeLinkGeometry()
{
    // A scanning camera sends its image column by column, so the link's lines are the image's columns.
    const LinkFormat link = ReadLinkFormat(*this);
    channelImage.Change(0, [&](ChannelImage& image) {
        image.SetSize(link.height, link.width);
        image.bitsPerPixel = link.bitsPerPixel;
    });
}

void CDevice::JoinMulticast(const MulticastRequest& request)
{
    ConfigureMulticast(request);
    multicast.Start();
}

void CDevice::ConfigureMulticast(const MulticastRequest& request)
{
    multicast.Configure(request);
    // The set-up may have opened the channel before the role was known.
    if (!master)
        serial.MarkClosed();
}

} // namespace ZRV::SDK
