#include "multicast/message.h"

#include <algorithm>

namespace ZRV::SDK
{
namespace
{

constexpr uint32_t kMagic = 'Z' | 'R' << 8 | 'V' << 16 | 'M' << 24;

struct Header
{
    uint32_t magic;
    MessageType type;
    uint32_t length;
};

struct TablePartHeader
{
    uint32_t total;
    uint32_t first;
    uint32_t last;
};

static_assert(sizeof(Header) == 12 && sizeof(TablePartHeader) == 12);
constexpr size_t kCheckSize = sizeof(uint32_t);
constexpr size_t kOverhead = sizeof(Header) + kCheckSize;

/// A header, a body, and room for what follows them.
template <class Head>
std::vector<uint8_t> Join(const Head& head, Bytes body, size_t room = 0)
{
    std::vector<uint8_t> bytes(sizeof head + body.size() + room);
    WriteAt(bytes, 0, head);
    std::ranges::copy(body, bytes.begin() + sizeof head);
    return bytes;
}

} // namespace

uint32_t Checksum(Bytes bytes)
{
    uint32_t check = 0;
    for (const uint8_t byte : bytes)
    {
        check = (check << 8 | (check >> 8 & 0xFF)) ^ byte;
        check ^= (check & 0xFF) >> 4;
        check ^= check << 12;
        check ^= (check & 0xFF) << 5;
    }
    return check;
}

std::optional<MulticastMessage> MulticastMessage::Parse(Bytes datagram)
{
    if (datagram.size() < kOverhead)
        return std::nullopt;
    const auto header = ReadAt<Header>(datagram, 0);
    const Bytes checked = datagram.first(datagram.size() - kCheckSize);
    if (header.magic != kMagic || header.length != datagram.size() || header.type < MessageType::NucStart ||
        header.type > MessageType::NucTable1 || ReadAt<uint32_t>(datagram, checked.size()) != Checksum(checked))
        return std::nullopt;
    return MulticastMessage{header.type, checked.subspan(sizeof header)};
}

std::vector<uint8_t> MulticastMessage::ToDatagram() const
{
    const Header header{kMagic, type, static_cast<uint32_t>(kOverhead + payload.size())};
    std::vector<uint8_t> datagram = Join(header, payload, kCheckSize);
    const size_t checked = datagram.size() - kCheckSize;
    WriteAt(datagram, checked, Checksum(Bytes(datagram).first(checked)));
    return datagram;
}

std::vector<std::vector<uint8_t>> SplitNucTable(std::span<const NucCoefficients> records, size_t maxMessageSize)
{
    constexpr size_t kPartOverhead = kOverhead + sizeof(TablePartHeader);
    const size_t perPart =
        (std::max(maxMessageSize, kPartOverhead + sizeof(NucCoefficients)) - kPartOverhead) / sizeof(NucCoefficients);

    std::vector<std::vector<uint8_t>> parts;
    for (size_t first = 0; first < records.size(); first += perPart)
    {
        const auto part = records.subspan(first, std::min(perPart, records.size() - first));
        const TablePartHeader header{static_cast<uint32_t>(records.size()), static_cast<uint32_t>(first),
                                     static_cast<uint32_t>(first + part.size() - 1)};
        parts.push_back(Join(header, AsBytes(part)));
    }
    return parts;
}

std::span<const NucCoefficients> CTableReassembly::AddPart(Bytes payload, size_t rows)
{
    if (payload.size() < sizeof(TablePartHeader))
        return {};
    const auto [total, first, last] = ReadAt<TablePartHeader>(payload, 0);
    const Bytes content = payload.subspan(sizeof(TablePartHeader));
    if (total != rows || first > last || last >= total ||
        content.size() != (uint64_t{last} - first + 1) * sizeof(NucCoefficients))
        return {};

    // A transfer starts with its first part, and what is left of an earlier one must not fill its holes.
    if (first == 0 || received.size() != rows)
        received.assign(rows, false);
    records.resize(rows);
    std::memcpy(&records[first], content.data(), content.size());
    std::fill(received.begin() + first, received.begin() + last + 1, true);
    if (std::find(received.begin(), received.end(), false) != received.end())
        return {};
    received.clear();
    return records;
}

} // namespace ZRV::SDK
