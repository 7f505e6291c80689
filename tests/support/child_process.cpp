/*
 * Starts this test program again as a child and decides, inside any process of it, what to run.
 * The parent passes the role in an environment variable, gives the child a folder of its own and
 * collects its output there; RunProgram in the child reads the variable and either plays a
 * registered role or runs one test again. Announce and Await keep processes in step through marker
 * files in the shared test folder.
 */
#include "support/child_process.h"

#include "support/files.h"
#include "support/wait.h"

#include <algorithm>

namespace Testing
{
namespace
{

constexpr const char* kRoleVariable = "QUORVAN_TEST_ROLE";
// No Role may take this name, because RunProgram checks for it before it looks a role up.
constexpr const char* kRerunRole = "(the test itself)";

/// Below the time limit of a test, so that the output of a child that hangs is still shown.
constexpr auto kChildTimeLimit = 100s;

std::map<std::string, std::function<void()>>& Roles()
{
    // A local static is built on first use, so roles defined at namespace scope in other source
    // files can register in any order of initialisation.
    static std::map<std::string, std::function<void()>> roles;
    return roles;
}

Path MakeChildFolder()
{
    // create_directory returns false for a folder that exists, which moves on to the next number;
    // a real failure throws and so ends the loop.
    for (int number = 1;; ++number)
        if (const Path folder = TestFolder() / ("child" + std::to_string(number)); create_directory(folder))
            return folder;
}

/// @return The program that the child is to run.
Path Stage(const Path& folder, const ChildOptions& options)
{
    const Path program = ExecutablePath();
    if (!options.staged && options.with.empty() && options.without.empty())
        return program;

    // Keyed by bare name, so that "optional/SFA" takes the place of an SFA beside the program.
    // Removals come first: a name in both lists ends up replaced, not missing.
    std::map<std::string, Path> files;
    for (const Path& file : std::filesystem::directory_iterator(program.parent_path()))
        if (file.extension() == kLibraryExtension)
            files[file.stem().string()] = file;
    for (const std::string& name : options.without)
        if (files.erase(name) == 0)
            throw std::invalid_argument("There is no library " + name);
    for (const std::string& name : options.with)
        files[Path(name).filename().string()] = program.parent_path() / (name + kLibraryExtension);

    for (const auto& [name, file] : files)
        copy_file(file, folder / file.filename());
    copy_file(program, folder / program.filename());
    return folder / program.filename();
}

Path MilestoneFile(const std::string& milestone)
{
    return TestFolder() / (milestone + ".reached");
}

} // namespace

Role::Role(std::string roleName, std::function<void()> play) : name(std::move(roleName))
{
    if (!Roles().emplace(name, std::move(play)).second)
        throw std::invalid_argument("There are two roles named " + name);
}

ChildProcess::ChildProcess(const Role& role, const ChildOptions& options)
    : ChildProcess("--gtest_brief=1", role.name, options)
{
}

ChildProcess::ChildProcess(const std::string& argument, const std::string& role, const ChildOptions& options)
{
    Environment changes = options.environment;
    // merge keeps the keys already present, so the caller's variables win over the profile's. The
    // role is assigned last and wins over both.
    if (options.profile)
        changes.merge(options.profile->Variables());
    changes[kRoleVariable] = role;

    const Path folder = MakeChildFolder();
    output = folder / "output.txt";
    process = std::make_unique<Process>(Stage(folder, options), std::vector{argument}, changes, output);
}

testing::AssertionResult ChildProcess::Succeeds()
{
    // A child that hangs is left running here and is killed when the process object goes.
    if (!WaitUntil([this] { return process->GetExitCode().has_value(); }, kChildTimeLimit))
        return testing::AssertionFailure() << "the child hangs:\n" << ReadFile(output);
    if (const int code = *process->GetExitCode(); code != 0)
        return testing::AssertionFailure() << "the child ended with " << code << ":\n" << ReadFile(output);
    return testing::AssertionSuccess();
}

bool RerunInChild(const ChildOptions& options)
{
    // In the child this returns false, so the test's body runs there instead of starting yet
    // another child.
    if (GetVariable(kRoleVariable) == kRerunRole)
        return false;
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    ChildProcess child(std::string("--gtest_filter=") + test.test_suite_name() + '.' + test.name(), kRerunRole,
                       options);
    EXPECT_TRUE(child.Succeeds());
    return true;
}

void Announce(const std::string& milestone)
{
    WriteFile(MilestoneFile(milestone), "");
}

bool Await(const std::string& milestone)
{
    return WaitUntil([&] { return exists(MilestoneFile(milestone)); });
}

int RunProgram()
{
    testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    const std::string role = GetVariable(kRoleVariable);
    if (role.empty())
    {
        tests.listeners().Append(new SandboxListener);
        return RUN_ALL_TESTS();
    }
    // A filter that matches nothing would also return 0, so exactly one test must have been
    // selected.
    if (role == kRerunRole)
        return RUN_ALL_TESTS() == 0 && tests.test_to_run_count() == 1 ? EXIT_SUCCESS : EXIT_FAILURE;

    Roles().at(role)();
    // A role runs outside any test, and its failed expectations gather in the ad hoc result.
    return tests.ad_hoc_test_result().Failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace Testing
