#include "foundation/thread.h"

#include "foundation/exception.h"
#include "foundation/parallel.h"
#include "foundation/process_wide.h"
#include "support/system.h"
#include "support/wait.h"

#include <gmock/gmock.h>

namespace ZRV::Threading
{
namespace
{

using namespace Testing;

struct Thread : CThreadBase
{
    uint32_t Run() override { return work(); }
    void OnAbort() override { aborted = true; }

    std::function<uint32_t()> work;
    bool aborted = false;
};

TEST(Thread, RunsOnceAtATimeAndAgainAfterItsEnd)
{
    Platform::Event finish;
    Thread thread;
    thread.work = [&] {
        EXPECT_FALSE(thread.Wait());
        EXPECT_FALSE(thread.Start());
        return finish.Wait(kPatience) ? 7 : 0;
    };
    EXPECT_TRUE(thread.Wait());
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE(thread.Start());
        EXPECT_FALSE(thread.Start());
        EXPECT_EQ(thread.GetExitCode(), 0xFFFFFFFF);
        finish.Set();
        EXPECT_TRUE(thread.Wait());
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(thread.GetExitCode(), 7u);
    }
    EXPECT_TRUE(IsModulePinned());
}

TEST(Thread, StopsEveryExceptionAndAbortsOnlyForItsOwn)
{
    const std::pair<uint32_t (*)(), bool> cases[] = {{[]() -> uint32_t { throw exception_bad_alloc(); }, false},
                                                     {[]() -> uint32_t { throw 1; }, false},
                                                     {[]() -> uint32_t { throw exception_thread_aborted(); }, true}};
    Thread thread;
    for (const auto& [work, aborts] : cases)
    {
        thread.work = work;
        ASSERT_TRUE(thread.Start() && thread.Wait());
        EXPECT_EQ(thread.GetExitCode(), 0xFFFFFFFF);
        EXPECT_EQ(thread.aborted, aborts);
    }
}

TEST(Thread, TakesItsNameBeforeItRunsOrAtOnce)
{
    Platform::Event running;
    Platform::Event renamed;
    Thread thread;
    thread.work = [&] {
        EXPECT_EQ(thread.GetName().Text(), u"before");
        running.Set();
        renamed.Wait(kPatience);
        EXPECT_EQ(thread.GetName().Text(), kOnWindows ? u"a name of many letters" : u"a name of many ");
        return 0;
    };
    EXPECT_TRUE(thread.SetName(u"before"));
    ASSERT_TRUE(thread.Start() && running.Wait(kPatience));
    EXPECT_EQ(thread.GetName().Text(), u"before");
    EXPECT_TRUE(thread.SetName(u"a name of many letters"));
    renamed.Set();
    thread.Wait();
}

TEST(Thread, LeavesNoHandleBehindWhetherOrNotItWasWaitedFor)
{
    const auto cycle = [] {
        Thread thread;
        thread.work = [] { return 0; };
        ASSERT_TRUE(thread.Start() && thread.Wait() && thread.Start());
        ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    };
    cycle();
    const size_t handles = CountHandles();
    for (int i = 0; i < 30; ++i)
        cycle();
    EXPECT_LE(CountHandles(), handles + kHandleSlack);
}

TEST(ParallelFor, VisitsEveryIndexOnceWithAnyTeam)
{
    for (const int32_t team : {0, 1, 3, INT32_MAX})
        for (const size_t count : {0, 2, 1000})
        {
            SetParallelTeamSize(team);
            std::vector<int> visits(count);
            ParallelFor(count, [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i)
                    ++visits[i];
            });
            EXPECT_THAT(visits, testing::Each(1)) << team;
        }
}

} // namespace
} // namespace ZRV::Threading
