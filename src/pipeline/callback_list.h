// The application's callbacks, and raising events to them.
#pragma once

#include "pipeline/callback_record.h"

#include <list>

namespace ZRV::SDK
{

/// An event on its way to the callbacks. They work on it while the raiser goes on, and the destructor waits until
/// all have returned, so its data must outlive it. It lives on the raiser's stack: raising allocates nothing, and
/// makes no object of the system.
class [[nodiscard]] CDelivery
{
public:
    enum class Audience
    {
        Event, ///< The registrations of this code, for its channel or for all channels.
        Image  ///< Those of this image code or its info form, for its channel only.
    };

    CDelivery(CCallbackList& list, Audience audience, uint32_t mask, const EventData& event);
    CDelivery(const CDelivery&) = delete;
    CDelivery& operator=(const CDelivery&) = delete;
    ~CDelivery();

private:
    friend class CCallbackList;

    bool IsFor(const CImageCallbackRecord& record) const;

    CCallbackList& list;
    const Audience audience;
    const uint32_t mask;
    const EventData event;

    // Guarded by the list's lock. The delivery is linked into the list exactly while some receiver is unfinished.
    uint64_t number = 0;
    int32_t unfinished = 0;
    CDelivery* next = nullptr;
};

/// Any thread may use it, a callback too. Each record takes the deliveries that are for it in the order raised.
/// The lock is never held while a callback runs or is waited for.
class CCallbackList
{
public:
    /// Makes the calling thread count as one of this list's callbacks for a scope.
    class CallbackScope
    {
    public:
        explicit CallbackScope(const CCallbackList& list);
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
        ~CallbackScope();

    private:
        const CCallbackList* const outer;
    };

    CCallbackList() = default;
    CCallbackList(const CCallbackList&) = delete;
    CCallbackList& operator=(const CCallbackList&) = delete;
    ~CCallbackList() { Close(); }

    /// @return An identifier, QC_ERR_NOT_OBTAINED, or QC_ERR_FAILED once the list is closed.
    int32_t Register(uint32_t mask, QC_Callback function, void* user);

    /// Releases the raisers that wait for the record to get to their event. A call under way runs to its end.
    ResultCode Unregister(int32_t id);

    /// Removes every registration for good and waits for the threads. Not for a callback.
    void Close();

    /// Returns when every receiving function has.
    void DispatchEvent(uint32_t mask, const EventData& event);

    /// Returns at once. Reaches only registrations of exactly this mask.
    void PostEvent(uint32_t mask, uint64_t size, int64_t value, int32_t imageNumber);

    /// A callback must not wait for a thread that may be waiting for it.
    bool IsInsideCallback() const;

private:
    friend class CDelivery;
    friend class CImageCallbackRecord;

    using Guard = std::unique_lock<Platform::Lock>;

    bool TryLockPatiently();
    void Raise(CDelivery& delivery);
    void AwaitFinish(const CDelivery& delivery);
    CDelivery* TakeNextDelivery(CImageCallbackRecord& record);
    void Finish(CDelivery& delivery);
    void Retire(CImageCallbackRecord& record);
    void FreeEndedRecords();
    void RegisteredImageThreadProc(CImageCallbackRecord& record);

    // A raiser waits under this lock for the state of its delivery, never for an object of the system alone: such an
    // object's handle can be closed and its number reused, and a signal meant for another one must not set a
    // delivery free while a callback still reads it.
    Platform::Lock callbackLock;               ///< Guards what follows, the records and the deliveries.
    Platform::Condition deliveryFinished;      ///< Woken whenever a delivery's last receiver has returned.
    std::list<CImageCallbackRecord> callbacks; ///< Retired ones stay until their thread has ended.
    CDelivery* oldestDelivery = nullptr;
    uint64_t deliveriesRaised = 0;
    bool closed = false;
};

} // namespace ZRV::SDK
