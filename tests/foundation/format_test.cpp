/*
 * Pins down the text formatter, the escaping of control characters, the reply scanner and the
 * numeric conversions by exact results. Formatting follows printf but tolerates missing arguments;
 * scanning follows scanf but refuses numbers that do not fit.
 */
#include "foundation/format.h"

#include "foundation/numeric.h"

#include <gtest/gtest.h>

namespace ZRV
{
namespace
{

TEST(FormatText, WritesWhatPrintfWould)
{
    EXPECT_EQ(FormatText("%s ? %02d\r", "ST", 7), "ST ? 07\r");
    // The sign counts towards the width, so -5 in %04d gets two zeros.
    EXPECT_EQ(FormatText("%2d|%2d|%04d|%4d", 5, 176, -5, -5), " 5|176|-005|  -5");
    EXPECT_EQ(FormatText("%08X %x %X", 0xABCu, 255, -1), "00000ABC ff FFFFFFFF");
    EXPECT_EQ(FormatText("%p %c 100%%", 0x12AB, 'k'), "00000000000012AB k 100%");
    EXPECT_EQ(FormatText("%g %lg %g %g %g", 1.5, 1234567.0, 0.0001, 1e-5, -2.0), "1.5 1.23457e+06 0.0001 1e-05 -2");
}

TEST(FormatText, IsSafeWithMissingAndOddArguments)
{
    const char* const none = nullptr;
    // A null text prints as nothing, and an argument that looks like a directive is not expanded
    // again.
    EXPECT_EQ(FormatText("[%s] [%s]", none, "%d"), "[] [%d]");
    // A directive without an argument comes out as a single percent sign, as does the one cut off
    // at the end.
    EXPECT_EQ(FormatText("%d %s %", 1), "1 % %");
}

TEST(EscapeControls, KeepsAValueOnItsLine)
{
    using namespace std::string_literals;
    EXPECT_EQ(EscapeControls("VA 66 2100\r\n"), "VA 66 2100\\r\\n");
    EXPECT_EQ(EscapeControls("a\tb\x01\x1F\x7F\0z"s), "a\\tb\\x01\\x1F\\x7F\\x00z");
    // Backslashes are not doubled and bytes from 0x80 up pass unchanged, so an escaped text cannot
    // be turned back with certainty.
    EXPECT_EQ(EscapeControls("C:\\dir \xE9 ~"), "C:\\dir \xE9 ~");
}

TEST(ScanText, ReadsRepliesAndStopsAtTheFirstMisfit)
{
    int32_t number = 0;
    double real = 0;
    // The starred directive consumes 12 without storing it, so number receives the 3.
    EXPECT_TRUE(ScanText("VA  12 +3\t-2.5e1\r\n", "VA %*d %d %lg", number, real));
    EXPECT_EQ(number, 3);
    EXPECT_EQ(real, -25.0);

    // 2147483648 is INT32_MAX + 1 and is refused, not clamped. The refused replies leave the
    // earlier results in place.
    for (const char* reply : {"", "VA", "ST 1", "VA x", "VA +-1", "VA 2147483648"})
        EXPECT_FALSE(ScanText(reply, "VA %d", number)) << reply;
    for (const char* reply : {"nan", "inf", "1e999", "."})
        EXPECT_FALSE(ScanText(reply, "%lg", real)) << reply;
    EXPECT_EQ(number, 3);
    EXPECT_EQ(real, -25.0);

    // Values read before the misfit stay stored, so a false result does not mean untouched
    // outputs.
    EXPECT_FALSE(ScanText("8 x", "%d %lg", number, real));
    EXPECT_EQ(number, 8);
}

TEST(Numeric, ConversionsAreDefinedForEveryInput)
{
    // Fractions are cut towards zero, values out of range are clamped and NaN gives 0. 0x1p63 is
    // one more than INT64_MAX.
    EXPECT_EQ(Truncate(-1.9), -1);
    EXPECT_EQ(Truncate(1e300), INT32_MAX);
    EXPECT_EQ(Truncate(-HUGE_VAL), INT32_MIN);
    EXPECT_EQ(Truncate(std::nan("")), 0);
    EXPECT_EQ(Truncate<uint16_t>(-0.5), 0);
    EXPECT_EQ(Truncate<int64_t>(0x1p63), INT64_MAX);
    // Bits above the given width are ignored: the low 24 bits are 0x800000, whose top bit makes
    // the result negative.
    EXPECT_EQ(SignExtend(0x12800000, 24), -0x800000);
    EXPECT_EQ(SignExtend(0xFF7FFFFF, 24), 0x7FFFFF);
}

} // namespace
} // namespace ZRV
