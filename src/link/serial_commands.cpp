#include "link/serial_commands.h"

namespace ZRV::SDK
{
namespace
{

constexpr int64_t kMaxValue = 9999999;

bool CanBeSent(int64_t value)
{
    return value >= -kMaxValue && value <= kMaxValue;
}

template <class Number>
ResultCode Query(CSerialLink& link, const char* word, Number number, const char* replyFormat, int32_t& value,
                 const SerialOptions& options = {})
{
    const SerialReply reply = link.Exchange(FormatText("%s ? %02d\r", word, number), options);
    if (reply.Failed())
        return reply.result;
    return reply.Scan(replyFormat, value) ? QC_OK : QC_ERR_REPLY;
}

template <class Number>
SerialReply Set(CSerialLink& link, const char* word, Number number, int64_t value)
{
    if (!CanBeSent(value))
        return {QC_ERR_ARGUMENT, {}};
    return link.Exchange(FormatText("%s %2d %d\r", word, number, value));
}

void ReadEcho(const SerialReply& reply, StVariable variable, int32_t* echo)
{
    if (echo != nullptr)
        ScanText(reply.text, FormatText("ST %d %%d", variable), *echo);
}

bool SendFrame(CSerialLink& link, uint8_t letter, uint8_t argument)
{
    const EscFrame frame{0x1B, 'P', 0x01, letter, argument, 0, 0, 0, 0, '\r'};
    return link.SerialExchangeEscFrame(frame, nullptr) == EscResult::Accepted;
}

} // namespace

ResultCode SerialGetST(CSerialLink& link, StVariable variable, int32_t& value, const SerialOptions& options)
{
    return Query(link, "ST", variable, "ST %*d %d\r", value, options);
}

ResultCode SerialGetVA(CSerialLink& link, VaVariable variable, int32_t& value)
{
    return Query(link, "VA", variable, "VA %*d %d\r", value);
}

ResultCode SerialGetAlarm(CSerialLink& link, uint32_t alarm, int32_t& value)
{
    return Query(link, "RDAL", alarm, "AL %*d %d\r", value);
}

ResultCode SerialSetST(CSerialLink& link, StVariable variable, int64_t value, int32_t* echo, std::string* replyCopy)
{
    const SerialReply reply = Set(link, "ST", variable, value);
    ReadEcho(reply, variable, echo);
    if (replyCopy != nullptr)
        *replyCopy = reply.text;
    return reply.result;
}

ResultCode SerialSetST239(CSerialLink& link, int64_t bearingSpeed, int64_t tiltSpeed, int32_t* echo)
{
    if (!CanBeSent(bearingSpeed) || !CanBeSent(tiltSpeed))
        return QC_ERR_ARGUMENT;
    const SerialReply reply =
        link.Exchange(FormatText("%s %2d %d %d\r", "ST", StVariable::StaringSpeed, bearingSpeed, tiltSpeed));
    ReadEcho(reply, StVariable::StaringSpeed, echo);
    return reply.result;
}

ResultCode SerialSetVA(CSerialLink& link, VaVariable variable, int64_t value)
{
    return Set(link, "VA", variable, value).result;
}

ResultCode SerialResetAlarm(CSerialLink& link, uint32_t alarm)
{
    return Set(link, "RDAL", alarm, 0).result;
}

ResultCode SerialSendEchoed(CSerialLink& link, std::string_view command, const SerialOptions& options)
{
    const SerialReply reply = link.Exchange(command, options);
    if (reply.Failed())
        return reply.result;
    return reply.Echoes(command) ? QC_OK : QC_ERR_SERIAL;
}

ResultCode SerialSetIntegrationTime(CSerialLink& link, int32_t value)
{
    return link.Exchange(FormatText("TINT %d\r", value)).result;
}

ResultCode SerialSetGain(CSerialLink& link, int32_t value)
{
    return link.Exchange(FormatText("GAIN %d\r", value)).result;
}

ResultCode SerialShutterClose(CSerialLink& link)
{
    return link.Exchange("SHUT 1\r").result;
}

void SerialShutterOpen(CSerialLink& link)
{
    link.Exchange("SHUT 0\r");
}

ResultCode SerialSendEscInitSequence(CSerialLink& link)
{
    ResultCode result = QC_OK;
    for (const uint8_t letter : {'I', 'Z', '['})
        if (!SendFrame(link, letter, 1))
            result = QC_ERR_FAILED;
    return result;
}

ResultCode SerialSendEscCorrection(CSerialLink& link)
{
    return SendFrame(link, 'A', 0) ? QC_OK : QC_ERR_FAILED;
}

} // namespace ZRV::SDK
