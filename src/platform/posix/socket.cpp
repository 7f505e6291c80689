/*
 * Implements a UDP socket for IPv4 that can join a multicast group and tell to which address a
 * datagram was sent. Open comes first, then Join, which also switches on the packet information
 * that ReceiveWithDestination depends on. Receive waits in poll() and then takes at most one
 * datagram. Addresses are kept as four bytes in network order throughout.
 */
#include "platform/socket.h"

#include <bit>
#include <cerrno>
#include <cstring>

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
    // Only the port needs its bytes swapped, as the address is in network order already.
    return {
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = std::bit_cast<in_addr>(address), .sin_zero = {}};
}

template <class Value>
bool SetOption(intptr_t socket, int level, int name, const Value& value)
{
    return setsockopt(static_cast<int>(socket), level, name, &value, sizeof value) == 0;
}

DatagramSocket::Reception ReceiveWithDestination(int socket, std::span<uint8_t> buffer)
{
    iovec content{buffer.data(), buffer.size()};
    // Has room for one in_pktinfo with its header, aligned so that the CMSG macros can read it as
    // cmsghdr.
    alignas(cmsghdr) std::array<uint8_t, CMSG_SPACE(sizeof(in_pktinfo))> control{};
    msghdr message{};
    message.msg_iov = &content;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();

    // Linux may report a socket as readable and then discard the datagram, for instance over a bad
    // checksum. Without MSG_DONTWAIT the call could then block beyond the caller's timeout.
    const ssize_t size = recvmsg(socket, &message, MSG_DONTWAIT);
    if (size < 0)
        return {errno == EINTR || errno == EAGAIN ? DatagramSocket::Outcome::Nothing : DatagramSocket::Outcome::Failed};
    // The datagram was larger than the buffer and its rest is lost, so it is dropped whole instead
    // of being passed on cut.
    if ((message.msg_flags & MSG_TRUNC) != 0)
        return {DatagramSocket::Outcome::Nothing};
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header))
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
        {
            in_pktinfo information{};
            std::memcpy(&information, CMSG_DATA(header), sizeof information);
            // The address in the datagram's header, not the local address that took it.
            return {DatagramSocket::Outcome::Received, static_cast<size_t>(size),
                    std::bit_cast<Ipv4Address>(information.ipi_addr)};
        }
    // Without packet information the destination is unknown, and the datagram is dropped. That
    // happens to all of them if IP_PKTINFO was never set.
    return {DatagramSocket::Outcome::Nothing};
}

} // namespace

std::optional<Ipv4Address> ParseIpv4Address(const char* text)
{
    Ipv4Address address{};
    // inet_pton accepts four decimal numbers with dots and nothing else; host names and shortened
    // forms give no value.
    if (inet_pton(AF_INET, text, address.data()) != 1)
        return std::nullopt;
    return address;
}

bool DatagramSocket::Open()
{
    // Opening again would otherwise leak the earlier descriptor.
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
    // SO_REUSEADDR works only if set before bind(), and it lets several sockets share the port.
    // The chain ends at the first failure, leaving earlier options in force.
    return SetOption(handle, SOL_SOCKET, SO_REUSEADDR, 1) && SetOption(handle, IPPROTO_IP, IP_MULTICAST_ALL, 0) &&
           SetOption(handle, IPPROTO_IP, IP_PKTINFO, 1) &&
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
    // Success means that the system accepted the whole datagram, not that it arrived.
    return sendto(static_cast<int>(handle), datagram.data(), datagram.size(), 0,
                  reinterpret_cast<const sockaddr*>(&destination), sizeof destination) == std::ssize(datagram);
}

DatagramSocket::Reception DatagramSocket::Receive(std::span<uint8_t> buffer, Duration timeout) const
{
    // poll() would pass over a closed socket in silence.
    if (!IsOpen())
        return {Outcome::Failed};

    pollfd readable{static_cast<int>(handle), POLLIN, 0};
    // poll() counts in milliseconds, and a negative number would make it wait without limit.
    const int ready = poll(&readable, 1, static_cast<int>(timeout.count()));
    if (ready == 0)
        return {Outcome::Nothing};

    // A signal that cuts the wait short looks like a timeout to the caller, who can simply call
    // again.
    if (ready < 0)
        return {errno == EINTR ? Outcome::Nothing : Outcome::Failed};
    return ReceiveWithDestination(readable.fd, buffer);
}

} // namespace ZRV::Platform
