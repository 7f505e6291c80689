/*
 * Hands events to registered functions, each on its record's own thread. A raised event is a
 * delivery on the raiser's stack: it is linked into a list under the lock, the threads of the
 * records it counted take it and call their functions unlocked, and the last to finish unlinks it
 * and wakes the raiser. A posted event is copied into the record's queue instead, and nobody waits
 * for it. Retiring a record finishes on its behalf what it has not yet taken.
 */
#include "pipeline/callback_list.h"

#include "foundation/clock.h"

namespace ZRV::SDK
{
namespace
{

// With the pause below, Register() and Unregister() give up after about 250 * 10 ms = 2.5 s.
constexpr int32_t kLockTries = 250;
constexpr Duration kLockRetryPause = 10ms;

/// Identifiers are unique in the process, and start at 2.
std::atomic<int32_t> lastIdentifier = 1;

thread_local const CCallbackList* listOfThisCallback = nullptr;

// Threads start with the first event that needs them, not at registration. False means that the
// record cannot receive this one.
bool EnsureThread(CImageCallbackRecord& record, bool named)
{
    if (record.IsRunning())
        return true;
    try
    {
        if (named)
            record.SetName(
                CHeapStringA::FormatInt("SDK Registered image thread - Event %d", record.mask).ToWide().Get());
        return record.Start();
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

/// The refusal of a channel-1 event is positive too, so no registration may answer it.
int32_t NextIdentifier()
{
    const int32_t id = ++lastIdentifier;
    return id != QC_ERR_CHANNEL_EVENT ? id : ++lastIdentifier;
}

} // namespace

CDelivery::CDelivery(CCallbackList& list, Audience audience, uint32_t mask, const EventData& event)
    : list(list), audience(audience), mask(mask), event(event)
{
    list.Raise(*this);
}

CDelivery::~CDelivery()
{
    list.AwaitFinish(*this);
}

bool CDelivery::IsFor(const CImageCallbackRecord& record) const
{
    const uint32_t code = mask & kEventCodeBits;
    const uint32_t wanted = record.mask & kEventCodeBits;
    // The XOR leaves the channel bit set just where the two masks differ in it, so both must carry
    // the flag or both lack it.
    const bool sameChannel = ((record.mask ^ mask) & EVTF_CHANNEL1) == 0;
    if (audience == Audience::Image)
        return sameChannel && IsOneOf(wanted, code, code == EVT_IMAGE16 ? EVT_IMAGE16_INFO : EVT_IMAGE8_INFO);
    return wanted == code && (sameChannel || (record.mask & EVTF_ALL_CHANNELS) != 0);
}

CCallbackList::CallbackScope::CallbackScope(const CCallbackList& list) : outer(std::exchange(listOfThisCallback, &list))
{
}

CCallbackList::CallbackScope::~CallbackScope()
{
    listOfThisCallback = outer;
}

bool CCallbackList::IsInsideCallback() const
{
    return listOfThisCallback == this;
}

int32_t CCallbackList::Register(uint32_t mask, QC_Callback function, void* user)
{
    if (!TryLockPatiently())
        return QC_ERR_NOT_OBTAINED;
    const Guard guard(callbackLock, std::adopt_lock);
    if (closed)
        return QC_ERR_FAILED;
    FreeEndedRecords();
    CImageCallbackRecord& record = callbacks.emplace_back(*this, mask, function, user, NextIdentifier());
    // Deliveries still linked did not count this record. If it took one, Finish() would count down
    // once too often and free the raiser early. With 7 raised so far, it takes from number 8 on.
    record.lastDelivery = deliveriesRaised;
    return record.id;
}

ResultCode CCallbackList::Unregister(int32_t id)
{
    if (!TryLockPatiently())
        return QC_ERR_NOT_OBTAINED;
    const Guard guard(callbackLock, std::adopt_lock);
    // An unknown identifier is no error: nothing is retired and the answer is still QC_OK.
    if (const auto record = std::ranges::find(callbacks, id, &CImageCallbackRecord::id); record != callbacks.end())
        Retire(*record);
    FreeEndedRecords();
    return QC_OK;
}

void CCallbackList::Close()
{
    std::list<CImageCallbackRecord> retired;
    {
        const Guard guard(callbackLock);
        closed = true;
        for (CImageCallbackRecord& record : callbacks)
            Retire(record);
        // Swapping moves no list node, so the threads' references to their records stay valid. The
        // waiting comes after the lock is released, because a thread needs that lock to see that
        // it was retired and to finish its delivery.
        retired.swap(callbacks);
    }
    for (CImageCallbackRecord& record : retired)
        record.Wait();
}

void CCallbackList::DispatchEvent(uint32_t mask, const EventData& event)
{
    // The constructor raises the event, and the destructor at the closing brace does the waiting.
    const CDelivery delivery(*this, CDelivery::Audience::Event, mask, event);
}

void CCallbackList::PostEvent(uint32_t mask, uint64_t size, int64_t value, int32_t imageNumber)
{
    // A post writes only its image number into the record.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a posted event carries a number where others have a pointer.
    EventData event{reinterpret_cast<const void*>(value), size, MakeImageInfo()};
    event.info.imageNumber = imageNumber;

    const Guard guard(callbackLock);
    for (CImageCallbackRecord& record : callbacks)
    {
        if (record.active && record.mask == mask && EnsureThread(record, false))
        {
            record.posted.Push(event);
            record.startEvent.Set();
        }
    }
}

bool CCallbackList::TryLockPatiently()
{
    for (int32_t tries = 0; tries < kLockTries; ++tries)
    {
        if (callbackLock.try_lock())
            return true;
        SleepFor(kLockRetryPause);
    }
    return false;
}

void CCallbackList::Raise(CDelivery& delivery)
{
    const Guard guard(callbackLock);
    // Numbers start at 1, so a record's initial 0 lies before every delivery.
    delivery.number = ++deliveriesRaised;
    for (CImageCallbackRecord& record : callbacks)
    {
        // A record that has no thread cannot be waited for, so it lets this delivery pass.
        if (!record.active || !EnsureThread(record, delivery.audience == CDelivery::Audience::Event))
            record.lastDelivery = delivery.number;
        else if (delivery.IsFor(record))
        {
            // Counted while the lock is held, so no thread can finish the delivery before all its
            // receivers are known.
            ++delivery.unfinished;
            record.startEvent.Set();
        }
    }
    if (delivery.unfinished == 0)
        return;

    // Appending at the tail keeps the list in the order of the numbers. Walking the links rather
    // than the deliveries makes an empty list no special case.
    CDelivery** link = &oldestDelivery;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = &delivery;
}

void CCallbackList::AwaitFinish(const CDelivery& delivery)
{
    Guard guard(callbackLock);
    // The condition is shared by all deliveries, so a wake may concern another one and the count
    // is tested again.
    while (delivery.unfinished > 0)
        deliveryFinished.Wait(guard);
}

CDelivery* CCallbackList::TakeNextDelivery(CImageCallbackRecord& record)
{
    for (CDelivery* delivery = oldestDelivery; delivery != nullptr; delivery = delivery->next)
    {
        if (delivery->number > record.lastDelivery && delivery->IsFor(record))
        {
            // Marked as taken before the call starts, so a Retire() during the call does not
            // finish the same delivery a second time.
            record.lastDelivery = delivery->number;
            return delivery;
        }
    }
    return nullptr;
}

void CCallbackList::Finish(CDelivery& delivery)
{
    // Needs the lock, and a delivery that is still linked: the search below has no other end. Once
    // the lock is released after the last count, the raiser may destroy the delivery.
    if (--delivery.unfinished > 0)
        return;
    CDelivery** link = &oldestDelivery;
    while (*link != &delivery)
        link = &(*link)->next;
    *link = delivery.next;
    deliveryFinished.WakeAll();
}

void CCallbackList::Retire(CImageCallbackRecord& record)
{
    if (!std::exchange(record.active, false))
        return;
    while (CDelivery* const delivery = TakeNextDelivery(record))
        Finish(*delivery);
    // Wakes a thread that waits for work, so that it sees the record is inactive and ends.
    record.startEvent.Set();
}

void CCallbackList::FreeEndedRecords()
{
    // A retired record whose thread still runs must stay, since the thread uses it; a later
    // Register() or Unregister() removes it.
    callbacks.remove_if([](const CImageCallbackRecord& record) { return !record.active && !record.IsRunning(); });
}

void CCallbackList::RegisteredImageThreadProc(CImageCallbackRecord& record)
{
    const CallbackScope scope(*this);
    for (;;)
    {
        CDelivery* delivery = nullptr;
        std::optional<EventData> event;
        {
            const Guard guard(callbackLock);
            // Retire() has already finished the untaken deliveries; posts still waiting are
            // dropped.
            if (!record.active)
                return;
            // Deliveries go before posts, as a raiser is waiting for them.
            delivery = TakeNextDelivery(record);
            event = delivery != nullptr ? delivery->event : record.posted.Pop();
        }

        if (event)
            record.Call(*event);
        else
            record.startEvent.Wait();

        if (delivery != nullptr)
        {
            const Guard guard(callbackLock);
            // Done even if the record was retired during the call, because the raiser still counts
            // on it.
            Finish(*delivery);
        }
    }
}

} // namespace ZRV::SDK
