/*
 * Loads the camera-link library on demand and fills one table of its functions that all callers
 * share. LoadCameraLinkLibrary does the binding under a lock; CameraLink and ReadLinkFormat read
 * the table without one, so they rely on a load that has already succeeded. ReadLinkFormat takes
 * the presence of a device context as the sign of that.
 */
#include "link/camera_link.h"

#include "foundation/process_wide.h"
#include "platform/process.h"

namespace ZRV::SDK
{
namespace
{

// NotLoaded allows another attempt, whereas Bound and Failed are final, so the table is filled at
// most once.
enum class Binding
{
    NotLoaded,
    Bound,
    Failed
};

CameraLinkEntryPoints entryPoints{};

bool BindEntryPoints(void* library)
{
    // Nothing calls these, but a library without them is not the one that we know.
    constexpr std::array kUnused{"SendSerialCom", "IsScanLine",        "GetImageInfos",    "GetImageDestBPP",
                                 "GetImageFPS",   "GetFramesAcquired", "GetFramesTrashed", "GrabOneFrame",
                                 "Draw",          "GetDrawBuffer",     "GrabOneFrameEx1"};
    const auto exists = [&](const char* name) { return Platform::FindSymbol(library, name) != nullptr; };

// The name serves both as the exported symbol and as the table's member, so the two must be
// spelled alike.
#define BIND(name) Platform::BindSymbol(library, #name, entryPoints.name)
    // The results of this group are dropped: a library without these functions still binds, so a
    // caller can't take their pointers for granted.
    BIND(GetDeviceFromConnectionString);
    BIND(GetDeviceConnection);
    BIND(GetDeviceConnectionObject);
    BIND(GetDeviceParameters);
    BIND(GetDeviceParametersObject);
    BIND(SetDeviceParameters);
    BIND(RegisterCallBackInfo);
    BIND(UnRegisterCallBackInfo);
    BIND(SetRequestTimeout);
    BIND(GetRequestTimeout);

    // The chain stops at the first name that is missing, which leaves the table partly filled;
    // LoadCameraLinkLibrary then answers false from that call on.
    return BIND(Enter_ZRV_Pleora) && BIND(Leave_ZRV_Pleora) && BIND(InitUsingXML) && BIND(InitUsingUI) &&
           BIND(InitUsingDeviceConnection) && BIND(GetAvailableDeviceList) && BIND(NewDeviceList) &&
           BIND(DeleteDeviceList) && BIND(Disconnect) && BIND(RegisterCallBack) && BIND(RegisterCallBackError) &&
           BIND(UnRegisterCallBack) && BIND(UnRegisterCallBackError) && BIND(SignalBufferCB) && BIND(InitSerialCom) &&
           BIND(SendSerialComFixedSize) && BIND(SendSerialComVariableSize) && BIND(GetImageSizeX) &&
           BIND(GetImageSizeY) && BIND(GetImageSourceBPP) && BIND(StartGrabContinuous) && BIND(StopGrabContinuous) &&
           BIND(SetDeviceName) && BIND(SetIdleTime) && BIND(DownLoadNUCTable) && BIND(DownLoadBadPixelsList) &&
           BIND(UpLoadFirmware) && BIND(SetDeviceIPConfiguration) && BIND(SetPvField) &&
           BIND(SynchronizeWithSystemTime) && std::ranges::all_of(kUnused, exists);
#undef BIND
}

} // namespace

bool LoadCameraLinkLibrary()
{
    static ProcessWide<Platform::CriticalSection> lock;
    static Binding binding = Binding::NotLoaded;

    const std::scoped_lock guard(*lock);
    if (binding == Binding::NotLoaded)
        if (void* const library = Platform::OpenLibrary(u"ZRV_Pleora.dll"))
            binding = BindEntryPoints(library) ? Binding::Bound : Binding::Failed;
    return binding == Binding::Bound;
}

const CameraLinkEntryPoints& CameraLink()
{
    return entryPoints;
}

LinkFormat ReadLinkFormat(const DeviceState& device)
{
    LinkFormat format;
    if (const auto context = device.linkContext.Get())
    {
        format.bitsPerPixel = entryPoints.GetImageSourceBPP(context->handle);
        format.width = entryPoints.GetImageSizeX(context->handle);
        format.height = entryPoints.GetImageSizeY(context->handle);
    }
    return format;
}

} // namespace ZRV::SDK
