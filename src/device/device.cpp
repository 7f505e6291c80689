// The life of an instance, and the list of those that are alive.
#include "device/device.h"

#include "foundation/process_wide.h"

namespace ZRV::SDK
{
namespace
{

struct InstanceList
{
    CDevice* FindIRChannelInstance() const
    {
        const auto found = std::ranges::find_if(
            devices, [](const CDevice* device) { return device->cameraType == CameraType::KorvexUInfrared; });
        return found != devices.end() ? *found : nullptr;
    }

    Platform::CriticalSection lock; ///< Also keeps an instance alive while its partner commands it.
    std::vector<CDevice*> devices;  ///< Oldest first.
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

    InstanceList& list = DeviceInstanceList();
    const std::scoped_lock guard(list.lock);
    list.devices.push_back(this);
}

CDevice::~CDevice()
{
    {
        InstanceList& list = DeviceInstanceList();
        const std::scoped_lock guard(list.lock);
        std::erase(list.devices, this);
    }

    // The callbacks go first: until they have ended they may use every member, and start what has been stopped.
    const CSectorScan::Interruption interruption(processing.sectorScan);
    processing.callbacks.Close();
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

CDevice& CDevice::DefaultInstance()
{
    static ProcessWide<CDevice> instance("Global");
    return *instance;
}

ResultCode CDevice::OnIRChannelInstance(const std::function<ResultCode(CSerialLink&)>& command)
{
    InstanceList& list = DeviceInstanceList();
    const std::scoped_lock guard(list.lock);
    CDevice* const partner = list.FindIRChannelInstance();
    return partner != nullptr ? command(partner->serial) : QC_ERR_ABSENT;
}

} // namespace ZRV::SDK
