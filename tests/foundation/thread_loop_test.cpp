/*
 * Drives a loop thread through its events and counts how often the body and the start step run. A
 * test closes the gate to hold the body, sets triggers or asks for a stop meanwhile, then opens
 * the gate and lets the loop settle or finish before it compares the counts. The last test uses
 * plain functions as steps and looks at the exit code instead.
 */
#include "foundation/thread_loop.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <array>

namespace ZRV::Threading
{
namespace
{

using namespace Testing;

/// Its body counts, and then waits for as long as the gate is closed.
struct Loop : CThreadLoopBase
{
    explicit Loop(Platform::Duration timeout = Platform::kForever, bool runAtStart = true)
        : CThreadLoopBase(timeout, runAtStart)
    {
        gate.Set();
    }

    // The thread has to end here, because it calls these overrides and uses the gate and counters,
    // which are gone before the base is destroyed.
    ~Loop() override { Finish(); }

    bool OnStart() override { return ++starts > 0; }
    bool OnStop() override { return true; }
    // Counts before it waits, so that Reaches can see a body that is still held at the gate.
    bool OnLoop() override { return ++runs > 0 && gate.Wait(kPatience); }

    bool Reaches(int count)
    {
        return WaitUntil([&] { return runs >= count; });
    }

    /// Returns once the loop has dealt with every trigger.
    bool Settle()
    {
        reconfigure.Set();
        return reconfigured.Wait(kPatience);
    }

    bool EnterBody()
    {
        // The gate closes before the trigger is set and the thread starts, or the first body could
        // slip through. Reaches(1) proves a new entry only on a loop that has not run yet.
        gate.Reset();
        trigger.Set();
        return Start() && Reaches(1);
    }

    void Finish()
    {
        // The stop comes before the gate opens. In the other order a released body could take a
        // pending trigger and run once more.
        RequestStop();
        gate.Set();
        Wait();
    }

    Event gate{Event::Kind::ManualReset};
    std::atomic<int> starts = 0;
    std::atomic<int> runs = 0;
};

TEST(ThreadLoop, WaitsForATriggerUnlessItIsPeriodic)
{
    Loop triggered;
    ASSERT_TRUE(triggered.Start() && triggered.started.Wait(kPatience) && triggered.Settle());
    EXPECT_FALSE(triggered.Start());
    EXPECT_EQ(triggered.runs, 0);

    for (const bool runAtStart : {false, true})
    {
        // With an hour between periodic runs, a run seen by the time Settle returns can only be
        // the one at the start.
        Loop rare(1h, runAtStart);
        ASSERT_TRUE(rare.Start() && rare.Settle());
        EXPECT_EQ(rare.runs, runAtStart ? 1 : 0);
    }

    Loop frequent(1ms);
    EXPECT_TRUE(frequent.Start() && frequent.Reaches(5));
}

TEST(ThreadLoop, TriggersDuringTheBodyCountAsOne)
{
    Loop loop;
    ASSERT_TRUE(loop.EnterBody());
    EXPECT_TRUE(loop.busy.Wait(0ms) && !loop.idle.Wait(0ms));
    // The body is held in its first run here. The three triggers add one run between them, which
    // makes 2 and not 4.
    for (int i = 0; i < 3; ++i)
        loop.trigger.Set();
    loop.gate.Set();
    ASSERT_TRUE(loop.Settle());
    EXPECT_EQ(loop.runs, 2);
    EXPECT_TRUE(loop.idle.Wait(0ms) && !loop.busy.Wait(0ms));
}

TEST(ThreadLoop, AStopWinsOverATriggerAndDoesNotEndTheNextRun)
{
    Loop loop;
    ASSERT_TRUE(loop.EnterBody());
    loop.trigger.Set();
    loop.Finish();
    EXPECT_EQ(loop.runs, 1);
    EXPECT_EQ(loop.GetExitCode(), 0u);

    // No new trigger is set, yet the count goes from 1 to 2: the trigger that the stop overtook is
    // still pending and serves the next run.
    ASSERT_TRUE(loop.Start() && loop.Settle());
    EXPECT_EQ(loop.runs, 2);
}

TEST(ThreadLoop, KeepRunningTakesBackAStopWithoutWaitingForTheBody)
{
    Loop loop;
    ASSERT_TRUE(loop.EnterBody());
    loop.RequestStop();
    EXPECT_TRUE(loop.IsStopRequested());
    EXPECT_TRUE(loop.KeepRunning());
    loop.gate.Set();
    ASSERT_TRUE(loop.Settle());
    // A count of 1 shows that the same run went on, and that the thread did not end and start
    // again.
    EXPECT_EQ(loop.starts, 1);
}

TEST(ThreadLoop, KeepRunningFromSeveralThreadsStartsItOnce)
{
    Loop loop;
    for (int round = 1; round <= 100; ++round)
    {
        // Holds all four callers until each thread exists, so that their calls overlap as closely
        // as possible.
        Platform::Event together(Platform::Event::Kind::ManualReset);
        std::array<std::thread, 4> callers;
        for (std::thread& caller : callers)
            caller = std::thread([&] { EXPECT_TRUE(together.Wait() && loop.KeepRunning()); });
        together.Set();
        for (std::thread& caller : callers)
            caller.join();
        loop.Finish();
        ASSERT_EQ(loop.starts, round);
    }
}

TEST(ThreadLoop, ItsExitCodeSaysWhichStepFailed)
{
    using Step = bool (*)(int&);
    const Step fails = [](int&) { return false; };
    const Step throws = [](int&) -> bool { throw 1; };
    // The columns are the body, the start step, the stop step and the expected code. A failed
    // start gives 1 although the body would fail as well, a failed stop gives 2, and an exception
    // gives 0xFFFFFFFF.
    const std::tuple<Step, Step, Step, uint32_t> cases[] = {{nullptr, nullptr, nullptr, 0},
                                                            {fails, fails, nullptr, 1},
                                                            {fails, nullptr, fails, 2},
                                                            {throws, nullptr, nullptr, 0xFFFFFFFF}};
    for (const auto& [onLoop, onStart, onStop, exitCode] : cases)
    {
        CThreadLoopEx<int> loop(0, onLoop, onStart, onStop);
        for (int run = 0; run < 2; ++run)
        {
            loop.trigger.Set();
            ASSERT_TRUE(loop.Start() && loop.Wait());
            EXPECT_EQ(loop.GetExitCode(), exitCode);
            EXPECT_EQ(loop.startFailed.Wait(0ms), exitCode == 1);
        }
    }
}

} // namespace
} // namespace ZRV::Threading
