#include "foundation/locks.h"

#include "platform/thread.h"

namespace ZRV::Threading
{

void CCriticalSectionBase::Lock(const char* tag)
{
    section.lock();
    RecordTake();
    if (tag != nullptr)
        ownerTag = tag;
}

bool CCriticalSectionBase::TryLock()
{
    if (!section.try_lock())
        return false;
    RecordTake();
    return true;
}

void CCriticalSectionBase::Unlock()
{
    if (--lockCount == 0)
    {
        ownerThread = kNoOwner;
        ownerTag = nullptr;
    }
    section.unlock();
}

void CCriticalSectionBase::RecordTake()
{
    ++lockCount;
    ownerThread = Platform::ThisThreadId();
}

void CReadWriteExclusion::Lock(const char* /*tag*/)
{
    if (!IsHeldByThisThread())
        lock.lock();
    RecordTake();
}

bool CReadWriteExclusion::TryLock()
{
    if (!IsHeldByThisThread() && !lock.try_lock())
        return false;
    RecordTake();
    return true;
}

void CReadWriteExclusion::Unlock()
{
    if (--lockCount == 0)
    {
        ownerThread = 0;
        lock.unlock();
    }
}

bool CReadWriteExclusion::IsHeldByThisThread() const
{
    // Only the holder writes its own identifier, so this is right without the lock.
    return ownerThread == Platform::ThisThreadId();
}

void CReadWriteExclusion::RecordTake()
{
    ownerThread = Platform::ThisThreadId();
    ++lockCount;
}

} // namespace ZRV::Threading
