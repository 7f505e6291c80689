#include "platform/file.h"

#include "platform/code_page.h"
#include "support/files.h"
#include "support/sandbox.h"

#include <array>

namespace ZRV::Platform
{
namespace
{

using namespace Testing;

bool Write(const std::u16string& path, FileMode mode, std::string_view text)
{
    const FileHandle file = OpenHandle(path, mode);
    if (file == kNoFile)
        return false;
    const bool written = WriteBytes(file, std::as_bytes(std::span(text)));
    CloseFile(file);
    return written;
}

TEST(File, ModesCreateAppendEmptyAndRead)
{
    EXPECT_EQ(OpenHandle(u"file", FileMode::Read), kNoFile);
    EXPECT_TRUE(Write(u"file", FileMode::Append, "one\n"));
    EXPECT_TRUE(Write(u"file", FileMode::Append, "two"));
    EXPECT_FALSE(Write(u"file", FileMode::Read, "never"));
    EXPECT_EQ(ReadFile("file"), "one\ntwo");
    EXPECT_TRUE(Write(u"file", FileMode::Replace, "ab"));
    EXPECT_FALSE(Write(u"missing\\file", FileMode::Replace, "ab"));

    std::array<uint8_t, 4> bytes{};
    const FileHandle file = OpenHandle(u"file", FileMode::Read);
    EXPECT_EQ(ReadBytes(file, bytes), 2u);
    EXPECT_EQ(ReadBytes(file, bytes), 0u);
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{'a', 'b'}));
    CloseFile(file);
}

TEST(File, TakesWindowsPathsWithAnyCharacter)
{
    const std::u16string folder = Widen(WindowsPath(TestFolder())) + u"\\\u0416\u00E9";
    EXPECT_TRUE(MakeFolder(folder));
    EXPECT_FALSE(MakeFolder(folder));
    EXPECT_TRUE(GetFileStatus(folder).value().isFolder);

    ASSERT_TRUE(Write(folder + u"\\new", FileMode::Replace, "12345"));
    ASSERT_TRUE(Write(folder + u"\\old", FileMode::Replace, "1"));
    EXPECT_TRUE(RenameFile(folder + u"\\new", folder + u"\\old"));
    EXPECT_FALSE(GetFileStatus(folder + u"\\new"));
    EXPECT_EQ(GetFileStatus(folder + u"\\old").value().size, 5u);
    EXPECT_EQ(ReadFile(TestFolder() / u"\u0416\u00E9" / "old"), "12345");

    EXPECT_TRUE(RemoveFile(folder + u"\\old"));
    EXPECT_FALSE(RemoveFile(folder + u"\\old"));
}

} // namespace
} // namespace ZRV::Platform
