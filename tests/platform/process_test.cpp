#include "platform/process.h"

#include "platform/code_page.h"
#include "platform/heap.h"
#include "support/child_process.h"
#include "support/files.h"

#include <array>
#include <cstring>

namespace ZRV::Platform
{
namespace
{

using namespace Testing;

template <size_t Size = 64>
std::string LoadText(uint32_t id)
{
    std::array<char, Size> text;
    text.fill('?');
    LoadResourceText(id, text.data(), Size);
    return text.data();
}

TEST(Environment, GivesTextsOfAnyLengthAndFoldersAsWindowsPaths)
{
    for (const size_t length : {1, 255, 256, 257, 2000})
    {
        SetVariable("SOME_TEXT", std::string(length, '/'));
        EXPECT_EQ(GetEnvironmentText("SOME_TEXT"), std::u16string(length, u'/'));
    }
    EXPECT_EQ(GetEnvironmentText("NOT_SET"), std::nullopt);
    EXPECT_EQ(GetEnvironmentFolder("NOT_SET"), std::nullopt);
    EXPECT_EQ(GetEnvironmentFolder("TMP"), Widen(WindowsPath(Profile::Current().Temp())));
    EXPECT_EQ(GetExecutablePath(), Widen(WindowsPath(ExecutablePath())));
}

TEST(Library, IsFoundBesideTheExecutableOrByItsPath)
{
    if (RerunInChild({.with = {"optional/SFA"}, .without = {"libGPU"}}))
        return;
    EXPECT_EQ(OpenLibrary(u"libGPU.dll"), nullptr);
    void* const library = OpenLibrary(u"SFA.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(OpenLibrary(Widen(WindowsPath(ExecutablePath().parent_path() / "SFA.dll"))), library);
    EXPECT_EQ(OpenLibrary(Widen(WindowsPath(TestFolder() / "SFA.dll"))), nullptr);

    void (*function)() = std::abort;
    EXPECT_FALSE(BindSymbol(library, "NoSuchFunction", function));
    EXPECT_EQ(function, nullptr);
}

TEST(StringTable, FollowsTheLanguageAndCutsToFit)
{
    for (const auto& [language, text] : {std::pair{Language::French, "Quorvan II inclinable"},
                                         {Language::EnglishUk, "Quorvan II with motorised tilt"},
                                         {Language::EnglishUs, "Quorvan II with motorized tilt"}})
    {
        SetLanguage(language);
        EXPECT_EQ(LoadText(105), text);
        EXPECT_EQ(LoadText(113), language == Language::EnglishUs ? "Korvex U" : "");
    }
    EXPECT_EQ(LoadText<4>(101), "Unk");
    EXPECT_EQ(LoadText(5000), "");
}

TEST(CallGuarded, PassesItsArgumentAndStopsExceptions)
{
    int value = 0;
    EXPECT_EQ(CallGuarded([](void* target) { *static_cast<int*>(target) = 7; }, &value), std::nullopt);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(CallGuarded([](void*) { throw 1; }, nullptr), 0xE06D7363);
}

TEST(Heap, ZeroFillsWhatIsNewAndKeepsTheBlockWhenItCannotGrow)
{
    // A block that shrank must not bring its old bytes back.
    void* block = AllocateZeroed(100);
    std::memset(block, 'x', 100);
    block = ReallocateZeroed(ReallocateZeroed(block, 3), 100);
    EXPECT_EQ(ReallocateZeroed(block, size_t{1} << 60), nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(block), 100), "xxx" + std::string(97, '\0'));
    Deallocate(block);
}

} // namespace
} // namespace ZRV::Platform
