// The folders and the port that belong to the running test alone. Its child processes share them.
#pragma once

#include "support/system.h"

#include <gtest/gtest.h>

namespace Testing
{

/// Also the current folder.
Path TestFolder();

/// An all-users folder, with the folders that the library expects to find.
struct Profile
{
    /// Makes one in the test's folder, for a child process that needs settings and logs of its own.
    static Profile Make(const std::string& name);

    /// The one that this process's variables name.
    static Profile Current();

    Path Sdk() const { return allUsers / "ZRV" / "Tirano" / "SDK"; }
    Path Logs() const { return allUsers / "ZRV" / "Tirano" / "Logs"; }
    Path Temp() const { return allUsers / "Temp"; }     ///< TMP
    Path Logger() const { return allUsers / "Logger"; } ///< ZRVLOG

    /// What makes a process use it.
    Environment Variables() const;

    Path allUsers; ///< ALLUSERSPROFILE and ProgramData
};

inline Path SdkFolder()
{
    return Profile::Current().Sdk();
}

/// The first of kPortsPerTest UDP ports that no test running beside this one has.
uint16_t TestPort();
inline constexpr int kPortsPerTest = 4;

/// Makes sockets usable. Fails outside scripts/isolated, where multicast could leave the machine.
testing::AssertionResult StartNetwork();

/// Gives each test its folder, and removes that when the test has passed.
class SandboxListener : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;
};

} // namespace Testing
