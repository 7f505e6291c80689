/*
 * Passes frames from the threads that store them to one transit thread, through slots that are
 * used over and over. StoreNewBuffer claims a slot, copies the frame into it with no lock held,
 * links it to the queue and sets the trigger; RaiseCallbackThread takes slots from the front and
 * delivers them. The busy flag carries a slot's ownership between threads, so queueLock need not
 * be held while a frame is copied or delivered. The callback has a lock of its own, which lets
 * storing go on during a long delivery.
 */
#include "pipeline/transit_buffers.h"

#include "foundation/logger.h"
#include "foundation/path.h"
#include "foundation/xml_document.h"

#include <locale>
#include <sstream>

namespace ZRV::SDK::Processing
{
namespace
{

constexpr const char* kStoreTag = "ZRV::SDK::Processing::CTransitBuffers::StoreNewBuffer";
constexpr const char* kRaiseTag = "ZRV::SDK::Processing::CTransitBuffers::RaiseCallbackThread";

} // namespace

CTransitBuffers::CTransitBuffers()
{
    // The count must be settled before frames arrive, since ChooseSlot also reads it outside
    // queueLock.
    ReadSlotCount();
    Start();
}

CTransitBuffers::~CTransitBuffers()
{
    Stop();
}

void CTransitBuffers::ReadSlotCount()
{
    CXmlDocument document;
    if (!document.LoadFileW(GetSDKFolder().Append(u"transit_buffers.xml")))
        return;
    if (const XmlElement* const element = SelectSingleElement(document.GetRoot(), "MaxBuffersCount"))
    {
        // As a stream reads a number: after blanks, with a sign, up to the first character that is no digit.
        std::istringstream text(GetElementText(*element));
        text.imbue(std::locale::classic());
        // "64 slots" gives 64, while "0", "-5", "many" or a number too large for int32_t leaves
        // the default of 128.
        if (int32_t count = 0; text >> count && count >= 1)
            maxBuffersCount = count;
    }
    Logger().LogInt(LogLevel::Result, "TransitBuffers::MaxBuffersCount=%d", maxBuffersCount);
}

void CTransitBuffers::SetCallback(std::unique_ptr<Callback> replacement)
{
    const CLockGuard guard(callbackLock);
    callback = std::move(replacement);
}

bool CTransitBuffers::StoreNewBuffer(Bytes frame, const FrameDetails& details, ReplacedCallback* replaced)
{
    Logger().Log(LogLevel::Traffic, "New buffer received");
    TransitBuffer* const slot = ChooseSlot();
    if (slot == nullptr)
    {
        Logger().LogInt(LogLevel::Warning,
                        "[WARNING] Could not find any available transit buffer using the defined buffers count (%d)",
                        maxBuffersCount);
        return false;
    }

    if (slot->buffer.size() != frame.size())
        slot->buffer.Alloc(frame.size());
    // A size that still differs means that Alloc did not deliver; the frame is then dropped and
    // its slot freed below.
    const bool copied = slot->buffer.size() == frame.size();
    if (copied)
        std::ranges::copy(frame, slot->buffer.data());
    slot->details = details;

    TransitBuffer* waiting = nullptr;
    {
        const CLockGuard guard(queueLock, kStoreTag);
        // RequestStop holds the same lock, so a frame is either queued in time to be dropped there
        // or refused here. None can enter the queue after it was emptied.
        slot->busy = copied && !loopThread.IsStopRequested();
        if (!slot->busy)
            return false;
        // Out of the queue they stay busy, and so unchanged, until they have been handed over.
        if (replaced != nullptr)
            waiting = std::exchange(firstQueued, nullptr);
        // The link may still point to the slot that followed in an earlier round. lastQueued
        // counts only while firstQueued is not null.
        slot->next = nullptr;
        (firstQueued != nullptr ? lastQueued->next : firstQueued) = slot;
        lastQueued = slot;
        loopThread.trigger.Set();
    }
    if (waiting != nullptr)
        HandOver(waiting, *replaced);
    return true;
}

void CTransitBuffers::HandOver(TransitBuffer* first, ReplacedCallback& replaced)
{
    for (TransitBuffer* slot = first; slot != nullptr;)
    {
        try
        {
            replaced.Invoke({slot->buffer, slot->index, slot->details});
        }
        catch (...)
        {
            // The slot is free again all the same.
        }
        // The link is read under the lock that frees the slot, because the next thread to claim
        // the slot may overwrite it.
        const CLockGuard guard(queueLock, kStoreTag);
        slot->busy = false;
        slot = std::exchange(slot->next, nullptr);
    }
}

CTransitBuffers::TransitBuffer* CTransitBuffers::ChooseSlot()
{
    for (int32_t tried = 0; tried < maxBuffersCount; ++tried)
    {
        {
            const CLockGuard guard(queueLock, kStoreTag);
            // The search goes round from where the last one ended: with 3 slots and nextSlot at 2
            // it tries 2, 0 and 1, then gives up.
            const int32_t index = std::exchange(nextSlot, (nextSlot + 1) % maxBuffersCount);
            // A std::map does not move its elements, so pointers to slots stay valid while others
            // are added.
            TransitBuffer& slot = slots[index];
            if (!std::exchange(slot.busy, true))
            {
                slot.index = index;
                return &slot;
            }
        }
        Logger().Log(LogLevel::Warning, "Expected transit buffer not available, iterating");
    }
    return nullptr;
}

void CTransitBuffers::RequestStop()
{
    const CLockGuard guard(queueLock);
    loopThread.RequestStop();
    // A slot in delivery has already left the queue, so it stays busy until ReleaseAndTakeNext
    // frees it.
    for (; firstQueued != nullptr; firstQueued = firstQueued->next)
        firstQueued->busy = false;
}

void CTransitBuffers::Stop()
{
    RequestStop();
    loopThread.Wait();
}

bool CTransitBuffers::RaiseCallbackThread()
{
    // Runs until the queue is empty, so frames whose triggers merged into one wake-up are not left
    // behind.
    for (TransitBuffer* slot = ReleaseAndTakeNext(nullptr); slot != nullptr; slot = ReleaseAndTakeNext(slot))
        Deliver(*slot);
    return true;
}

CTransitBuffers::TransitBuffer* CTransitBuffers::ReleaseAndTakeNext(TransitBuffer* delivered)
{
    const CLockGuard guard(queueLock, kRaiseTag);
    if (delivered != nullptr)
        delivered->busy = false;
    return firstQueued != nullptr ? std::exchange(firstQueued, firstQueued->next) : nullptr;
}

void CTransitBuffers::Deliver(TransitBuffer& slot)
try
{
    const Threading::CSharedGuard guard(callbackLock);
    if (!callback)
        return;
    // A callback that leaves the result alone is logged as failed, with code 0.
    int32_t result = 0;
    callback->Invoke({slot.buffer, slot.index, slot.details}, &result);
    if (result != 1)
        Logger().LogInt(LogLevel::Failure, "Transit buffer processing failed with error code: %d", result);
}
catch (...)
{
    // That costs this frame, and must not end the capture.
}

} // namespace ZRV::SDK::Processing
