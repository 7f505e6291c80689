// Asking the camera for its alarms and its hardware status.
#include "device/device.h"
#include "link/serial_commands.h"

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kLastAlarm = 25;
constexpr int32_t kNoAlarm = -1;
constexpr uint8_t kUnknownDetail = 255;

struct AlarmGroup
{
    uint32_t number;
    size_t place; ///< In the application's records.
    std::initializer_list<uint8_t> details;
};

/// The most urgent first.
const AlarmGroup kGroups[] = {
    {28, 2, {6, 4, 5, 7, 8, 9}},
    {27, 1, {2, 3, 0, 1}},
    {26, 0, {19, 20, 21, 22}},
    {30, 4, {15, 16, 13, 14, 11, 12}},
    {31, 5, {10}},
    {34, 6, {}},
    {35, 7, {}},
    {29, 3, {23, 24, 25}},
};

/// Counts an alarm that cannot be read as not active, and remembers how the last read went.
struct AlarmReader
{
    bool IsActive(uint32_t alarm)
    {
        int32_t value = 0;
        lastResult = SerialGetAlarm(serial, alarm, value);
        return value != 0;
    }

    CSerialLink& serial;
    ResultCode lastResult = QC_OK;
};

using Record = HardwareStatusRecord;

struct StatusValue
{
    int32_t requestBit;
    uint32_t variable;
    int32_t Record::*field;
};

constexpr int32_t kBitByCameraType = 5;

// clang-format off
constexpr StatusValue kCommonValues[] = {
    {0, 0, &Record::st0}, {0, 18, &Record::st18}, {0, 36, &Record::st36}, {0, 35, &Record::st35},
    {0, 34, &Record::st34}, {0, 33, &Record::st33},
    {1, 8, &Record::st8}, {1, 13, &Record::st13}, {1, 14, &Record::st14}, {1, 28, &Record::st28}, {1, 38, &Record::st38},
    {2, 9, &Record::st9}, {2, 17, &Record::st17}, {2, 27, &Record::st27}, {2, 37, &Record::st37},
    {3, 5, &Record::st5}, {3, 11, &Record::st11}, {3, 21, &Record::st21}, {3, 30, &Record::st30}, {3, 25, &Record::st25},
    {4, 6, &Record::st6}, {4, 12, &Record::st12}, {4, 16, &Record::st16}, {4, 22, &Record::st22},
    {4, 39, &Record::st39}, {4, 26, &Record::st26},
};
// clang-format on
constexpr StatusValue kFirstScanningValue[] = {{kBitByCameraType, 23, &Record::st23}};
constexpr StatusValue kSecondScanningValue[] = {{kBitByCameraType, 50, &Record::st50or49}};
constexpr StatusValue kKorvexValues[] = {{kBitByCameraType, 49, &Record::st50or49}};
constexpr StatusValue kTiltMotorValues[] = {{6, 52, &Record::st52}, {6, 53, &Record::st53}};

bool IsRequested(const Record& record, int32_t bit)
{
    return (record.requestMask >> bit & 1) != 0;
}

} // namespace

ResultCode CDevice::GetAlarmStatus(AlarmStatusRecord& record)
{
    record = {{}, kNoAlarm};
    AlarmReader reader{serial};
    for (const AlarmGroup& group : kGroups)
    {
        if (!reader.IsActive(group.number))
            continue;
        record.groups[group.place] = 1;
        const auto* const detail =
            std::ranges::find_if(group.details, [&](uint8_t one) { return reader.IsActive(one); });
        record.detail = detail != group.details.end() ? *detail : kNoAlarm;
        return QC_OK;
    }
    return reader.lastResult;
}

ResultCode CDevice::GetMicroAlarmStatus(AlarmStatusRecord& record)
{
    record = {{}, kNoAlarm};
    AlarmReader reader{serial};
    for (int32_t alarm = 0; alarm <= kLastAlarm && record.detail == kNoAlarm; ++alarm)
        if (reader.IsActive(alarm))
            record.detail = alarm;
    return reader.lastResult;
}

ResultCode CDevice::GetAlarms(AlarmsRecord& record)
{
    record = {};
    AlarmReader groupReader{serial};
    AlarmReader detailReader{serial};
    for (const AlarmGroup& group : kGroups)
    {
        if (!groupReader.IsActive(group.number))
            continue;
        record.groups |= static_cast<uint16_t>(1 << group.place);
        if (group.details.size() != 0)
            record.details[group.place] = kUnknownDetail;
        for (const uint8_t detail : group.details)
            if (detailReader.IsActive(detail))
                record.details[group.place] = detail;
    }
    return groupReader.lastResult;
}

ResultCode CDevice::ResetAlarmStatus()
{
    ResultCode result = QC_OK;
    for (const uint32_t group : {27, 29, 31, 26, 28, 30, 34, 35})
        result = SerialResetAlarm(serial, group);
    return result;
}

ResultCode CDevice::GetHardwareStatus(HardwareStatusRecord& record)
{
    ResultCode result = QC_OK;
    const auto read = [&](std::span<const StatusValue> values) {
        for (const StatusValue& value : values)
            if (result == QC_OK && IsRequested(record, value.requestBit))
                result = SerialGetST(serial, StVariable{value.variable}, record.*value.field);
    };

    read(kCommonValues);
    if (IsModernKorvex(cameraType))
        read(kKorvexValues);
    else if (cameraType == CameraType::Scanning && IsRequested(record, kBitByCameraType))
    {
        read(kFirstScanningValue);
        if (result == QC_OK)
            record.unused = -1;
        read(kSecondScanningValue);
    }
    read(kTiltMotorValues);
    return result;
}

ResultCode CDevice::SetHardwareStatus(const HardwareStatusValue& value)
{
    if (!IsOneOf(value.id, 4, 10, 20, 24, 29, 40, 41, 49, 51))
        return QC_ERR_ARGUMENT;
    return SerialSetST(serial, StVariable{value.id}, value.value);
}

} // namespace ZRV::SDK
