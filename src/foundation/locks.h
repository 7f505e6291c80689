// The locks that classes embed. All are recursive, and every operation may be called from any thread.
#pragma once

#include "platform/sync.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ZRV::Threading
{

class ICriticalSection
{
public:
    /// @param tag A literal that names the caller, for whoever inspects a stopped process.
    virtual void Lock(const char* tag = nullptr) = 0;
    virtual bool TryLock() = 0;
    virtual void Unlock() = 0;

protected:
    ~ICriticalSection() = default;
};

/// Records who holds it and how often. The records are for its holder, and for a debugger.
class CCriticalSectionBase final : public ICriticalSection
{
public:
    static constexpr uint32_t kNoOwner = 0xFFFFFFFF;

    void Lock(const char* tag = nullptr) override;
    bool TryLock() override;
    void Unlock() override;

    uint32_t ownerThread = kNoOwner;
    int32_t lockCount = 0;
    const char* ownerTag = nullptr;

private:
    void RecordTake();

    Platform::CriticalSection section;
};

class CCriticalSection : public ICriticalSection
{
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock(const char* tag = nullptr) final { base->Lock(tag); }
    bool TryLock() final { return base->TryLock(); }
    void Unlock() final { base->Unlock(); }

private:
    std::shared_ptr<CCriticalSectionBase> base = std::make_shared<CCriticalSectionBase>();
};

/// Guards what is replaced rarely and used often. Shared use is not recursive, and not for the exclusive holder.
class CReadWriteExclusion final : public ICriticalSection
{
public:
    void Lock(const char* tag = nullptr) override;
    bool TryLock() override;
    void Unlock() override;

    void LockShared() { lock.lock_shared(); }
    void UnlockShared() { lock.unlock_shared(); }

private:
    bool IsHeldByThisThread() const;
    void RecordTake();

    Platform::ReadWriteLock lock;
    std::atomic<uint32_t> ownerThread = 0;
    int32_t lockCount = 0;
};

/// Holds a lock for a scope.
class [[nodiscard]] CLockGuard
{
public:
    explicit CLockGuard(ICriticalSection& lock, const char* tag = nullptr) : lock(lock) { lock.Lock(tag); }
    CLockGuard(ICriticalSection& lock, std::adopt_lock_t /*alreadyHeld*/) : lock(lock) {}
    CLockGuard(const CLockGuard&) = delete;
    CLockGuard& operator=(const CLockGuard&) = delete;
    ~CLockGuard() { lock.Unlock(); }

private:
    ICriticalSection& lock;
};

class [[nodiscard]] CSharedGuard
{
public:
    explicit CSharedGuard(CReadWriteExclusion& lock) : lock(lock) { lock.LockShared(); }
    CSharedGuard(const CSharedGuard&) = delete;
    CSharedGuard& operator=(const CSharedGuard&) = delete;
    ~CSharedGuard() { lock.UnlockShared(); }

private:
    CReadWriteExclusion& lock;
};

/// A value that several threads read and change whole.
template <class T>
class Guarded
{
public:
    Guarded() = default;
    explicit Guarded(T initial) : value(std::move(initial)) {}

    T Get() const
    {
        const std::scoped_lock guard(lock);
        return value;
    }

    /// The old value is destroyed outside the lock.
    void Set(T replacement)
    {
        Update([&](T& current) { std::swap(current, replacement); });
    }

    /// Runs a function on the value under the lock. It must not block. @return What it answers.
    template <class Function>
    auto Update(Function&& change)
    {
        const std::scoped_lock guard(lock);
        return change(value);
    }

private:
    mutable Platform::CriticalSection lock;
    T value{};
};

} // namespace ZRV::Threading

namespace ZRV
{
using Threading::CLockGuard;
using Threading::Guarded;
} // namespace ZRV
