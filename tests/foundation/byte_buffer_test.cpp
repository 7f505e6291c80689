/*
 * Exercises the raw byte storage, the decoding of its bytes to text and the stream that builds
 * UTF-16 in it. Holding makes a buffer with a chosen capacity, so that a test decides whether an
 * append has to move the storage. The risky inputs are sources inside the buffer itself, sizes
 * that cannot be allocated and positions that wrap around.
 */
#include "foundation/byte_buffer.h"

#include "foundation/text_stream.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace ZRV
{
namespace
{

using namespace std::literals;
using Testing::Utf16Bytes;

CByteBuffer Holding(std::string_view bytes, size_t capacity = 0)
{
    CByteBuffer buffer;
    // The capacity is raised to the size at least, so the default of 0 gives an exact fit.
    buffer.Assign(bytes.data(), std::max(capacity, bytes.size()), bytes.size());
    return buffer;
}

TEST(ByteBuffer, AppendsItsOwnBytesWithAndWithoutMoving)
{
    // With capacity 4 the first append must move the storage while its source lies in it; with 16
    // nothing moves. The exact fit afterwards is 4 + 2 + 1 = 7 bytes.
    for (const size_t capacity : {4, 16})
    {
        CByteBuffer buffer = Holding("abcd", capacity);
        buffer.Append(buffer.data(), 2);
        buffer.Append("x", 1);
        buffer.Append(nullptr, 1);
        EXPECT_EQ(AsText(buffer), "abcdabx");
        EXPECT_EQ(buffer.GetCapacity(), std::max<size_t>(capacity, 7));

        // Starting one byte in and as long as the whole capacity, this source ends one byte past
        // the storage.
        buffer.Append(buffer.data() + 1, buffer.GetCapacity());
        EXPECT_EQ(AsText(buffer), "abcdabx") << "a source that lies only partly in the storage is ignored";
        buffer.Assign(buffer.data() + 1, 8, 2);
        EXPECT_EQ(AsText(buffer), "bc");
    }
}

TEST(ByteBuffer, IsEmptyAfterAFailedAllocation)
{
    CByteBuffer buffer = Holding("abcd");
    // The request cannot be met, and the four old bytes are gone as well. A later Alloc works
    // again and hands out zeroed bytes.
    buffer.Alloc(uint64_t{1} << 60);
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.size() + buffer.GetCapacity(), 0u);
    buffer.Alloc(3);
    EXPECT_EQ(AsText(buffer), "\0\0\0"sv);
}

TEST(ByteBuffer, FindsAPatternFromAPosition)
{
    const CByteBuffer buffer = Holding("ab:c\0:ef"sv);
    EXPECT_EQ(buffer.Find(":", 2), 2);
    EXPECT_EQ(buffer.Find(":", 3), 5);
    EXPECT_EQ(buffer.Find(":", 6), -1);
    // Adding the pattern's length to this position would wrap to 0 and pass a careless bounds
    // test.
    EXPECT_EQ(buffer.Find(":", UINT64_MAX), -1);
    EXPECT_EQ(buffer.Find("", 0), -1);
    EXPECT_EQ(CByteBuffer().Find(":", 0), -1);
}

TEST(DecodeText, FollowsTheByteOrderMarkAndStopsAtZero)
{
    // No bytes at all give a null text, but a lone mark gives an empty one. The odd 'x' after the
    // UTF-16 units is half a unit and is dropped.
    const std::pair<std::string, const char*> cases[] = {{"", nullptr},
                                                         {"A", "A"},
                                                         {"\xEF\xBB\xBFok\0no"s, "ok"},
                                                         {"\xFF\xFE", ""},
                                                         {Utf16Bytes(u"\uFEFFok") + 'x', "ok"},
                                                         {Utf16Bytes(u"\uFEFFok\0no"sv), "ok"}};
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_STREQ(DecodeTextToNarrow(Holding(bytes)).Get(), text);
        EXPECT_STREQ(DecodeTextToWide(Holding(bytes), CodePage::Utf8).ToNarrow().Get(), text);
    }
    EXPECT_EQ(DecodeTextToWide(Holding("\xE2\x82\xAC"), CodePage::Utf8).Text(), u"\u20AC");
}

TEST(TextStream, BuildsUtf16AfterAMarkBeyondItsFirstCapacity)
{
    CTextStream stream(4);
    // Null and empty pieces add nothing. The eleven units, mark included, outgrow the initial 4.
    stream.AppendInt(-12).AppendTextA(nullptr).AppendSeparator().AppendTextA("abc").AppendStringW({}).AppendEndOfLine();
    EXPECT_EQ(AsText(stream), Utf16Bytes(u"\uFEFF-12 - abc\n"));
}

} // namespace
} // namespace ZRV
