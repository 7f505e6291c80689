// Running this program again as another process, which shares the test's folder.
#pragma once

#include "support/sandbox.h"

#include <functional>
#include <memory>

namespace Testing
{

/// With `with` or `without`, the child is a copy of the program in a folder of its own, beside copies of the libraries
/// of bin/. Libraries are named without their extension.
struct ChildOptions
{
    Environment environment;          ///< Set on top of this process's variables.
    std::optional<Profile> profile;   ///< An all-users folder other than this process's.
    std::vector<std::string> with;    ///< From below bin/, such as "optional/SFA". They replace those of their name.
    std::vector<std::string> without; ///< Such as "ZRV_Pleora".
    bool staged = false;              ///< Asks for such a folder even so, to put files beside the program.
};

/// Runs the current test again in a child, whose failure becomes the test's. Call it before anything else.
/// @return True in the parent, which then has nothing left to do; false in the child.
[[nodiscard]] bool RerunInChild(const ChildOptions& options);

/// Something for a child to do, such as being a multicast peer. It may use EXPECT and ASSERT, and reads its arguments
/// with GetVariable(). Define it at namespace scope, under a name that the program has only once.
struct Role
{
    Role(std::string name, std::function<void()> play);

    const std::string name;
};

/// A child that runs beside the test. One that is still running when the object goes is killed.
class ChildProcess
{
public:
    explicit ChildProcess(const Role& role, const ChildOptions& options = {});

    /// Waits for its end. A failure, a crash or a hang comes with the child's output.
    [[nodiscard]] testing::AssertionResult Succeeds();

private:
    friend bool RerunInChild(const ChildOptions& options);
    ChildProcess(const std::string& argument, const std::string& role, const ChildOptions& options);

    Path output;
    std::unique_ptr<Process> process;
};

/// Processes of one test keep in step through named milestones, each reached once.
void Announce(const std::string& milestone);
[[nodiscard]] bool Await(const std::string& milestone);

/// What main() does: runs the tests, or in a child what the parent asked for. @return The exit code.
int RunProgram();

} // namespace Testing
