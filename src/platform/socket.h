// UDP over IPv4 multicast. On Windows the process must have started Windows Sockets.
#pragma once

#include "platform/sync.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace ZRV::Platform
{

/// The four octets, first one first. All zero is "any" or "none".
using Ipv4Address = std::array<uint8_t, 4>;

std::optional<Ipv4Address> ParseIpv4Address(const char* text);

/// One thread at a time.
class DatagramSocket
{
public:
    enum class Outcome
    {
        Received,
        Nothing, ///< The time ran out, or the datagram did not fit.
        Failed
    };

    struct Reception
    {
        Outcome outcome;
        size_t size = 0;
        Ipv4Address destination{}; ///< To which the datagram was sent: a group, or this machine.
    };

    DatagramSocket() = default;
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;
    ~DatagramSocket() { Close(); }

    bool Open();
    void Close();
    bool IsOpen() const { return handle != kClosed; }

    /// Makes an open socket hear a group on a port that others may share. It may hear datagrams sent to that port
    /// by unicast, or to other groups, too: each tells where it was sent.
    bool Join(Ipv4Address group, Ipv4Address localInterface, uint16_t port) const;

    /// @return The size of the largest datagram; 0 when the system does not say.
    int32_t GetMaxMessageSize() const;

    /// @return Whether all of it was sent.
    bool Send(std::span<const uint8_t> datagram, Ipv4Address to, uint16_t port) const;
    /// A datagram whose destination the system does not tell counts as nothing received.
    Reception Receive(std::span<uint8_t> buffer, Duration timeout) const;

private:
    static constexpr intptr_t kClosed = -1;
    intptr_t handle = kClosed;
};

} // namespace ZRV::Platform
