/*
 * Sends and receives UDP datagrams through Windows Sockets and reports the address to which each
 * received one was sent. A socket is opened, then joined, and only then can it receive: joining
 * asks for the destination to come with each datagram and looks up the function that delivers it.
 * That function is shared by the whole process, while the handle belongs to one socket. Receiving
 * waits for data, takes the datagram with its control messages and searches those for the
 * destination.
 */
#include "platform/socket.h"

#include <atomic>
#include <bit>

#include <cstring>

#include <mswsock.h>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace ZRV::Platform
{
namespace
{

// The octets already stand in network order and are copied as they are, while the port is swapped:
// 5000, or 0x1388, is stored as the bytes 13 88.
sockaddr_in MakeAddress(Ipv4Address address, uint16_t port)
{
    return {
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = std::bit_cast<in_addr>(address), .sin_zero = {}};
}

template <class Value>
bool SetOption(SOCKET socket, int level, int name, const Value& value)
{
    // The length comes from the value's type, so callers must pass exactly the type that the
    // option expects, hence the explicit BOOL and DWORD.
    return setsockopt(socket, level, name, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

/// Windows Sockets offers the reception that tells a datagram's destination only through a pointer, which a socket
/// gives. The same function serves every socket.
std::atomic<LPFN_WSARECVMSG> receiveMessage = nullptr;

bool FindReceiveMessage(SOCKET socket)
{
    GUID identifier = WSAID_WSARECVMSG;
    LPFN_WSARECVMSG function = nullptr;
    DWORD size = 0;
    if (WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &identifier, sizeof identifier, &function, sizeof function,
                 &size, nullptr, nullptr) != 0 ||
        function == nullptr)
        return false;
    receiveMessage = function;
    return true;
}

std::optional<Ipv4Address> FindDestination(const WSAMSG& message)
{
    const auto* const control = reinterpret_cast<const uint8_t*>(message.Control.buf);
    for (size_t offset = 0; offset + sizeof(WSACMSGHDR) <= message.Control.len;)
    {
        WSACMSGHDR header{};
        std::memcpy(&header, control + offset, sizeof header);
        // A length of 0 would keep the walk from advancing, and one past the end would lead
        // outside the buffer.
        if (header.cmsg_len < sizeof header || offset + header.cmsg_len > message.Control.len)
            break;
        // On 64-bit Windows the header takes 16 bytes and the information 8, so the data starts at
        // 16 and a buffer of 24 just holds it.
        const size_t data = offset + WSA_CMSGDATA_ALIGN(sizeof header);
        if (header.cmsg_level == IPPROTO_IP && header.cmsg_type == IP_PKTINFO &&
            data + sizeof(IN_PKTINFO) <= message.Control.len)
        {
            IN_PKTINFO information{};
            std::memcpy(&information, control + data, sizeof information);
            // The address in the datagram's header, not the local address that took it.
            return std::bit_cast<Ipv4Address>(information.ipi_addr);
        }
        offset += WSA_CMSGHDR_ALIGN(header.cmsg_len);
    }
    return std::nullopt;
}

} // namespace

std::optional<Ipv4Address> ParseIpv4Address(const char* text)
{
    Ipv4Address address{};
    if (inet_pton(AF_INET, text, address.data()) != 1)
        return std::nullopt;
    return address;
}

bool DatagramSocket::Open()
{
    Close();
    // A failed call returns INVALID_SOCKET, all bits set, which becomes -1 and so equals kClosed.
    handle = static_cast<intptr_t>(socket(AF_INET, SOCK_DGRAM, 0));
    return IsOpen();
}

void DatagramSocket::Close()
{
    if (IsOpen())
        closesocket(handle);
    handle = kClosed;
}

// Stops at the first step that fails and leaves the socket open, so closing it is up to the
// caller. Sharing the port must be set before bind() claims it.
bool DatagramSocket::Join(Ipv4Address group, Ipv4Address localInterface, uint16_t port) const
{
    const sockaddr_in local = MakeAddress(localInterface, port);
    const ip_mreq membership{std::bit_cast<in_addr>(group), local.sin_addr};
    // Windows lets a socket hear every group that any socket of the machine joined on its port.
    return FindReceiveMessage(handle) && SetOption(handle, SOL_SOCKET, SO_REUSEADDR, BOOL{TRUE}) &&
           SetOption(handle, IPPROTO_IP, IP_PKTINFO, DWORD{TRUE}) &&
           bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
           SetOption(handle, IPPROTO_IP, IP_ADD_MEMBERSHIP, membership);
}

int32_t DatagramSocket::GetMaxMessageSize() const
{
    int32_t size = 0;
    int length = sizeof size;
    return getsockopt(handle, SOL_SOCKET, SO_MAX_MSG_SIZE, reinterpret_cast<char*>(&size), &length) == 0 ? size : 0;
}

bool DatagramSocket::Send(std::span<const uint8_t> datagram, Ipv4Address to, uint16_t port) const
{
    const sockaddr_in destination = MakeAddress(to, port);
    const int size = static_cast<int>(datagram.size());
    // An error returns -1 and so differs from the size; an empty datagram counts as sent when 0
    // comes back.
    return sendto(handle, reinterpret_cast<const char*>(datagram.data()), size, 0,
                  reinterpret_cast<const sockaddr*>(&destination), sizeof destination) == size;
}

DatagramSocket::Reception DatagramSocket::Receive(std::span<uint8_t> buffer, Duration timeout) const
{
    fd_set readable{.fd_count = 1, .fd_array = {static_cast<SOCKET>(handle)}};
    // Split into seconds and microseconds: 1500 ms gives 1 and 500000.
    timeval limit{static_cast<long>(timeout.count() / 1000), static_cast<long>(timeout.count() % 1000 * 1000)};
    const int ready = select(0, &readable, nullptr, nullptr, &limit);
    if (ready <= 0)
        return {ready == 0 ? Outcome::Nothing : Outcome::Failed};

    const LPFN_WSARECVMSG receive = receiveMessage;
    WSABUF content{static_cast<ULONG>(buffer.size()), reinterpret_cast<char*>(buffer.data())};
    alignas(WSACMSGHDR) std::array<char, WSA_CMSG_SPACE(sizeof(IN_PKTINFO))> control{};
    WSAMSG message{};
    message.lpBuffers = &content;
    message.dwBufferCount = 1;
    message.Control = {static_cast<ULONG>(control.size()), control.data()};
    DWORD size = 0;
    // A datagram larger than the buffer is lost but does not count as a failure, so a caller can
    // tell it from a broken socket.
    if (receive == nullptr || receive(handle, &message, &size, nullptr, nullptr) != 0)
        return {WSAGetLastError() == WSAEMSGSIZE ? Outcome::Nothing : Outcome::Failed};
    const auto destination = FindDestination(message);
    if ((message.dwFlags & MSG_TRUNC) != 0 || !destination)
        return {Outcome::Nothing};
    return {Outcome::Received, size, *destination};
}

} // namespace ZRV::Platform
