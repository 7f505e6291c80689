// The system's locks and events. Every operation may be called from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>

namespace ZRV::Platform
{

/// Room for an object of the system, whose header stays out of ours.
template <size_t Size>
class NativeStorage
{
public:
    NativeStorage() = default;
    NativeStorage(const NativeStorage&) = delete;
    NativeStorage& operator=(const NativeStorage&) = delete;

    template <class T>
    T* As()
    {
        static_assert(sizeof(T) <= Size && alignof(T) <= alignof(void*));
        return reinterpret_cast<T*>(bytes);
    }

private:
    alignas(void*) std::byte bytes[Size]{};
};

/// A recursive lock, usable with std::scoped_lock.
class CriticalSection
{
public:
    CriticalSection();
    ~CriticalSection();

    void lock();
    bool try_lock();
    void unlock();

private:
    NativeStorage<48> storage;
};

/// A lock for one writer or many readers, not recursive.
class ReadWriteLock
{
public:
    ReadWriteLock();
    ~ReadWriteLock();

    void lock();
    bool try_lock();
    void unlock();
    void lock_shared();
    void unlock_shared();

private:
    NativeStorage<56> storage;
};

/// A plain lock, not recursive, usable with std::unique_lock. With Condition it is the cheapest way that the system has
/// for threads to hand work to each other many times a second: neither sleeps in the kernel unless it has to wait.
class Lock
{
public:
    Lock();
    ~Lock();

    void lock();
    bool try_lock();
    void unlock();

private:
    friend class Condition;
    NativeStorage<40> storage;
};

/// What threads wait for under a Lock. A wait may also end without a wake-up, so wait for a state in a loop.
class Condition
{
public:
    Condition();
    ~Condition();

    /// The lock is held before and after, and let go meanwhile.
    void Wait(std::unique_lock<Lock>& held);
    void WakeAll();

private:
    NativeStorage<48> storage;
};

using Duration = std::chrono::milliseconds;
inline constexpr Duration kForever = Duration::max();

/// A flag that threads wait for. The thread that a Set() wakes may destroy the event at once.
class Event
{
public:
    enum class Kind
    {
        AutoReset, ///< The wait that it ends clears it.
        ManualReset
    };

    static constexpr size_t kMaxWaitedFor = 4;

    explicit Event(Kind kind = Kind::AutoReset);
    ~Event();

    void Set();
    void Reset();

    /// @return False when the time ran out.
    bool Wait(Duration timeout = kForever)
    {
        Event* const self = this;
        return WaitForAny({&self, 1}, timeout).has_value();
    }

    /// Waits for up to kMaxWaitedFor events. @return The index of the first that is set; nothing when time ran out.
    static std::optional<size_t> WaitForAny(std::span<Event* const> events, Duration timeout);

private:
    NativeStorage<64> storage;
};

} // namespace ZRV::Platform
