// A camera's serial replies, through the commands that read them. The last two bytes choose the camera and the
// command. Each line before them is a reply, except that an empty one lets the camera answer.
#include "link/serial_commands.h"
#include "support.h"

using namespace Fuzzing;

namespace
{

template <auto Query, class Record>
void Ask(Instance& instance)
{
    Record record{};
    (instance.device.*Query)(record);
}

template <auto Command, auto... kArguments>
void Order(Instance& instance)
{
    (instance.device.*Command)(kArguments...);
}

/// The lens that the camera reports goes on into the maps.
void ReadLens(Instance& instance)
{
    CDevice& device = instance.device;
    ICP icp = device.icpSlot[0].Get();
    icp.method = -2;
    const auto record = device.hardware.Get();
    if (!record)
        return;
    CCameraLens(device, device.serial).AgreeWithCamera(icp, *record, device.channelCount - 1);
    PlaceSectors(icp, device.channelImage.Get(0));
}

void Prepare(Instance& instance)
{
    instance.device.processing.PrepareProcessing();
    instance.Feed(instance.turn.front());
}

void AskHardwareStatus(Instance& instance)
{
    HardwareStatusRecord record{};
    record.requestMask = 0x7F;
    instance.device.GetHardwareStatus(record);
}

void UploadFirmware(Instance& instance)
{
    static const std::string path = WriteSdkFile("firmware.hex", ":0100000042\n:00000001FF\n");
    instance.device.UploadFirmware(CHeapStringA(path).ToWide(), nullptr, nullptr, false);
    instance.camera.Set("ST 950", 0);
}

constexpr void (*kCommands[])(Instance&) = {
    ReadLens,
    AskHardwareStatus,
    UploadFirmware,
    Ask<&CDevice::GetAlarmStatus, AlarmStatusRecord>,
    Ask<&CDevice::GetMicroAlarmStatus, AlarmStatusRecord>,
    Ask<&CDevice::GetAlarms, AlarmsRecord>,
    Ask<&CDevice::GetHardwareVariable, CameraVariablesRecord>,
    Ask<&CDevice::GetBearing, double>,
    Ask<&CDevice::GetBearingMovement, uint8_t>,
    Order<&CDevice::GetTint>,
    Order<&CDevice::GetGain>,
    Order<&CDevice::GetCoolerState>,
    Order<&CDevice::SetCoolerState, false>,
    Order<&CDevice::SetWeather, 2>,
    Order<&CDevice::StartPeriphericsCalibration, true>,
    Order<&CDevice::GetPanoramicCorrectionMode, 0>,
    Order<&CDevice::GetTiltMovement>,
    Order<&CDevice::TiltUpdateCorrection>,
    Order<&CDevice::SetTilt, 3>,
    Order<&CDevice::SetBearing, 90>,
    Prepare,
    [](Instance& instance) { SerialSendEscCorrection(instance.device.serial); },
};

/// After the last line the camera falls silent, which ends every wait for it.
void OrderReplies(Simulator::Camera& camera, const std::string& text)
{
    std::istringstream lines(text);
    int64_t soundReplies = 0;
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty())
            ++soundReplies;
        else
            camera.Garble("", line, 1, std::exchange(soundReplies, 0));
    }
    camera.FailExchange("", Simulator::kAlways, soundReplies);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    Instance& instance = Instance::Of(ChooseModel(input));
    const auto command = input.PickValueInArray(kCommands);
    OrderReplies(instance.camera, input.ConsumeRemainingBytesAsString());
    command(instance);
    return 0;
}
