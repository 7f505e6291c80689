/*
 * Claims a numbered folder when a test starts and keeps its path in an environment variable, from
 * which the folder, profile and port are worked out on demand. Child processes that inherit the
 * variable get the same answers. TestFolder(), Profile::Make() and TestPort() therefore need
 * OnTestStart() to have run.
 */
#include "support/sandbox.h"

#include <cstdlib>

namespace Testing
{
namespace
{

constexpr const char* kFolderVariable = "QUORVAN_TEST_FOLDER";

/// Takes the lowest number that is free. Making a folder succeeds for one process only.
Path ClaimFolder()
{
    constexpr int kMostFolders = 2000;
    const Path parent = ExecutablePath().parent_path().parent_path() / "tmp";
    std::error_code taken;
    std::filesystem::create_directory(parent, taken);
    // For a folder that exists, create_directory answers false and the loop moves on: with 0 and 1
    // taken, the test gets 2.
    for (int number = 0; number < kMostFolders; ++number)
        if (const Path folder = parent / std::to_string(number); std::filesystem::create_directory(folder, taken))
            return folder;
    throw std::runtime_error("Cannot make a folder in " + parent.string());
}

} // namespace

std::string GetVariable(const std::string& name)
{
    const char* const value = std::getenv(name.c_str());
    return value != nullptr ? value : "";
}

Path TestFolder()
{
    return GetVariable(kFolderVariable);
}

Profile Profile::Make(const std::string& name)
{
    const Profile profile{TestFolder() / name};
    for (const Path& folder : {profile.Sdk(), profile.Logs(), profile.Temp(), profile.Logger()})
        std::filesystem::create_directories(folder);
    return profile;
}

Profile Profile::Current()
{
    return {GetVariable("ALLUSERSPROFILE")};
}

Environment Profile::Variables() const
{
    return {{"ALLUSERSPROFILE", allUsers.string()},
            {"ProgramData", allUsers.string()},
            {"TMP", Temp().string()},
            {"ZRVLOG", Logger().string()}};
}

uint16_t TestPort()
{
    constexpr int kFirstPort = 20000;
    // The folder's name must be a number, or std::stoi throws. Folder 7 gives 20028 to 20031, and
    // the last, 1999, ends at 27999.
    return kFirstPort + kPortsPerTest * std::stoi(TestFolder().filename().string());
}

testing::AssertionResult StartNetwork()
{
    if (GetVariable("QUORVAN_ISOLATED").empty())
        return testing::AssertionFailure() << "This test uses the network: run it through scripts/isolated.";
    return testing::AssertionResult(StartSockets());
}

void SandboxListener::OnTestStart(const testing::TestInfo& /*test*/)
{
    // Comes first, since TestFolder() reads this variable in the lines below.
    SetVariable(kFolderVariable, ClaimFolder().string());
    std::filesystem::current_path(TestFolder());
    for (const auto& [name, value] : Profile::Make("AllUsers").Variables())
        SetVariable(name, value);
    SetVariable("ZRVLOG_SDK", "");
    SetVariable("ZRVLOG_VERBOSITY_SDK", "");
    SetLanguage(Language::EnglishUs);
}

void SandboxListener::OnTestEnd(const testing::TestInfo& test)
{
    // Windows does not remove a folder that is some process's current one.
    std::filesystem::current_path(TestFolder().parent_path());
    // With an error code to fill, remove_all does not throw over a file that is still open.
    std::error_code stillInUse;
    if (test.result()->Failed())
        std::cout << "The test's files are in " << TestFolder().string() << std::endl;
    else
        std::filesystem::remove_all(TestFolder(), stillInUse);
}

} // namespace Testing
