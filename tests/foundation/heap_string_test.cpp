/*
 * Fixes the edge cases of the heap strings: null against empty, cutting, trimming, arguments that
 * alias the string, and joining or splitting of paths. The narrow type carries most checks, while
 * some go through the wide one and back. Results are compared by EXPECT_TEXT, so a change from
 * null to empty fails a test although both have no characters.
 */
#include "foundation/heap_string.h"

#include <gtest/gtest.h>

namespace ZRV
{
namespace
{

using Text = CHeapStringA;

// EXPECT_STREQ tells a null text from an empty one, as these strings do.
#define EXPECT_TEXT(actual, expected) EXPECT_STREQ(Text(actual).Get(), expected)

TEST(HeapString, KeepsNullApartFromEmpty)
{
    Text assigned;
    // Assign turns null into an empty text; AssignOrNull keeps it null.
    EXPECT_STREQ(assigned.Assign(nullptr), "");
    EXPECT_TEXT(Text("a").AssignOrNull(nullptr), nullptr);
    EXPECT_TEXT(Text().Append(""), nullptr);
    EXPECT_TEXT(Text().Append("a").Append(nullptr).Append("b"), "ab");
    // A negative length gives null, while a null source with a positive length gives an empty
    // text. A length beyond the end is limited to the text.
    EXPECT_TEXT(Text("abc", -1), nullptr);
    EXPECT_TEXT(Text(nullptr, 2), "");
    EXPECT_TEXT(Text("abc", 2), "ab");
    EXPECT_TEXT(Text("abc", 9), "abc");
    EXPECT_TEXT(Text().ToWide().ToNarrow(), nullptr);
    EXPECT_TEXT(Text("").ToWide().ToNarrow(), "");
}

TEST(HeapString, CutsAndTrims)
{
    // Cutting down to no characters gives null. Asking for some where there are none gives an
    // empty text, as the next cases show.
    EXPECT_TEXT(Text("abc").Left(0), nullptr);
    EXPECT_TEXT(Text("abc").Left(-3), nullptr);
    EXPECT_TEXT(Text().Left(5), "");
    EXPECT_TEXT(Text("abc").Mid(10, 3), "");
    EXPECT_TEXT(Text("abc").Mid(10, 0), nullptr);
    // A negative start is moved to 0 without shortening the count. In the next case start plus
    // count would overflow 32 bits, so the count has to be limited first.
    EXPECT_TEXT(Text("abcd").Mid(-2, 2), "ab");
    EXPECT_TEXT(Text("abcd").Mid(1, INT32_MAX), "bcd");
    EXPECT_TEXT(Text("\\\\").TrimRight('\\'), nullptr);
    EXPECT_TEXT(Text("\\a\\\\").TrimRight('\\'), "\\a");
    EXPECT_TEXT(Text("OK\r\n\r\n").TrimRightAny("\r\n"), "OK");
    EXPECT_TEXT(Text("\n").TrimRightAny("\r\n"), nullptr);
    EXPECT_TEXT(Text("\n").TrimRightAny(""), "\n");
}

TEST(HeapString, TakesArgumentsThatPointIntoItself)
{
    Text text("abcdef");
    // The source lies in the storage being replaced and must be read before that is released or
    // overwritten.
    text.Assign(text.Get() + 2);
    EXPECT_TEXT(text, "cdef");
    // The second Get() runs after the first Append, as C++17 evaluates the object of a call before
    // its arguments. Offset 7 is thus the last f of "cdefcdef".
    text.Append(text.Get()).Append(text.Get() + 7);
    EXPECT_TEXT(text, "cdefcdeff");
    // Takes the ninth character, "f", and then assigns the string to itself, which must not empty
    // it.
    text.AssignOrNull(text.Get() + 8).MoveAssign(text);
    EXPECT_TEXT(text, "f");

    text = Text::CombinePath("C:\\a", text);
    EXPECT_TEXT(text, "C:\\a\\f");
    CHeapStringW wide(u"x");
    wide = CHeapStringW::CombinePath(wide, wide);
    EXPECT_EQ(wide.Text(), u"x\\x");
}

TEST(HeapString, CombinesPaths)
{
    // One backslash is added unless the base ends in one, but a leading one in the relative part
    // is kept and may double it. Only a drive with a backslash or a double backslash replaces the
    // base; "D:/b" and "D:" are appended.
    const struct
    {
        const char *base, *relative, *combined;
    } cases[] = {{"C:\\a", "b", "C:\\a\\b"},  {"C:\\a\\", "b", "C:\\a\\b"},  {"C:\\a\\", "\\b", "C:\\a\\\\b"},
                 {nullptr, "b", "b"},         {nullptr, nullptr, nullptr},   {"a", nullptr, "a\\"},
                 {"C:\\a", "D:\\b", "D:\\b"}, {"a", "\\\\h\\s", "\\\\h\\s"}, {"a", "D:/b", "a\\D:/b"},
                 {"a", "D:", "a\\D:"}};
    for (const auto& [base, relative, combined] : cases)
        EXPECT_TEXT(Text::CombinePath(base, relative), combined);
}

TEST(HeapString, SplitsPaths)
{
    // The backslash is the only separator here, so "b/c.d" is one file name. A dot in a folder, as
    // in "C:\v1.2\app", starts no extension. Without characters before the dot, or without a dot,
    // the title is null.
    const struct
    {
        const char *path, *folder, *name, *title, *suffixed;
    } cases[] = {{"C:\\x\\app.v2.exe", "C:\\x", "app.v2.exe", "app.v2", "C:\\x\\app.v2_s.exe"},
                 {"C:\\v1.2\\app", "C:\\v1.2", "app", nullptr, "C:\\v1.2\\app_s"},
                 {"C:\\dir\\", "C:\\dir", "", nullptr, "C:\\dir\\_s"},
                 {"a\\b/c.d", "a\\b", "b/c.d", "b/c", "a\\b/c_s.d"},
                 {"\\.rc", nullptr, ".rc", nullptr, "\\_s.rc"},
                 {nullptr, nullptr, nullptr, nullptr, "_s"}};
    for (const auto& [path, folder, name, title, suffixed] : cases)
    {
        EXPECT_TEXT(Text(path).DirName(), folder);
        EXPECT_TEXT(Text(path).FileName(), name);
        EXPECT_TEXT(Text(path).ToWide().FileTitle().ToNarrow(), title);
        EXPECT_TEXT(Text(path).InsertBeforeExtension("_s"), suffixed);
    }
}

TEST(CopyString, StaysInsideItsBufferAndTerminates)
{
    char buffer[] = "?????";
    // A size of 0 leaves no room even for the terminator, so nothing is written.
    CopyStringA(buffer, "abc", 0);
    EXPECT_STREQ(buffer, "?????");
    CopyStringA(buffer, "abcdef", 3);
    // Size 3 means two characters and the terminator; comparing five bytes shows that those behind
    // it are untouched.
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0??", 5));
    CopyStringA(buffer, nullptr, 3);
    EXPECT_STREQ(buffer, "");
}

} // namespace
} // namespace ZRV
