/*
 * Implements the locks, the condition and the event with Windows primitives in each object's
 * storage. Critical sections, slim locks and condition variables live there themselves, so their
 * addresses must not change; an event keeps only a kernel handle there. Slim locks and condition
 * variables own no system resource, which is why their destructors do nothing.
 */
#include "platform/sync.h"

#include <algorithm>
#include <array>
#include <new>

#include <windows.h>

namespace ZRV::Platform
{

CriticalSection::CriticalSection()
{
    InitializeCriticalSection(storage.As<CRITICAL_SECTION>());
}

CriticalSection::~CriticalSection()
{
    DeleteCriticalSection(storage.As<CRITICAL_SECTION>());
}

void CriticalSection::lock()
{
    EnterCriticalSection(storage.As<CRITICAL_SECTION>());
}

bool CriticalSection::try_lock()
{
    return TryEnterCriticalSection(storage.As<CRITICAL_SECTION>());
}

void CriticalSection::unlock()
{
    LeaveCriticalSection(storage.As<CRITICAL_SECTION>());
}

ReadWriteLock::ReadWriteLock()
{
    InitializeSRWLock(storage.As<SRWLOCK>());
}

ReadWriteLock::~ReadWriteLock() = default;

void ReadWriteLock::lock()
{
    AcquireSRWLockExclusive(storage.As<SRWLOCK>());
}

bool ReadWriteLock::try_lock()
{
    return TryAcquireSRWLockExclusive(storage.As<SRWLOCK>());
}

void ReadWriteLock::unlock()
{
    ReleaseSRWLockExclusive(storage.As<SRWLOCK>());
}

void ReadWriteLock::lock_shared()
{
    AcquireSRWLockShared(storage.As<SRWLOCK>());
}

void ReadWriteLock::unlock_shared()
{
    ReleaseSRWLockShared(storage.As<SRWLOCK>());
}

// Under Wine these two wait without a call to its server, unlike events, semaphores and the C run-time's locks.
Lock::Lock()
{
    InitializeSRWLock(storage.As<SRWLOCK>());
}

Lock::~Lock() = default;

void Lock::lock()
{
    AcquireSRWLockExclusive(storage.As<SRWLOCK>());
}

bool Lock::try_lock()
{
    return TryAcquireSRWLockExclusive(storage.As<SRWLOCK>());
}

void Lock::unlock()
{
    ReleaseSRWLockExclusive(storage.As<SRWLOCK>());
}

Condition::Condition()
{
    InitializeConditionVariable(storage.As<CONDITION_VARIABLE>());
}

Condition::~Condition() = default;

void Condition::Wait(std::unique_lock<Lock>& held)
{
    // Lets go of the lock and sleeps in one step, so a wake-up between the two is not lost. The 0
    // says that the lock is held exclusively.
    SleepConditionVariableSRW(storage.As<CONDITION_VARIABLE>(), held.mutex()->storage.As<SRWLOCK>(), INFINITE, 0);
}

void Condition::WakeAll()
{
    WakeAllConditionVariable(storage.As<CONDITION_VARIABLE>());
}

Event::Event(Kind kind)
{
    const HANDLE event = CreateEventW(nullptr, kind == Kind::ManualReset, FALSE, nullptr);
    // Throwing here means that no event exists without a handle, so the other methods need not
    // check.
    if (event == nullptr)
        throw std::bad_alloc();
    new (storage.As<HANDLE>()) HANDLE(event);
}

Event::~Event()
{
    CloseHandle(*storage.As<HANDLE>());
}

void Event::Set()
{
    // The handle is read before the call and nothing of this object is touched after it, which
    // lets the woken thread destroy it.
    SetEvent(*storage.As<HANDLE>());
}

void Event::Reset()
{
    ResetEvent(*storage.As<HANDLE>());
}

std::optional<size_t> Event::WaitForAny(std::span<Event* const> events, Duration timeout)
{
    std::array<HANDLE, kMaxWaitedFor> handles{};
    // A fifth event makes at() throw std::out_of_range instead of writing past the array.
    for (size_t i = 0; i < events.size(); ++i)
        handles.at(i) = *events[i]->storage.As<HANDLE>();

    // kForever becomes INFINITE, and a time that has passed must not.
    const auto milliseconds = static_cast<DWORD>(std::clamp<Duration::rep>(timeout.count(), 0, INFINITE));
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(events.size()), handles.data(), FALSE, milliseconds);
    // Time-out (258) and failure (0xFFFFFFFF) both lie above every index, so one comparison covers
    // them. If several events are set, the lowest index wins, and only that one is cleared if it
    // resets itself.
    if (result - WAIT_OBJECT_0 >= events.size())
        return std::nullopt;
    return result - WAIT_OBJECT_0;
}

} // namespace ZRV::Platform
