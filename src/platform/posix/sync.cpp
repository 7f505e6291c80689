/*
 * Builds locks, a condition and events from standard and pthread primitives that live in each
 * object's own storage. The locks mostly forward, while events carry logic of their own:
 * WaitForAny subscribes one Sleeper to several events, then alternates between trying to take one
 * and sleeping, and Set wakes the sleepers on its list. An event's mutex is taken before a
 * sleeper's and never the other way round, which rules out a deadlock between Set and a waiting
 * thread.
 */
#include "platform/sync.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

#include <pthread.h>

namespace ZRV::Platform
{
namespace
{

/// What a waiting thread sleeps on. Several events may know it at once.
struct Sleeper
{
    std::mutex mutex;
    std::condition_variable wakeUp;
    // Remembers a wake-up that comes while the thread is still checking its events; a bare
    // notification would be lost then.
    bool woken = false;

    void Wake()
    {
        const std::scoped_lock lock(mutex);
        woken = true;
        wakeUp.notify_one();
    }

    bool SleepUntil(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(mutex);
        // The condition filters out spurious wake-ups, so false means that the deadline passed
        // without a Wake.
        const bool inTime = wakeUp.wait_until(lock, deadline, [this] { return woken; });
        woken = false;
        return inTime;
    }
};

struct EventState;

/// A sleeper's place in one event's list, on the sleeper's own stack.
struct Subscription
{
    EventState* event = nullptr;
    Sleeper* sleeper = nullptr;
    Subscription* next = nullptr;

    void Open(EventState& target, Sleeper& waiting);
    ~Subscription();
};

struct EventState
{
    explicit EventState(Event::Kind kind) : kind(kind) {}

    std::mutex mutex;
    Subscription* subscriptions = nullptr;
    Event::Kind kind;
    bool set = false;

    bool Take()
    {
        const std::scoped_lock lock(mutex);
        const bool wasSet = set;
        // An event without manual reset is cleared by whoever takes it. Set wakes all the
        // sleepers, but one of them gets through and the others go back to sleep.
        set = set && kind == Event::Kind::ManualReset;
        return wasSet;
    }
};

void Subscription::Open(EventState& target, Sleeper& waiting)
{
    const std::scoped_lock lock(target.mutex);
    event = &target;
    sleeper = &waiting;
    next = target.subscriptions;
    target.subscriptions = this;
}

Subscription::~Subscription()
{
    // WaitForAny makes a full array of subscriptions, and those it did not open are in no list.
    if (event == nullptr)
        return;
    // Waits for a Set that is walking the list, which may be about to use this subscription and
    // its sleeper.
    const std::scoped_lock lock(event->mutex);
    Subscription** link = &event->subscriptions;
    while (*link != this)
        link = &(*link)->next;
    *link = next;
}

} // namespace

Lock::Lock()
{
    new (storage.As<std::mutex>()) std::mutex;
}

Lock::~Lock()
{
    std::destroy_at(storage.As<std::mutex>());
}

void Lock::lock()
{
    storage.As<std::mutex>()->lock();
}

bool Lock::try_lock()
{
    return storage.As<std::mutex>()->try_lock();
}

void Lock::unlock()
{
    storage.As<std::mutex>()->unlock();
}

Condition::Condition()
{
    new (storage.As<std::condition_variable>()) std::condition_variable;
}

Condition::~Condition()
{
    std::destroy_at(storage.As<std::condition_variable>());
}

void Condition::Wait(std::unique_lock<Lock>& held)
{
    // The caller holds the mutex already, so it is adopted here. Without the release below it
    // would be unlocked twice, here and by the caller.
    std::unique_lock lock(*held.mutex()->storage.As<std::mutex>(), std::adopt_lock);
    storage.As<std::condition_variable>()->wait(lock);
    lock.release();
}

void Condition::WakeAll()
{
    storage.As<std::condition_variable>()->notify_all();
}

CriticalSection::CriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // The thread that holds it may lock it again, and must unlock it as many times.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(storage.As<pthread_mutex_t>(), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection()
{
    pthread_mutex_destroy(storage.As<pthread_mutex_t>());
}

void CriticalSection::lock()
{
    pthread_mutex_lock(storage.As<pthread_mutex_t>());
}

bool CriticalSection::try_lock()
{
    return pthread_mutex_trylock(storage.As<pthread_mutex_t>()) == 0;
}

void CriticalSection::unlock()
{
    pthread_mutex_unlock(storage.As<pthread_mutex_t>());
}

ReadWriteLock::ReadWriteLock()
{
    pthread_rwlock_init(storage.As<pthread_rwlock_t>(), nullptr);
}

ReadWriteLock::~ReadWriteLock()
{
    pthread_rwlock_destroy(storage.As<pthread_rwlock_t>());
}

void ReadWriteLock::lock()
{
    pthread_rwlock_wrlock(storage.As<pthread_rwlock_t>());
}

bool ReadWriteLock::try_lock()
{
    return pthread_rwlock_trywrlock(storage.As<pthread_rwlock_t>()) == 0;
}

void ReadWriteLock::unlock()
{
    pthread_rwlock_unlock(storage.As<pthread_rwlock_t>());
}

void ReadWriteLock::lock_shared()
{
    pthread_rwlock_rdlock(storage.As<pthread_rwlock_t>());
}

void ReadWriteLock::unlock_shared()
{
    pthread_rwlock_unlock(storage.As<pthread_rwlock_t>());
}

Event::Event(Kind kind)
{
    std::construct_at(storage.As<EventState>(), kind);
}

Event::~Event()
{
    std::destroy_at(storage.As<EventState>());
}

void Event::Set()
{
    EventState& state = *storage.As<EventState>();
    const std::scoped_lock lock(state.mutex);
    state.set = true;
    for (const Subscription* subscription = state.subscriptions; subscription != nullptr;
         subscription = subscription->next)
        subscription->sleeper->Wake();
}

void Event::Reset()
{
    EventState& state = *storage.As<EventState>();
    const std::scoped_lock lock(state.mutex);
    state.set = false;
}

std::optional<size_t> Event::WaitForAny(std::span<Event* const> events, Duration timeout)
{
    using Clock = std::chrono::steady_clock;
    // Adding a huge timeout to the present time could overflow, so waiting forever has a deadline
    // of its own.
    const Clock::time_point deadline = timeout == kForever ? Clock::time_point::max() : Clock::now() + timeout;

    // Declared before the subscriptions, and so destroyed after them: no event can reach a sleeper
    // that is gone.
    Sleeper sleeper;
    std::array<Subscription, kMaxWaitedFor> subscriptions;
    // Subscribing comes before the first check, or a Set between the two would wake nobody. More
    // than kMaxWaitedFor events make at() throw.
    for (size_t i = 0; i < events.size(); ++i)
        subscriptions.at(i).Open(*events[i]->storage.As<EventState>(), sleeper);

    do
    {
        // The lowest index wins when several events are set, and the others stay set for a later
        // call. Since the check precedes the sleep, a timeout of zero still tries each event once.
        for (size_t i = 0; i < events.size(); ++i)
            if (subscriptions[i].event->Take())
                return i;
    } while (sleeper.SleepUntil(deadline));
    return std::nullopt;
}

} // namespace ZRV::Platform
