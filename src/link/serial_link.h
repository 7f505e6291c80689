// The serial channel over which an instance commands its camera.
#pragma once

#include "camera/device_state.h"
#include "foundation/format.h"

#include <span>
#include <thread>

namespace ZRV::SDK
{

/// Laid out as in a profile file.
struct SerialSettings
{
    int32_t baudRate = 9600;
    int32_t parity = 0;
    int32_t dataBits = 8;
    int32_t stopBits = 1;
};

struct SerialOptions
{
    int32_t length = 64; ///< Of the buffer that takes the reply.
    int32_t linkArg1 = 40;
    int32_t linkArg2 = 50;
    const char* replyTerminator = "\r\n";
    bool textMode = true;
};

struct SerialReply
{
    bool Failed() const { return result != QC_OK; }

    /// Reads the reply to an exchange that succeeded, as ScanText() does.
    template <class... Values>
    bool Scan(std::string_view format, Values&... values) const
    {
        return !Failed() && ScanText(text, format, values...);
    }

    /// Whether its first line is that of the command.
    bool Echoes(std::string_view command) const;

    ResultCode result = QC_OK;
    std::string text; ///< The command itself after a failed exchange; empty when nothing was sent.
};

/// The framed command of the Wardline, and the values of its reply.
using EscFrame = std::array<uint8_t, 10>;

struct EscReplyPayload
{
    uint32_t value;
    uint8_t smallValue;
};

enum class EscResult
{
    Accepted = 0,
    ExchangeFailed = 1,
    Malformed = 2
};

/// Any thread may use it. One exchange is made at a time; a sequence of them is not atomic, unless a Reservation
/// holds the channel for it.
class CSerialLink
{
public:
    /// While it lives, the channel is the thread's that made it: it waits for an exchange under way, and from then on
    /// other threads' commands answer QC_ERR_BUSY, or EscResult::ExchangeFailed, with nothing sent.
    class Reservation
    {
    public:
        explicit Reservation(CSerialLink& link);
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        ~Reservation();

    private:
        CSerialLink& link;
    };

    explicit CSerialLink(const DeviceState& owner) : owner(owner) {}

    /// Opens the channel when it is closed, then exchanges one command. The reply replaces it in the buffer.
    ResultCode Order(char* buffer, const SerialOptions& options);

    /// The same for a text.
    SerialReply Exchange(std::string_view command, const SerialOptions& options = {});

    /// The payload may be null.
    EscResult SerialExchangeEscFrame(const EscFrame& frame, EscReplyPayload* payload);

    /// Ignored while the channel is open.
    void SetSettings(const SerialSettings& newSettings);

    /// The next command opens the channel again.
    void MarkClosed() { connected = false; }

private:
    ResultCode SerialConnect();
    ResultCode SerialSend(char* buffer, const SerialOptions& options);
    ResultCode EnsureConnected() { return connected ? QC_OK : SerialConnect(); }
    void SelectScanningCamera();
    bool IsReservedElsewhere() const;

    const DeviceState& owner;
    std::atomic<bool> connected = false;
    Platform::CriticalSection lock;            ///< Held for a whole exchange. Guards the settings.
    std::atomic<std::thread::id> reservedBy{}; ///< Changed under the lock.
    SerialSettings settings;
};

} // namespace ZRV::SDK
