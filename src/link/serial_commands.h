// The standard commands of the serial channel. Each opens it when needed and answers a serial result.
#pragma once

#include "camera/variables.h"
#include "link/serial_link.h"

namespace ZRV::SDK
{

/// For a command whose reply is not waited for.
inline constexpr SerialOptions kUnansweredCommand{.linkArg1 = 1, .linkArg2 = 100};

/// For the operations that report every serial failure alike.
constexpr ResultCode AsSerialFailure(ResultCode result)
{
    return result == QC_OK ? QC_OK : QC_ERR_SERIAL;
}

/// Queries. The value is left alone unless they answer QC_OK.
ResultCode SerialGetST(CSerialLink& link, StVariable variable, int32_t& value, const SerialOptions& options = {});
ResultCode SerialGetVA(CSerialLink& link, VaVariable variable, int32_t& value);
ResultCode SerialGetAlarm(CSerialLink& link, uint32_t alarm, int32_t& value);

/// Settings. A value of more than seven digits answers QC_ERR_ARGUMENT and is not sent.
/// @param echo Receives the value that the reply repeats, when it does.
/// @param replyCopy Receives the reply; empty when nothing was sent.
ResultCode SerialSetST(CSerialLink& link, StVariable variable, int64_t value, int32_t* echo = nullptr,
                       std::string* replyCopy = nullptr);
ResultCode SerialSetST239(CSerialLink& link, int64_t bearingSpeed, int64_t tiltSpeed, int32_t* echo = nullptr);
ResultCode SerialSetVA(CSerialLink& link, VaVariable variable, int64_t value);
ResultCode SerialResetAlarm(CSerialLink& link, uint32_t alarm);

/// Sends a text that the camera must repeat, and answers QC_ERR_SERIAL when it does not.
ResultCode SerialSendEchoed(CSerialLink& link, std::string_view command, const SerialOptions& options = {});

/// The scanning cameras.
ResultCode SerialSetIntegrationTime(CSerialLink& link, int32_t value);
ResultCode SerialSetGain(CSerialLink& link, int32_t value);
ResultCode SerialShutterClose(CSerialLink& link);
void SerialShutterOpen(CSerialLink& link);

/// The Wardline. These answer QC_OK or QC_ERR_FAILED.
ResultCode SerialSendEscInitSequence(CSerialLink& link);
ResultCode SerialSendEscCorrection(CSerialLink& link);

} // namespace ZRV::SDK
