/*
 * Checks the datagram format of the multicast messages and the transfer of correction tables in
 * parts. A message is parsed only if its magic, type, length and check value all fit.
 * SplitNucTable cuts a table into payloads that name their rows, and CTableReassembly collects
 * them and hands out the table with the part that fills the last hole. Helpers build datagrams and
 * parts by hand, so that broken ones can be made as easily as good ones.
 */
#include "multicast/message.h"

#include <gmock/gmock.h>

namespace ZRV::SDK
{
namespace
{

using testing::ElementsAre;
using Datagram = std::vector<uint8_t>;

/// Adds a check value that is right.
Datagram Sealed(Datagram bytes)
{
    // The check value covers all bytes before it and follows them with its lowest byte first.
    const uint32_t check = Checksum(bytes);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(check >> shift));
    return bytes;
}

std::vector<NucCoefficients> NumberedTable(size_t rows)
{
    std::vector<NucCoefficients> table(rows);
    // Gives each row its own content, so that a row put in the wrong place is noticed.
    for (size_t row = 0; row < rows; ++row)
        table[row].referenceLevel = static_cast<uint32_t>(row);
    return table;
}

Datagram Part(uint32_t total, uint32_t first, uint32_t last, size_t contentBytes)
{
    // A part starts with three 32-bit numbers, 12 bytes in all: the rows of the whole table, then
    // the first and the last row held here, the last one included. The content stays zero.
    Datagram payload(12 + contentBytes);
    WriteAt(payload, 0, std::array{total, first, last});
    return payload;
}

TEST(MulticastMessage, TheCheckValueKeepsAll32Bits)
{
    EXPECT_EQ(Checksum(Datagram{'a', 'b', 'c'}), 0x42859DD6U);
}

TEST(MulticastMessage, HasMagicTypeLengthPayloadAndCheckValue)
{
    // The length of 20 counts the whole datagram: 12 bytes of head, 4 of payload and 4 of check
    // value.
    const Datagram datagram = Sealed({'Z', 'R', 'V', 'M', 3, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0});
    const auto message = MulticastMessage::Parse(datagram);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, MessageType::NucTableRequest);
    EXPECT_THAT(Datagram(message->payload.begin(), message->payload.end()), ElementsAre(1, 0, 0, 0));
    EXPECT_EQ(message->ToDatagram(), datagram);
}

TEST(MulticastMessage, MalformedAndForeignDatagramsAreDropped)
{
    // Valid until one bit is flipped, which shows that the check value alone gets it dropped.
    Datagram wrongCheck = Sealed({'Z', 'R', 'V', 'M', 1, 0, 0, 0, 16, 0, 0, 0});
    ASSERT_TRUE(MulticastMessage::Parse(wrongCheck));
    wrongCheck.back() ^= 0x80;
    // Apart from the empty one and the one with the flipped bit, these carry a right check value,
    // so another rule must drop them: 15 bytes are one short of the smallest message, the magic
    // ends in N, types 0 and 9 are unknown, and the last claims 20 bytes but has 16.
    for (const Datagram& datagram :
         {Datagram(), wrongCheck, Sealed({'Z', 'R', 'V', 'M', 1, 0, 0, 0, 15, 0, 0}),
          Sealed({'Z', 'R', 'V', 'N', 1, 0, 0, 0, 16, 0, 0, 0}), Sealed({'Z', 'R', 'V', 'M', 0, 0, 0, 0, 16, 0, 0, 0}),
          Sealed({'Z', 'R', 'V', 'M', 9, 0, 0, 0, 16, 0, 0, 0}), Sealed({'Z', 'R', 'V', 'M', 1, 0, 0, 0, 20, 0, 0, 0})})
        EXPECT_FALSE(MulticastMessage::Parse(datagram)) << testing::PrintToString(datagram);
}

TEST(TableTransfer, ATableIsCutToFitAndComesTogetherWithItsLastPart)
{
    struct Case
    {
        size_t maxMessageSize;
        size_t parts;
        size_t firstDatagramSize;
    };
    const auto table = NumberedTable(480);
    // Shared by the four cases, so a completed table must leave it ready for the next transfer.
    CTableReassembly reassembly;
    // A row takes 16 bytes and a message 28 more. With 1500 bytes, 92 rows fit (92 * 16 + 28 =
    // 1500), and 480 rows need 6 parts. A limit too small for one row still gives one row per
    // part, 44 bytes.
    for (const auto [maxMessageSize, count, size] :
         {Case{65507, 1, 7708}, {1500, 6, 1500}, {43, 480, 44}, {0, 480, 44}})
    {
        const auto parts = SplitNucTable(table, maxMessageSize);
        ASSERT_EQ(parts.size(), count);
        EXPECT_EQ((MulticastMessage{MessageType::NucTable0, parts[0]}.ToDatagram().size()), size);
        for (size_t part = 0; part + 1 < count; ++part)
            ASSERT_TRUE(reassembly.AddPart(parts[part], 480).empty());
        EXPECT_TRUE(std::ranges::equal(AsBytes(reassembly.AddPart(parts.back(), 480)), AsBytes(std::span(table))));
    }
}

TEST(TableTransfer, NeitherARepeatedPartNorAnEarlierTransferFillsAHole)
{
    const auto parts = SplitNucTable(NumberedTable(3), 44);
    CTableReassembly reassembly;
    // The second part 0 begins a new transfer and forgets row 1. Part 2 therefore leaves a hole,
    // which it would not if the rows of the first transfer still counted.
    for (const size_t part : {0, 1, 1, 0, 2})
        EXPECT_TRUE(reassembly.AddPart(parts[part], 3).empty());
    EXPECT_EQ(reassembly.AddPart(parts[1], 3).size(), 3U);
    // The completed table is no longer held, so a late repeat does not hand it out again.
    EXPECT_TRUE(reassembly.AddPart(parts[2], 3).empty());
}

TEST(TableTransfer, APartThatIsNotWhatItAnnouncesIsDropped)
{
    CTableReassembly reassembly;
    reassembly.AddPart(Part(4, 0, 1, 32), 4);
    // Some of these fit only if the arithmetic wraps. Rows 0 to UINT32_MAX count as 0 in 32 bits,
    // which suits an empty content, and rows 2 to 0x10000003 are 0x10000002 rows of 16 bytes,
    // which wraps to the 32 bytes given.
    for (const Datagram& payload :
         {Datagram(11), Part(4, 2, 3, 31), Part(4, 2, 3, 48), Part(4, 2, 4, 48), Part(4, 3, 2, 0),
          Part(4, 0, UINT32_MAX, 0), Part(4, 2, 0x10000003, 32), Part(2, 0, 1, 32), Part(UINT32_MAX, 2, 3, 32)})
        EXPECT_TRUE(reassembly.AddPart(payload, 4).empty());
    // The dropped parts have not disturbed rows 0 and 1, so this part completes the table.
    EXPECT_EQ(reassembly.AddPart(Part(4, 2, 3, 32), 4).size(), 4U);
}

} // namespace
} // namespace ZRV::SDK
