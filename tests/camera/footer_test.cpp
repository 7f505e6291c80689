/*
 * Builds footers as raw bytes in memory and checks what the readers make of them. Single, Dual and
 * Short each fill a zeroed buffer with a few 16-bit words, pass it to the reader for that layout
 * and return the resulting SectorEntry, so a test names just the words it is about. The last two
 * tests go further: one derives the camera mode from a parsed entry, the other formats raw bytes
 * as a hex dump without parsing them.
 */
#include "camera/footer.h"

#include <gmock/gmock.h>

#include <cstring>

namespace ZRV::SDK
{
namespace
{

using testing::ElementsAre;

constexpr SectorCountLimits kLimits{.icpSectorCount = 16, .maximumCount = 90};

/// Zeros, but for the 16-bit words at these offsets.
std::vector<uint8_t> Footer(size_t size, std::initializer_list<std::pair<size_t, int>> words)
{
    // The copy below is not bounds checked, so an offset may be at most size - 2.
    std::vector<uint8_t> bytes(size);
    for (const auto& [offset, value] : words)
    {
        // The cast keeps the low 16 bits, so a code such as 0xFFFF can be given as a plain int.
        // The copy goes through memcpy because some offsets are odd, such as 0x19, where a
        // uint16_t store would be misaligned.
        const auto word = static_cast<uint16_t>(value);
        std::memcpy(&bytes[offset], &word, sizeof word);
    }
    return bytes;
}

SectorEntry Single(std::initializer_list<std::pair<size_t, int>> words, SectorCountLimits limits = kLimits,
                   bool sectorsOnly = false)
{
    // The 41 comes back as image number 42 when the footer's own number words are zero.
    SectorEntry entry({}, 41, sectorsOnly);
    ReadSingleFooter(Footer(448, words), limits, entry);
    return entry;
}

SectorEntry Dual(std::initializer_list<std::pair<size_t, int>> words, bool secondFields = false)
{
    SectorEntry entry;
    ReadDualFooter(Footer(424, words), kLimits, secondFields, entry);
    return entry;
}

SectorEntry Short(std::initializer_list<std::pair<size_t, int>> words, uint16_t sectorCount = 16,
                  CameraType type = CameraType::Wardline)
{
    SectorEntry entry;
    // The sector count is handed over in the limits with a maximum of 0. A reader that clamped to
    // that maximum would fail the tests that expect an index up to 90.
    ReadShortFooter(Footer(50, words), {sectorCount, 0}, type, entry);
    return entry;
}

TEST(Footer, IsCompleteAtTheLengthOfItsVersion)
{
    // The rows sit on both sides of each step: version 1 fails at 179 and 109 passes at 180, 110
    // fails at 183 and 119 passes at 184, and 120 changes between 223 and 224. A dual footer is
    // stricter about greater lengths: 224 and 448 pass, 225 does not.
    const struct
    {
        int version, length;
        bool single, dual;
    } cases[] = {{0, 0, true, true},       {0, 5, true, false},    {1, 179, false, false},   {109, 180, true, true},
                 {110, 183, false, false}, {119, 184, true, true}, {120, 223, false, false}, {120, 224, true, true},
                 {120, 225, true, false},  {120, 448, true, true}};
    for (const auto& [version, length, single, dual] : cases)
    {
        // What varies is the length word, not the buffer, which stays at 448 bytes here and 424
        // for Dual.
        EXPECT_EQ(Single({{0x00, length}, {0x04, version}}).complete, single) << version << ' ' << length;
        EXPECT_EQ(Dual({{0x00, length}, {0x04, version}}).complete, dual) << version << ' ' << length;
    }
}

TEST(Footer, TheSectorCountIsLimitedAndDefaulted)
{
    EXPECT_EQ(Single({{0x12, 24}}).sectorCount, 24);
    // A zero count falls back to the 16 of kLimits, and 128 is cut to 90. With sectorsOnly set the
    // cap does not apply and 128 stays.
    EXPECT_EQ(Single({{0x12, 0}}).sectorCount, 16);
    EXPECT_EQ(Single({{0x12, 128}}).sectorCount, 90);
    EXPECT_EQ(Single({{0x12, 128}}, kLimits, true).sectorCount, 128);
    // With a zero fallback too there is no count left to use, so the entry is invalid.
    EXPECT_FALSE(Single({{0x12, 0}}, {0, 90}).valid);
    // The width is the word at 0x0A times the count. 65535 * 65535 is 4294836225, beyond an
    // int32_t, so the product must be formed in 64 bits. The large maximum keeps the count from
    // being cut first.
    EXPECT_EQ(Single({{0x12, 0xFFFF}, {0x0A, 0xFFFF}}, {16, INT32_MAX}).width, int64_t{0xFFFF} * 0xFFFF);
}

TEST(Footer, SideImageNumberAndStaringHaveSpecialValues)
{
    for (const auto& [code, side] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 1}, {0xFFFF, 1}})
        EXPECT_EQ(Single({{0x18, code}}).side, side) << code;
    EXPECT_EQ(Single({}).imageNumber, 42);
    // The word at 0x30 is the low half and the one at 0x32 the high half: 1 * 0x10000 + 7.
    EXPECT_EQ(Single({{0x30, 7}, {0x32, 1}}).imageNumber, 0x10007);
    // All three values have the low fourteen bits set, so a check of those bits alone would
    // wrongly take 0xBFFF for staring.
    for (const auto& [index, staring] : {std::pair{0xFFFF, true}, {0x3FFF, true}, {0xBFFF, false}})
        EXPECT_EQ(Single({{0x10, index}}).IsStaring(), staring) << index;
}

TEST(Footer, ADualOneHasFieldsForEachChannel)
{
    const auto read = [](bool second) {
        // The 8 at 0x14 is the sector count for both channels, which makes the widths 20 * 8 = 160
        // and 40 * 8 = 320. The other words come in pairs with different values, so a field read
        // from the wrong channel shows.
        const SectorEntry entry = Dual({{0x10, 3},
                                        {0x12, 4},
                                        {0x14, 8},
                                        {0x19, 'I'},
                                        {0x29, 'V'},
                                        {0x20, 10},
                                        {0x22, 20},
                                        {0x30, 30},
                                        {0x32, 40},
                                        {0x40, 5},
                                        {0x44, 6}},
                                       second);
        return std::vector<int64_t>{entry.sectorIndex, entry.imageType, entry.height, entry.width, entry.imageNumber};
    };
    EXPECT_THAT(read(false), ElementsAre(3, 'I', 10, 160, 5));
    EXPECT_THAT(read(true), ElementsAre(4, 'V', 30, 320, 6));
}

TEST(Footer, AShortOneCountsFromOne)
{
    // The index is the number modulo the count, with a remainder of 0 standing for the last
    // sector: 17 of 16 gives 1, while 0 of 16 and 24 of 12 give 16 and 12.
    for (const auto& [number, count, index] :
         {std::array{0, 16, 16}, {16, 16, 16}, {17, 16, 1}, {24, 12, 12}, {16, 90, 16}, {90, 90, 90}})
        EXPECT_EQ(Short({{0x04, number}}, count).sectorIndex, index) << number << " of " << count;
    EXPECT_FALSE(Short({{0x04, 1}}, 0).valid);
}

TEST(Footer, AVisibleDeviceSendsAShorterOneWithoutCorrections)
{
    EXPECT_FALSE(Short({{0x00, 24}}).complete);
    EXPECT_TRUE(Short({{0x00, 25}}).complete);
    EXPECT_TRUE(Short({{0x0E, 2}}).footerFlag);
    // This type is complete from 20 on instead of 25, and the word at 0x0E no longer sets the
    // flag.
    EXPECT_FALSE(Short({{0x00, 19}}, 16, CameraType::KorvexUVisible).complete);
    EXPECT_TRUE(Short({{0x00, 20}}, 16, CameraType::KorvexUVisible).complete);
    EXPECT_FALSE(Short({{0x0E, 2}}, 16, CameraType::KorvexUVisible).footerFlag);
}

TEST(Footer, TheModeComesFromItsOwnCodeOrFromTheSectorIndex)
{
    // The index 0xFFFB alone would mean mode 3, as the second loop shows, so the other results
    // prove that a KorvexM goes by its code. Code 7 is past the known ones and gives mode 0.
    for (const auto& [code, mode] : {std::pair{0, 0U}, {1, 1U}, {2, 2U}, {3, 3U}, {4, 6U}, {5, 5U}, {6, 7U}, {7, 0U}})
        EXPECT_EQ(GetCameraMode(Single({{0x9C, code}, {0x10, 0xFFFB}}), CameraType::KorvexM), CameraMode{mode});
    // Code 2 is set throughout and no row expects mode 2, so a KorvexS that looked at the code
    // would fail here.
    for (const auto& [index, mode] : {std::pair{0x3FFF, 0U},
                                      {0xFFF9, 0U},
                                      {0xFFFA, 7U},
                                      {0xFFFB, 3U},
                                      {0xFFFC, 4U},
                                      {0xFFFD, 6U},
                                      {0xFFFE, 5U},
                                      {0xFFFF, 1U}})
        EXPECT_EQ(GetCameraMode(Single({{0x9C, 2}, {0x10, index}}), CameraType::KorvexS), CameraMode{mode});
}

TEST(Footer, TheDumpEndsWithTheFrameOrAfter512Bytes)
{
    EXPECT_EQ(FormatFooterHexDump(Footer(18, {{0, 0x0201}, {16, 0xAB0C}})),
              "\n0000 : 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \n0010 : 0c ab \n");
    // 512 bytes make 32 rows. A row has 7 characters of offset and separator, 16 * 3 for the bytes
    // and a line break; the one extra character is the leading line break.
    EXPECT_EQ(FormatFooterHexDump(Footer(1024, {})).size(), 32 * (8 + 16 * 3) + 1U);
}

} // namespace
} // namespace ZRV::SDK
