/*
 * Parses short Intel HEX texts into a CFWBuffer and checks which bytes land where, how many blocks
 * result and when a text is refused. Parse wraps the text in a byte buffer, and GetContent
 * flattens the resulting blocks into a map of place to byte, so the tables state just the bytes
 * that are not 0xFF. The refusal test loads a good image first, since a refused text must also
 * clear what the buffer held.
 */
#include "firmware/firmware_image.h"

#include <gtest/gtest.h>

namespace ZRV::SDK
{
namespace
{

/// The bytes of the blocks that differ from erased flash, by their place.
using Content = std::map<size_t, uint8_t>;

bool Parse(CFWBuffer& buffer, std::string_view text)
{
    CByteBuffer file;
    file.Append(text.data(), text.size());
    return buffer.Parse(file);
}

Content GetContent(const CFWBuffer& buffer)
{
    Content content;
    // The place runs on across blocks and counts erased bytes too. It is raised before the
    // comparison, hence the place - 1. A data byte of 0xFF cannot be told from erased flash here.
    for (size_t index = 0, place = 0; index < buffer.CountBlocks(); ++index)
        for (const uint8_t byte : buffer.GetBlock(index))
            if (++place; byte != 0xFF)
                content[place - 1] = byte;
    return content;
}

TEST(FirmwareImage, PutsEachRecordInItsPlace)
{
    // Places count from the first data record, not from address 0: 0x08004000 becomes place 0 and
    // 0x080041FF place 511. A segment of 0x0010 adds 0x100, so address 1 lands at 0x101. Data
    // after the end record follows the last byte directly, whatever its address.
    const std::tuple<const char*, const char*, Content, size_t> cases[] = {
        {"checksums", "Title\n:020000001122CB\r\n:01000200ab52\n:00000001FF", {{0, 0x11}, {1, 0x22}, {2, 0xAB}}, 1},
        {"no checksums, and a gap", ":0100000011\r\n:0102000022\r\n:00000001", {{0, 0x11}, {512, 0x22}}, 2},
        {"starts at the first record", ":020000040800:0140000011:0141FF0022:00000001FF", {{0, 0x11}, {511, 0x22}}, 1},
        {"a segment", ":0100000011:020000020010:0100010022:00000001FF", {{0, 0x11}, {0x101, 0x22}}, 1},
        {"a gap to the last byte", ":0100000011:020000040001:01FFFF0022:00000001FF", {{0, 0x11}, {0x1FFFF, 0x22}}, 256},
        {"other types", ":0400000300001234:0100000011:0400000500001234:00000001FF", {{0, 0x11}}, 1},
        {"data after the end", ":0100100011:00000001:020000040001:0100000022", {{0, 0x11}, {1, 0x22}}, 1},
    };
    for (const auto& [name, text, content, blocks] : cases)
    {
        CFWBuffer buffer;
        EXPECT_TRUE(Parse(buffer, text)) << name;
        EXPECT_EQ(GetContent(buffer), content) << name;
        EXPECT_EQ(buffer.CountBlocks(), blocks) << name;
    }
}

TEST(FirmwareImage, RefusesAFileWithAnyFlaw)
{
    // The size limit is 0x20000 bytes: two bytes at 0x1FFFF reach 0x20000, one too far. The 4 GiB
    // case spans 0x100000000 bytes, a size that becomes 0 in 32 bits.
    const std::pair<const char*, const char*> cases[] = {
        {"no record", "firmware"},
        {"no data", ":00000000:00010000:00000001FF"},
        {"no end-of-file record", ":0100000011\r\n:0100010022\r\n"},
        {"cut in the head", ":0100000011:010001:00000001FF"},
        {"cut in the data", ":0100000011:0200010022\r\n:00000001FF"},
        {"cut in the checksum", ":0100000011E:00000001FF"},
        {"a lone colon", ":0100000011:00000001FF:"},
        {"not hexadecimal", ":020000001G22:00000001FF"},
        {"a sign", ":01000000-1:00000001FF"},
        {"a wrong checksum", ":020000001122CC:00000001FF"},
        {"a wrong checksum after the end", ":0100000011:00000001FF:010000002200"},
        {"descending", ":0100100011:0100000022:00000001FF"},
        {"overlapping", ":020000001122:0100010033:00000001FF"},
        {"one byte too many", ":0100000011:020000040001:02FFFF002233:00000001FF"},
        {"a gap of 4 GiB", ":0100000011:02000004FFFF:01FFFF0022:00000001FF"},
    };
    for (const auto& [name, text] : cases)
    {
        CFWBuffer buffer;
        ASSERT_TRUE(Parse(buffer, ":0100000011:00000001FF"));
        EXPECT_FALSE(Parse(buffer, text)) << name;
        EXPECT_EQ(buffer.CountBlocks(), 0U) << name;
    }
}

TEST(FirmwareImage, ItsChecksumCoversTheErasedRestOfTheFlash)
{
    CFWBuffer buffer;
    // The record holds the ASCII digits 1 to 9; the expected value also takes in the 0xFF bytes
    // behind them.
    ASSERT_TRUE(Parse(buffer, ":09000000313233343536373839:00000001FF"));
    EXPECT_EQ(buffer.GetCRC16(), 0x5472);
}

} // namespace
} // namespace ZRV::SDK
