/*
 * Checks three ways to run work on threads: a single thread that can be started again, a loop
 * split over a team, and a crew of workers that stay between runs. The single thread runs whatever
 * function a test gives it, and events hold that function in place while the test looks at the
 * running state. The crew tests make slices wait for each other or count how many are inside,
 * since the results alone would not show whether they ran at the same time. Threads and handles
 * are compared with counts taken beforehand.
 */
#include "foundation/thread.h"

#include "foundation/exception.h"
#include "foundation/parallel.h"
#include "foundation/process_wide.h"
#include "support/system.h"
#include "support/wait.h"

#include <gmock/gmock.h>

#include <future>
#include <set>

namespace ZRV::Threading
{
namespace
{

using namespace Testing;

// The work may be replaced between runs, but not during one. The flag is a plain bool, so it is
// read only after Wait has returned.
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
        // A thread that waits for itself gets false at once; a real wait would never end.
        EXPECT_FALSE(thread.Wait());
        EXPECT_FALSE(thread.Start());
        return finish.Wait(kPatience) ? 7 : 0;
    };
    // A thread that was never started counts as finished.
    EXPECT_TRUE(thread.Wait());
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE(thread.Start());
        EXPECT_FALSE(thread.Start());
        // While the thread runs, its exit code reads 0xFFFFFFFF, the same value that an exception
        // leaves behind.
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
    // The flag is not reset between the cases, so the one that aborts has to come last.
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
        // Linux keeps 15 characters of a thread's name, so the longer name ends after the space
        // that follows "many".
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
        // The first run is waited for. The second is only watched until it ends, so the object is
        // destroyed without a Wait for it.
        ASSERT_TRUE(thread.Start() && thread.Wait() && thread.Start());
        ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    };
    // One cycle goes ahead of the count, so that handles opened once and kept do not look like a
    // leak.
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
            // The ranges do not overlap, so the counters need no lock. An index given out twice
            // would show as 2, and one left out as 0.
            ParallelFor(count, [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i)
                    ++visits[i];
            });
            EXPECT_THAT(visits, testing::Each(1)) << team;
        }
}

TEST(WorkerCrew, RunsEverySliceAtOnceOnThreadsThatStayUntilTheCountChanges)
{
    // A sanitizer starts a thread of its own with the first, and the system may list a joined thread a moment longer.
    std::promise<void> release;
    std::thread first([done = release.get_future()] { done.wait(); });
    // The thread held open above is included in the count, so it is taken off again.
    const size_t threadsBefore = CountThreads() - 1;
    release.set_value();
    first.join();
    const auto threadsAre = [&](size_t count) { return WaitUntil([&] { return CountThreads() == count; }); };
    {
        CWorkerCrew crew;
        // Four new workers have served 0 slices, and the same four have served 1 in the next run.
        // The change to two brings new threads that start from 0, and so does the change back to
        // four when the bound round begins.
        for (const bool bound : {false, true})
            for (const auto& [workers, served] : {std::pair{4U, 0}, {4U, 1}, {2U, 0}})
            {
                // A worker that stayed has served before, and a new one has not.
                static thread_local int32_t slicesOfThisThread = 0;
                std::vector<int32_t> slicesBefore(workers);
                std::vector<std::thread::id> ids(workers);
                std::atomic<uint32_t> arrived = 0;
                std::atomic<bool> met = true;
                // Each waits for all the others, which only threads of their own can do.
                const auto meet = [&] {
                    ++arrived;
                    // The calling thread meets the workers too, so 4 workers make 5 arrivals. The
                    // wait stands before the old value of met, so that everyone waits even after
                    // another has given up.
                    met = WaitUntil([&] { return arrived == workers + 1; }) && met;
                };
                crew.Run(
                    workers, bound,
                    [&](uint32_t slice) {
                        ids[slice] = std::this_thread::get_id();
                        slicesBefore[slice] = slicesOfThisThread++;
                        meet();
                    },
                    meet);
                ASSERT_TRUE(met) << workers;

                std::set<std::thread::id> distinct(ids.begin(), ids.end());
                distinct.insert(std::this_thread::get_id());
                // The caller's id is added to the set, so a slice that ran on the calling thread
                // would leave it one short.
                EXPECT_EQ(distinct.size(), workers + 1);
                EXPECT_THAT(slicesBefore, testing::Each(served)) << workers << (bound ? " bound" : "");
                EXPECT_TRUE(threadsAre(threadsBefore + workers)) << workers << (bound ? " bound" : "");
            }
    }
    // The crew has gone out of scope, and its workers have to be gone as well.
    EXPECT_TRUE(threadsAre(threadsBefore));
}

TEST(WorkerCrew, TakesOneRunAtATime)
{
    CWorkerCrew crew;
    std::atomic<int32_t> inside = 0;
    std::atomic<int32_t> mostInside = 0;
    std::atomic<int64_t> slicesRun = 0;
    const auto runMany = [&] {
        for (int32_t run = 0; run < 100; ++run)
            crew.Run(
                3, false,
                [&](uint32_t /*slice*/) {
                    mostInside = std::max(mostInside.load(), ++inside);
                    ++slicesRun;
                    --inside;
                },
                [] {});
    };
    std::thread other(runMany);
    runMany();
    other.join();
    // Two threads with 100 runs of 3 slices each make 600. If two runs overlapped, up to 6 slices
    // could be inside at once.
    EXPECT_EQ(slicesRun, 600);
    EXPECT_LE(mostInside, 3);
}

} // namespace
} // namespace ZRV::Threading
