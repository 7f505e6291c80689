/*
 * Checks two recursive locks through the same typed tests, then what is special to each: the owner
 * record of the critical section and the shared side of the read-write exclusion. Whether a lock
 * is free is always asked from another thread, because the holder could take it again.
 */
#include "foundation/locks.h"

#include "platform/thread.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <future>

namespace ZRV::Threading
{
namespace
{

bool IsFreeForOthers(ICriticalSection& lock)
{
    const auto attempt = [&] {
        const bool taken = lock.TryLock();
        if (taken)
            lock.Unlock();
        return taken;
    };
    // The async policy forces a new thread; a deferred call would run in get() on the caller's own
    // thread and succeed on a lock that it holds.
    return std::async(std::launch::async, attempt).get();
}

template <class Lock>
class RecursiveLock : public testing::Test
{
protected:
    Lock lock;
};

using Locks = testing::Types<CCriticalSection, CReadWriteExclusion>;
TYPED_TEST_SUITE(RecursiveLock, Locks, );

TYPED_TEST(RecursiveLock, IsHeldUntilEveryTakeIsUndone)
{
    this->lock.Lock();
    this->lock.Lock();
    ASSERT_TRUE(this->lock.TryLock());
    // Two Lock calls and one TryLock make three takes, and others stay out until the third Unlock.
    for (int held = 3; held > 0; --held)
    {
        EXPECT_FALSE(IsFreeForOthers(this->lock));
        this->lock.Unlock();
    }
    EXPECT_TRUE(IsFreeForOthers(this->lock));
}

TYPED_TEST(RecursiveLock, ExcludesOtherThreads)
{
    constexpr int kRounds = 5000;
    int count = 0;
    const auto work = [&] {
        for (int round = 0; round < kRounds; ++round)
        {
            const CLockGuard outer(this->lock);
            const CLockGuard inner(this->lock);
            // A plain int on purpose: if two threads got in together, updates could be lost and
            // the total fall short of 15000.
            ++count;
        }
    };
    {
        // The threads are joined at the end of this block, before the count is read.
        const std::jthread threads[] = {std::jthread(work), std::jthread(work), std::jthread(work)};
    }
    EXPECT_EQ(count, 3 * kRounds);
}

TEST(CriticalSection, RecordsItsOwnerAndTheLatestTagWhileHeld)
{
    CCriticalSectionBase lock;
    {
        const CLockGuard first(lock, "A");
        {
            const CLockGuard second(lock, "B");
            const CLockGuard untagged(lock);
        }
        // The untagged take left "B" in place, and releasing the inner guards does not bring "A"
        // back.
        EXPECT_STREQ(lock.ownerTag, "B");
        EXPECT_EQ(lock.lockCount, 1);
        EXPECT_EQ(lock.ownerThread, Platform::ThisThreadId());
    }
    EXPECT_EQ(lock.ownerTag, nullptr);
    EXPECT_EQ(lock.ownerThread, 0xFFFFFFFF);
}

TEST(ReadWriteExclusion, IsSharedByUsersAndMakesTheWriterWait)
{
    using namespace std::chrono_literals;
    CReadWriteExclusion lock;
    // Declared outside the block because the future of std::async waits in its destructor. Inside,
    // it would be destroyed before the guard and wait forever for a writer which that guard keeps
    // out.
    std::future<void> writer;
    {
        const CSharedGuard user(lock);
        // The join would hang if a second user had to wait for the first.
        std::thread([&] { const CSharedGuard other(lock); }).join();
        EXPECT_FALSE(IsFreeForOthers(lock));
        writer = std::async(std::launch::async, [&] { const CLockGuard guard(lock); });
        EXPECT_EQ(writer.wait_for(20ms), std::future_status::timeout);
    }
    EXPECT_EQ(writer.wait_for(Testing::kPatience), std::future_status::ready);
}

} // namespace
} // namespace ZRV::Threading
