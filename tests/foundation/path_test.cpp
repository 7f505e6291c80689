/*
 * Covers joining paths, testing and creating folders, locating the SDK folder, and reading or
 * copying whole files. Most tests work on real files in the test's own folder and use Windows
 * separators in the calls. Several end by listing a folder, which shows that failed calls left
 * nothing behind.
 */
#include "foundation/path.h"

#include "foundation/file.h"
#include "support/files.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace ZRV
{
namespace
{

using namespace Testing;
using testing::ElementsAre;

TEST(JoinPath, LeavesOneBackslashAndTakesAbsoluteNamesAlone)
{
    // The folder may end in a backslash or not, and one leading backslash of the name is dropped.
    // A drive letter with its colon is enough to count as absolute, even without a backslash as in
    // "D:f.csv".
    for (const char* folder : {"C:\\p", "C:\\p\\"})
    {
        EXPECT_EQ(JoinPath(folder, "f.csv"), "C:\\p\\f.csv");
        EXPECT_EQ(JoinPath(folder, "\\f.csv"), "C:\\p\\f.csv");
        EXPECT_EQ(JoinPath(folder, "\\\\h\\s\\f.csv"), "\\\\h\\s\\f.csv");
        EXPECT_EQ(JoinPath(folder, "D:f.csv"), "D:f.csv");
    }
    // An empty folder still contributes its backslash, so the name does not stay relative.
    EXPECT_EQ(JoinPath("", "f.csv"), "\\f.csv");
}

TEST(PathExists, IgnoresTrailingSeparators)
{
    const std::string file = WriteFile("file", "");
    for (const std::string& path : {file, file + "\\", file + "\\//", WindowsPath(TestFolder()) + "\\"})
        EXPECT_TRUE(PathExistsA(path.c_str())) << path;
    // A path made up of separators has nothing left once they are ignored, and counts as missing.
    for (const char* path : {static_cast<const char*>(nullptr), "", "\\\\", "/", "missing"})
        EXPECT_FALSE(PathExistsA(path)) << TextOrEmpty(path);
}

TEST(CreateDirectoryTree, MakesWhatIsMissingFromTheTopDown)
{
    const std::string deepest = WindowsPath(TestFolder()) + "\\a\\b\\c\\";
    EXPECT_TRUE(CreateDirectoryTree(deepest.c_str()));
    EXPECT_TRUE(is_directory(TestFolder() / "a/b/c"));
    // A tree that is already there counts as success.
    EXPECT_TRUE(CreateDirectoryTree(deepest.c_str()));
    // Works because "a" exists from the call above; a relative path needs its first folder in
    // place.
    EXPECT_TRUE(CreateDirectoryTree("a\\d\\e"));

    const std::string file = WriteFile("file", "");
    // A file in the way is a failure, both as the last name and as a parent.
    EXPECT_FALSE(CreateDirectoryTree(file.c_str()));
    EXPECT_FALSE(CreateDirectoryTree((file + "\\below").c_str()));
    EXPECT_FALSE(CreateDirectoryTree("first\\second")) << "the first name of a relative path is never made";
    EXPECT_FALSE(CreateDirectoryTree(nullptr));
    EXPECT_THAT(ListFolder(TestFolder()), ElementsAre("AllUsers", "a", "file"));
}

TEST(SdkFolder, IsUnderTheAllUsersFolderOrRelative)
{
    EXPECT_EQ(GetSDKFolder().ToNarrow().Text(), WindowsPath(SdkFolder()) + "\\");
    // Without the variable the result is a relative path, which then depends on the current
    // folder.
    SetVariable("ALLUSERSPROFILE", "");
    EXPECT_EQ(GetSDKFolder().Text(), u"ZRV\\Tirano\\SDK\\");
}

TEST(WholeFile, IsReadOnlyWhenItIsAFileWithinTheLimit)
{
    WriteFile("empty", "");
    WriteFile("four", "1234");
    // An empty file gives a value of size 0, whereas a failed read gives no value.
    EXPECT_EQ(ReadWholeFile(u"empty").value().size(), 0u);
    // The limit is inclusive: four bytes pass with 4 and fail with 3.
    EXPECT_EQ(AsText(ReadWholeFile(u"four", 4).value()), "1234");
    EXPECT_FALSE(ReadWholeFile(u"four", 3));
    for (const char16_t* path : {u"missing", u"AllUsers", u""})
        EXPECT_FALSE(ReadWholeFile(path));
}

TEST(WholeFile, ACopyReplacesItsTargetOrLeavesNoTrace)
{
    WriteFile("here/source", "new");
    // Longer than the new content, so a copy that did not shorten the target would leave "newer".
    WriteFile("here/target", "older");
    WriteFile("here/folder/file", "");
    EXPECT_FALSE(CopyWholeFile("here\\missing", "here\\target"));
    // The target is an existing folder, which a file must not replace.
    EXPECT_FALSE(CopyWholeFile("here\\source", "here\\folder"));
    EXPECT_EQ(ReadFile("here/target"), "older");
    EXPECT_TRUE(CopyWholeFile("here\\source", "here\\target"));
    EXPECT_EQ(ReadFile("here/target"), "new");
    // Also shows that neither the failed copies nor the good one left an extra file.
    EXPECT_THAT(ListFolder("here"), ElementsAre("folder", "source", "target"));
}

} // namespace
} // namespace ZRV
