// The camera's own settings: gain, integration time, weather, cooler and the calibration of its peripherals.
#include "device/device.h"
#include "link/serial_commands.h"

namespace ZRV::SDK
{

struct CDevice::DetectorSetting
{
    bool exists;
    VaVariable ownVariable;
    VaVariable partnerVariable; ///< For the visible half of a split Korvex U, whose infrared half has the serial line.
    StVariable korvexUVariable;

    static DetectorSetting Tint(CameraType type)
    {
        return {type != CameraType::KorvexUInfrared, VaVariable::IntegrationTime, VaVariable::VisibleIntegrationTime,
                StVariable::KorvexUIntegrationTime};
    }

    static DetectorSetting Gain(CameraType type)
    {
        return {!IsKorvexSX(type) && !IsOneOf(type, CameraType::QuorvanHD, CameraType::KorvexUInfrared),
                VaVariable::Gain, VaVariable::VisibleGain, StVariable::KorvexUGain};
    }
};

namespace
{

constexpr int32_t kFirstFirmwareWithCoolerSwitch = 11;
constexpr int32_t kFirstFirmwareWithCoolerGuard = 16;

/// What newer firmware wants in place of 0, so that a garbled command cannot switch the cooler off.
constexpr int32_t kCoolerGuardValue = 271828;

constexpr Duration kCalibrationPoll = 200ms;
constexpr Duration kCalibrationLimit = 10min;

/// The Quorvan HD has an integration time for each weather, which it tells but does not apply.
ResultCode ReadTintForWeather(CSerialLink& serial, int32_t mode, int32_t& tint)
{
    if (const ResultCode result = SerialSendEchoed(serial, FormatText("ST 12 %d\r", mode)); result != QC_OK)
        return result;
    const SerialReply reply = serial.Exchange("ST ? 13\r");
    if (reply.Failed())
        return reply.result;
    return reply.Scan("ST 13 %d", tint) ? QC_OK : QC_ERR_SERIAL;
}

} // namespace

ResultCode CDevice::SetTint(int32_t value)
{
    return SetDetector(DetectorSetting::Tint(cameraType), value);
}

int32_t CDevice::GetTint()
{
    return GetDetector(DetectorSetting::Tint(cameraType));
}

ResultCode CDevice::SetGain(int32_t value)
{
    return SetDetector(DetectorSetting::Gain(cameraType), value);
}

int32_t CDevice::GetGain()
{
    return GetDetector(DetectorSetting::Gain(cameraType));
}

ResultCode CDevice::SetDetector(const DetectorSetting& setting, int32_t value)
{
    if (!setting.exists)
        return QC_ERR_UNSUPPORTED;
    if (cameraType == CameraType::KorvexUVisible)
        return OnIRChannelInstance(
            [&](CSerialLink& link) { return SerialSetVA(link, setting.partnerVariable, value); });
    if (cameraType != CameraType::KorvexU)
        return SerialSetVA(serial, setting.ownVariable, value);
    // The camera does not answer, so only a command that was never sent is known to have failed.
    const SerialReply reply =
        serial.Exchange(FormatText("ST %d %d\r\n", setting.korvexUVariable, value), kUnansweredCommand);
    return reply.result == QC_ERR_NOT_MASTER ? QC_ERR_NOT_MASTER : QC_OK;
}

int32_t CDevice::GetDetector(const DetectorSetting& setting)
{
    int32_t value = QC_ERR_FAILED;
    if (!setting.exists)
        return value;
    if (cameraType == CameraType::KorvexUVisible)
        OnIRChannelInstance([&](CSerialLink& link) { return SerialGetVA(link, setting.partnerVariable, value); });
    else if (cameraType != CameraType::KorvexU)
        SerialGetVA(serial, setting.ownVariable, value);
    else
        serial.Exchange(FormatText("ST ? %d\r\n", setting.korvexUVariable))
            .Scan(FormatText("ST %d %%d", setting.korvexUVariable), value);
    return value;
}

ResultCode CDevice::SetWeather(int32_t mode)
{
    const CameraType type = cameraType;
    const bool quorvanHD = type == CameraType::QuorvanHD;
    if (!quorvanHD && !IsKorvexSX(type) && (type != CameraType::KorvexM || Describe(0).mode != kDetectorMode3))
        return QC_ERR_FAILED;
    if (!IsOneOf(mode, 1, 2, 3))
        return QC_ERR_ARGUMENT;

    const StVariable variable = quorvanHD ? StVariable::WeatherHD : StVariable::Weather;
    const ResultCode result = SerialSendEchoed(serial, FormatText("ST %d %d\r\n", variable, mode), {.linkArg2 = 100});
    if (result != QC_OK || !quorvanHD)
        return result;

    int32_t tint = 0;
    const ResultCode read = ReadTintForWeather(serial, mode, tint);
    return read != QC_OK ? read : SetTint(tint);
}

int32_t CDevice::ReadCoolerFirmware()
{
    const auto record = hardware.Get();
    if (!record || GetHardwareType(*record) != HardwareType::QuorvanII)
        return QC_ERR_UNSUPPORTED;
    const SerialReply reply = serial.Exchange("VA ? 66\r");
    int32_t version = 0;
    if (!reply.Scan("VA 66 %d", version))
        return reply.Failed() ? reply.result : QC_ERR_FAILED;
    return version >= kFirstFirmwareWithCoolerSwitch ? version : QC_ERR_UNSUPPORTED;
}

ResultCode CDevice::SetCoolerState(bool on)
{
    const int32_t firmware = ReadCoolerFirmware();
    if (firmware < 0)
        return firmware;

    const int32_t offValue = firmware >= kFirstFirmwareWithCoolerGuard ? kCoolerGuardValue : 0;
    const bool switched = !serial.Exchange(on ? "VA 7 1\r" : "VA 7 0\r").Failed();
    if (switched && !serial.Exchange(FormatText("VA 80 %d\r", on ? 1 : offValue)).Failed() &&
        !serial.Exchange("SVCF 1\r", {.linkArg1 = 100, .linkArg2 = 100}).Failed())
        return QC_OK;

    // A camera in doubt is safer cooled.
    serial.Exchange("VA 7 1\r");
    if (switched)
        serial.Exchange("VA 80 1\r");
    return QC_ERR_FAILED;
}

int32_t CDevice::GetCoolerState()
{
    if (const int32_t firmware = ReadCoolerFirmware(); firmware < 0)
        return firmware;
    int32_t state = QC_ERR_FAILED;
    serial.Exchange("VA ? 7\r").Scan("VA 7 %d", state);
    return state;
}

ResultCode CDevice::GetHardwareVariable(CameraVariablesRecord& record)
{
    if (const ResultCode result = SerialGetVA(serial, VaVariable::VisibleGain, record.gain); result != QC_OK)
        return result;
    if (const ResultCode result = SerialGetVA(serial, VaVariable::VisibleIntegrationTime, record.integrationTime);
        result != QC_OK)
        return result;
    record.variable67 = -1;
    SerialGetVA(serial, VaVariable::Variable67, record.variable67);
    return SerialGetVA(serial, VaVariable::FirmwareVersion, record.firmwareVersion);
}

ResultCode CDevice::StartPeriphericsCalibration(bool wait)
{
    constexpr SerialOptions kShortReply{.length = 16};
    if (!IsKorvexSX(cameraType))
        return QC_ERR_UNSUPPORTED;
    SerialReply reply = serial.Exchange("VA ? 167\n", kShortReply);
    if (reply.Failed())
        return reply.result;
    if (int32_t offered = 0; !reply.Scan("VA 167 %d", offered) || offered != 1)
        return QC_ERR_ABSENT;

    reply = serial.Exchange("ST 169 1\n", kShortReply);
    const Deadline deadline(kCalibrationLimit);
    for (int32_t running = wait ? 1 : 0; running > 0 && !reply.Failed();)
    {
        if (deadline.HasPassed())
            return QC_ERR_FAILED;
        reply = serial.Exchange("ST ? 169\n", kShortReply);
        reply.Scan("ST 169 %d", running);
        if (!reply.Failed())
            SleepFor(kCalibrationPoll);
    }
    return reply.result;
}

} // namespace ZRV::SDK
