#include "platform/socket.h"

#include <bit>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace ZRV::Platform
{
namespace
{

sockaddr_in MakeAddress(Ipv4Address address, uint16_t port)
{
    return {
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = std::bit_cast<in_addr>(address), .sin_zero = {}};
}

template <class Value>
bool SetOption(SOCKET socket, int level, int name, const Value& value)
{
    return setsockopt(socket, level, name, reinterpret_cast<const char*>(&value), sizeof value) == 0;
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
    handle = static_cast<intptr_t>(socket(AF_INET, SOCK_DGRAM, 0));
    return IsOpen();
}

void DatagramSocket::Close()
{
    if (IsOpen())
        closesocket(handle);
    handle = kClosed;
}

bool DatagramSocket::Join(Ipv4Address group, Ipv4Address localInterface, uint16_t port) const
{
    const sockaddr_in local = MakeAddress(localInterface, port);
    const ip_mreq membership{std::bit_cast<in_addr>(group), local.sin_addr};
    return SetOption(handle, SOL_SOCKET, SO_REUSEADDR, BOOL{TRUE}) &&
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
    return sendto(handle, reinterpret_cast<const char*>(datagram.data()), size, 0,
                  reinterpret_cast<const sockaddr*>(&destination), sizeof destination) == size;
}

DatagramSocket::Reception DatagramSocket::Receive(std::span<uint8_t> buffer, Duration timeout) const
{
    fd_set readable{.fd_count = 1, .fd_array = {static_cast<SOCKET>(handle)}};
    timeval limit{static_cast<long>(timeout.count() / 1000), static_cast<long>(timeout.count() % 1000 * 1000)};
    const int ready = select(0, &readable, nullptr, nullptr, &limit);
    if (ready <= 0)
        return {ready == 0 ? Outcome::Nothing : Outcome::Failed};

    const int size = recv(handle, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
    if (size < 0)
        return {WSAGetLastError() == WSAEMSGSIZE ? Outcome::Nothing : Outcome::Failed};
    return {Outcome::Received, static_cast<size_t>(size)};
}

} // namespace ZRV::Platform
