// A harness that missed a child's failure, or a count that never moved, would let other tests pass for nothing.
#include "support/child_process.h"
#include "support/files.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <fstream>
#include <future>

namespace Testing
{
namespace
{

using testing::HasSubstr;

// The parent decides through ANSWER whether this role passes or fails.
const Role kFails("fails", [] { EXPECT_EQ(GetVariable("ANSWER"), "right"); });
const Role kCrashes("crashes", [] { __builtin_trap(); });
// The port is written before it is announced, so the parent never reads half a file. The role then
// stays alive until the parent has read it.
const Role kPeer("peer", [] {
    WriteFile(SdkFolder() / "port", std::to_string(TestPort()));
    Announce("written");
    ASSERT_TRUE(Await("read"));
});

TEST(ChildProcess, ReportsFailuresAndCrashes)
{
    EXPECT_TRUE(ChildProcess(kFails, {.environment = {{"ANSWER", "right"}}}).Succeeds());
    // The wrong value is known only to the child's own check, so finding it here shows that the
    // child's output reaches the parent.
    EXPECT_THAT(ChildProcess(kFails, {.environment = {{"ANSWER", "wrong"}}}).Succeeds().message(), HasSubstr("wrong"));
    EXPECT_FALSE(ChildProcess(kCrashes).Succeeds());
}

TEST(ChildProcess, FailureOfARerunIsTheTests)
{
    testing::TestPartResultArray failures;
    bool inParent = false;
    {
        // Catches failures only within this scope. The checks below it report in the normal way
        // again.
        const testing::ScopedFakeTestPartResultReporter catcher(&failures);
        inParent = RerunInChild({});
    }
    // The child gets false from RerunInChild and fails here on purpose. The parent gets true,
    // passes, and finds the child's failure in the array.
    ASSERT_TRUE(inParent) << "meant to fail";
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), HasSubstr("meant to fail"));
}

TEST(ChildProcess, RerunsFromAFolderOfItsOwn)
{
    // The parent leaves here with the child's result. The lines below run in the child alone.
    if (RerunInChild({.environment = {{"TMP", ""}}, .staged = true}))
        return;
    EXPECT_EQ(ExecutablePath().parent_path().parent_path(), TestFolder());
    EXPECT_EQ(GetVariable("TMP"), "");
    EXPECT_TRUE(is_directory(SdkFolder()));
}

TEST(ChildProcess, PeerKeepsInStepAndHasItsOwnProfile)
{
    const Profile profile = Profile::Make("peer");
    ChildProcess peer(kPeer, {.profile = profile});
    ASSERT_TRUE(Await("written"));
    EXPECT_EQ(ReadFile(profile.Sdk() / "port"), std::to_string(TestPort()));
    // The peer wrote into the folder of its own profile, so the one of this process has to be
    // empty still.
    EXPECT_THAT(ListFolder(SdkFolder()), testing::IsEmpty());
    Announce("read");
    EXPECT_TRUE(peer.Succeeds());
}

TEST(Counts, FollowThreadsHandlesAndMemory)
{
    // A sanitizer may start a thread of its own along with the first.
    std::promise<void> release;
    std::thread first([done = release.get_future()] { done.wait(); });
    const size_t threads = CountThreads();
    release.set_value();
    first.join();
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() == threads - 1; }));

    const size_t handles = CountHandles();
    const std::ofstream file("file");
    EXPECT_GT(CountHandles(), handles);

    // These are 33554432 bytes. Filling the string touches its pages, so they become resident, and
    // half the size is enough to prove it.
    constexpr size_t kSize = 32 << 20;
    const size_t resident = ResidentBytes();
    const std::string block(kSize, 'x');
    EXPECT_GT(ResidentBytes(), resident + kSize / 2);
}

} // namespace
} // namespace Testing
