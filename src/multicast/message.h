// The datagrams between a master and its slaves: "ZRVM", type, length, payload and a check value.
#pragma once

#include "camera/nuc.h"
#include "foundation/bytes.h"

#include <optional>

namespace ZRV::SDK
{

enum class MessageType : uint32_t
{
    NucStart = 1,
    NucEnd = 2,
    NucTableRequest = 3,
    NucTable0 = 4,
    TiltRequest = 5,
    TiltState = 6,
    TiltCommand = 7,
    NucTable1 = 8
};

struct MulticastMessage
{
    /// @return Nothing for a datagram that is malformed or foreign. The payload points into the datagram.
    static std::optional<MulticastMessage> Parse(Bytes datagram);
    std::vector<uint8_t> ToDatagram() const;

    MessageType type;
    Bytes payload{};
};

/// Its low half is the CRC-16/XMODEM. Peers compare all 32 bits.
uint32_t Checksum(Bytes bytes);

/// Cuts a table into the payloads of datagrams that are no larger than this, and hold at least one record.
std::vector<std::vector<uint8_t>> SplitNucTable(std::span<const NucCoefficients> records, size_t maxMessageSize);

/// Puts a table together again. One thread at a time.
class CTableReassembly
{
public:
    /// Drops a part that is malformed, or of a table with another number of rows.
    /// @return The table when this part completes it; otherwise nothing.
    std::span<const NucCoefficients> AddPart(Bytes payload, size_t rows);

private:
    std::vector<NucCoefficients> records;
    std::vector<bool> received;
};

} // namespace ZRV::SDK
