#include "link/serial_link.h"

#include "foundation/bytes.h"
#include "foundation/logger.h"
#include "foundation/plain_logs.h"
#include "link/camera_link.h"

#include <vector>

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kMinWorkBufferSize = 512;

/// Where the fields of a framed command and of its reply lie.
namespace Esc
{
constexpr size_t kAddress = 1;
constexpr size_t kCommandLetter = 3;
constexpr size_t kRepeatedLetter = 2;
constexpr size_t kStatus = 3;
constexpr size_t kValue = 4;
constexpr size_t kSmallValue = 8;
} // namespace Esc

std::string_view FirstLine(std::string_view text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

/// Reads no further than the terminator or the limit.
std::string_view BoundedText(const char* text, size_t limit)
{
    size_t length = 0;
    while (length < limit && text[length] != '\0')
        ++length;
    return {text, length};
}

/// Line ends in a command or a reply are written escaped, so that every entry keeps to its line.
void Record(std::string_view text, const char* trafficFormat, LogLevel level, const char* logFormat)
{
    const std::string escaped = EscapeControls(text);
    AppendRS232Log(FormatText(trafficFormat, escaped).c_str());
    Logger().Log(level, logFormat, escaped);
}

} // namespace

CSerialLink::Reservation::Reservation(CSerialLink& link) : link(link)
{
    const std::scoped_lock guard(link.lock);
    link.reservedBy = std::this_thread::get_id();
}

CSerialLink::Reservation::~Reservation()
{
    const std::scoped_lock guard(link.lock);
    link.reservedBy = std::thread::id();
}

bool CSerialLink::IsReservedElsewhere() const
{
    const std::thread::id holder = reservedBy;
    return holder != std::thread::id() && holder != std::this_thread::get_id();
}

bool SerialReply::Echoes(std::string_view command) const
{
    return FirstLine(text) == FirstLine(command);
}

ResultCode CSerialLink::Order(char* buffer, const SerialOptions& options)
{
    if (buffer == nullptr || options.length < 0)
        return QC_ERR_ARGUMENT;
    const ResultCode opened = EnsureConnected();
    return opened != QC_OK ? opened : SerialSend(buffer, options);
}

SerialReply CSerialLink::Exchange(std::string_view command, const SerialOptions& options)
{
    if (const ResultCode opened = EnsureConnected(); opened != QC_OK)
        return {opened, {}};

    std::string buffer(command);
    buffer.resize(std::max<size_t>(command.size(), options.length));
    SerialOptions whole = options;
    whole.length = static_cast<int32_t>(buffer.size());
    const ResultCode result = SerialSend(buffer.data(), whole);
    return {result, std::string(BoundedText(buffer.data(), buffer.size()))};
}

EscResult CSerialLink::SerialExchangeEscFrame(const EscFrame& frame, EscReplyPayload* payload)
{
    constexpr auto kSize = static_cast<int32_t>(sizeof(EscFrame));
    constexpr uint8_t kEscape = 0x1B;
    constexpr uint8_t kAcknowledge = 0x06;
    if (EnsureConnected() != QC_OK)
        return EscResult::ExchangeFailed;

    const std::scoped_lock guard(lock);
    const auto context = owner.linkContext.Get();
    EscFrame reply = frame;
    if (!context || IsReservedElsewhere() ||
        CameraLink().SendSerialComFixedSize(context->handle, reply.data(), kSize, kSize, kSize,
                                            SerialOptions().linkArg1) == 0)
        return EscResult::ExchangeFailed;

    if (reply.front() != kEscape || reply[Esc::kAddress] != frame[Esc::kAddress] ||
        reply[Esc::kRepeatedLetter] != frame[Esc::kCommandLetter] || reply[Esc::kStatus] != kAcknowledge ||
        reply.back() != '\r')
        return EscResult::Malformed;
    if (payload != nullptr)
        *payload = {ReadAt<uint32_t>(reply, Esc::kValue), reply[Esc::kSmallValue]};
    return EscResult::Accepted;
}

void CSerialLink::SetSettings(const SerialSettings& newSettings)
{
    const std::scoped_lock guard(lock);
    if (!connected)
        settings = newSettings;
}

ResultCode CSerialLink::SerialConnect()
{
    if (!owner.master)
        return QC_ERR_NOT_MASTER;
    if (IsReservedElsewhere())
        return QC_ERR_BUSY;

    const std::scoped_lock guard(lock);
    if (IsReservedElsewhere())
        return QC_ERR_BUSY;
    if (connected)
        return QC_OK;
    const auto context = owner.linkContext.Get();
    if (!context)
        return QC_ERR_NOT_READY;
    const std::string text = FormatText("%d%c%d-%d", settings.dataBits, settings.parity != 0 ? 'Y' : 'N',
                                        settings.stopBits, settings.baudRate);
    if (CameraLink().InitSerialCom(context->handle, 0, text.c_str()) == 0)
        return QC_ERR_SERIAL_OPEN;

    connected = true;
    if (owner.cameraType == CameraType::Scanning)
        SelectScanningCamera();
    return QC_OK;
}

void CSerialLink::SelectScanningCamera()
{
    const SerialOptions options;
    for (std::string command : {"SLCT 5\r", "SLCT 0\r"})
    {
        command.resize(options.length);
        SerialSend(command.data(), options);
        SleepFor(100ms);
    }
}

ResultCode CSerialLink::SerialSend(char* buffer, const SerialOptions& options)
{
    // Known at once, not after the exchange of a block.
    if (IsReservedElsewhere())
        return QC_ERR_BUSY;
    const std::scoped_lock guard(lock);
    if (IsReservedElsewhere())
        return QC_ERR_BUSY;
    const auto context = owner.linkContext.Get();
    if (!context)
    {
        Logger().Log(LogLevel::Failure, "SerialSend : not connected to a device");
        return QC_ERR_NOT_READY;
    }

    // Nothing beyond the caller's length is read, even where a text has no terminator within it.
    const int32_t workSize = std::max(kMinWorkBufferSize, options.length);
    const auto bufferText = [&] { return BoundedText(buffer, options.length); };
    const size_t commandSize = options.textMode ? bufferText().size() : options.length;
    // One more than the link may fill, so that a reply is always terminated.
    std::vector<char> work(size_t{1} + workSize);
    std::copy_n(buffer, commandSize, work.data());

    Record(bufferText(), "Order : %s", LogLevel::Detail, "SerialSend : sending \"%s\"");
    const bool answered = CameraLink().SendSerialComVariableSize(
                              context->handle, work.data(), static_cast<int32_t>(commandSize), workSize,
                              options.replyTerminator, options.linkArg1, options.linkArg2) != 0;
    if (!answered)
    {
        Record(bufferText(), "Failed to send : %s", LogLevel::Failure, "SerialSend : failed to send \"%s\"");
        connected = false;
    }
    else if (options.textMode)
        CopyStringA(buffer, work.data(), options.length);
    else
        std::copy_n(work.data(), options.length, buffer);
    Record(bufferText(), "Answer : %s", LogLevel::Detail, "SerialSend : received \"%s\"");
    return answered ? QC_OK : QC_ERR_SERIAL;
}

} // namespace ZRV::SDK
