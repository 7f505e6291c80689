#include "platform/socket.h"

#include <bit>
#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
bool SetOption(intptr_t socket, int level, int name, const Value& value)
{
    return setsockopt(static_cast<int>(socket), level, name, &value, sizeof value) == 0;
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
    handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return IsOpen();
}

void DatagramSocket::Close()
{
    if (IsOpen())
        close(static_cast<int>(handle));
    handle = kClosed;
}

bool DatagramSocket::Join(Ipv4Address group, Ipv4Address localInterface, uint16_t port) const
{
    // Bound to an interface's address, a socket would hear no multicast here. It is bound to none, and told to hear
    // only the group that it joined itself, on that interface.
    const sockaddr_in local = MakeAddress({}, port);
    const ip_mreq membership{std::bit_cast<in_addr>(group), std::bit_cast<in_addr>(localInterface)};
    return SetOption(handle, SOL_SOCKET, SO_REUSEADDR, 1) && SetOption(handle, IPPROTO_IP, IP_MULTICAST_ALL, 0) &&
           bind(static_cast<int>(handle), reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
           SetOption(handle, IPPROTO_IP, IP_ADD_MEMBERSHIP, membership);
}

int32_t DatagramSocket::GetMaxMessageSize() const
{
    // There is no option to ask for: the limit is that of UDP over IPv4.
    constexpr int32_t kLargestDatagram = 65507;
    return IsOpen() ? kLargestDatagram : 0;
}

bool DatagramSocket::Send(std::span<const uint8_t> datagram, Ipv4Address to, uint16_t port) const
{
    const sockaddr_in destination = MakeAddress(to, port);
    return sendto(static_cast<int>(handle), datagram.data(), datagram.size(), 0,
                  reinterpret_cast<const sockaddr*>(&destination), sizeof destination) == std::ssize(datagram);
}

DatagramSocket::Reception DatagramSocket::Receive(std::span<uint8_t> buffer, Duration timeout) const
{
    // poll() would pass over a closed socket in silence.
    if (!IsOpen())
        return {Outcome::Failed};

    pollfd readable{static_cast<int>(handle), POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(timeout.count()));
    if (ready == 0)
        return {Outcome::Nothing};

    const ssize_t size = ready < 0 ? -1 : recv(readable.fd, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT);
    if (size < 0)
        return {errno == EINTR || errno == EAGAIN ? Outcome::Nothing : Outcome::Failed};
    if (size > std::ssize(buffer))
        return {Outcome::Nothing};
    return {Outcome::Received, static_cast<size_t>(size)};
}

} // namespace ZRV::Platform
