// The life of an instance, and the list of those that are alive.
#include "device/device.h"

#include "foundation/process_wide.h"

#include <shared_mutex>

namespace ZRV::SDK
{
namespace
{

struct InstanceList
{
    CDevice* FindIRChannelInstance()
    {
        const std::shared_lock guard(membership);
        const auto found = std::ranges::find_if(
            devices, [](const CDevice* device) { return device->cameraType == CameraType::KorvexUInfrared; });
        return found != devices.end() ? *found : nullptr;
    }

    bool Contains(const CDevice* device)
    {
        const std::shared_lock guard(membership);
        return std::ranges::find(devices, device) != devices.end();
    }

    void Add(CDevice* device)
    {
        const std::scoped_lock guard(membership);
        devices.push_back(device);
    }

    void Remove(const CDevice* device)
    {
        const std::scoped_lock guard(partnerLock, membership);
        std::erase(devices, device);
    }

    /// Held while a partner commands an instance, which keeps that alive.
    Platform::CriticalSection partnerLock;

private:
    /// Every export looks here, so it is held only for a look and never while anything is done.
    Platform::ReadWriteLock membership;
    std::vector<CDevice*> devices; ///< Oldest first.
};

InstanceList& DeviceInstanceList()
{
    static ProcessWide<InstanceList> list;
    return *list;
}

} // namespace

CDevice::CDevice(const char* name) : instanceName(name)
{
    for (int32_t channel = 0; channel < kMaxChannels; ++channel)
        icpSlot[channel].name = CHeapStringA(FormatText("%s-channel%d", name, channel + 1));
    ReadTiltCalibration();
    DeviceInstanceList().Add(this);
}

CDevice::~CDevice()
{
    // The callbacks go first: until they have ended they may use every member, and start what has been stopped.
    // Their handle stays live meanwhile, so that they are refused only what would free the instance.
    const CSectorScan::Interruption interruption(processing.sectorScan);
    processing.callbacks.Close();
    DeviceInstanceList().Remove(this);
    multicast.Stop();
    try
    {
        HaltAndFreeBuffers();
    }
    catch (...)
    {
        // The link threw, or a line could not be logged. The members still end their own threads.
    }
}

bool CDevice::IsLive(const void* address)
{
    return DeviceInstanceList().Contains(static_cast<const CDevice*>(address));
}

CDevice& CDevice::DefaultInstance()
{
    static ProcessWide<CDevice> instance("Global");
    return *instance;
}

ResultCode CDevice::OnIRChannelInstance(const std::function<ResultCode(CSerialLink&)>& command)
{
    InstanceList& list = DeviceInstanceList();
    const std::scoped_lock guard(list.partnerLock);
    CDevice* const partner = list.FindIRChannelInstance();
    return partner != nullptr ? command(partner->serial) : QC_ERR_ABSENT;
}

} // namespace ZRV::SDK
