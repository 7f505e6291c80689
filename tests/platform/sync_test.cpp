#include "platform/sync.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>

namespace ZRV::Platform
{
namespace
{

using namespace Testing;

TEST(Event, TheFirstThatIsSetWinsAndOnlyItIsCleared)
{
    Event first;
    Event second;
    Event manual(Event::Kind::ManualReset);
    const std::array events{&first, &second, &manual};
    for (Event* const event : {&manual, &second, &first, &first})
        event->Set();
    for (const size_t expected : {0, 1, 2, 2})
        EXPECT_EQ(Event::WaitForAny(events, 0ms), expected);
    manual.Reset();
    EXPECT_EQ(Event::WaitForAny(events, 0ms), std::nullopt);
}

TEST(Event, WaitsOutItsTimeAndNotATimeThatHasPassed)
{
    Event event;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(event.Wait(50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    EXPECT_FALSE(event.Wait(-1ms));
}

TEST(Event, ManualResetWakesAllAndAutoResetOneAtATime)
{
    constexpr int kWaiters = 4;
    Event gate(Event::Kind::ManualReset);
    Event turnstile;
    std::atomic<int> atTurnstile = 0;
    std::atomic<int> passed = 0;
    std::array<std::jthread, kWaiters> waiters;
    for (std::jthread& waiter : waiters)
        waiter = std::jthread([&] {
            atTurnstile += gate.Wait(kPatience);
            passed += turnstile.Wait(kPatience);
        });

    gate.Set();
    ASSERT_TRUE(WaitUntil([&] { return atTurnstile == kWaiters; }));
    for (int turn = 1; turn <= kWaiters; ++turn)
    {
        turnstile.Set();
        ASSERT_TRUE(WaitUntil([&] { return passed >= turn; }));
        EXPECT_EQ(passed, turn);
    }
}

TEST(Event, LosesNoWakeUpAndMayBeDestroyedByTheThreadThatItWoke)
{
    constexpr int kRounds = 2000;
    Event request;
    Event* answer = nullptr;
    const std::jthread server([&] {
        for (int round = 0; round < kRounds && request.Wait(kPatience); ++round)
            answer->Set();
    });
    for (int round = 0; round < kRounds; ++round)
    {
        const auto event = std::make_unique<Event>();
        answer = event.get();
        request.Set();
        ASSERT_TRUE(event->Wait());
    }
}

} // namespace
} // namespace ZRV::Platform
