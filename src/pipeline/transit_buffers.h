// The slots that take frames from the camera link's threads to the transit thread.
#pragma once

#include "camera/sizing.h"
#include "foundation/byte_buffer.h"
#include "foundation/callback.h"
#include "foundation/clock.h"
#include "foundation/thread_loop.h"

#include <map>

namespace ZRV::SDK::Processing
{

/// What the link tells with a frame.
struct FrameDetails
{
    TimeStamp time;
    std::optional<FooterPosition> footer; ///< When it told the frame's size.
};

struct Frame
{
    std::span<uint16_t> GetPixels() const
    {
        return {reinterpret_cast<uint16_t*>(bytes.data()), bytes.size() / sizeof(uint16_t)};
    }

    std::span<uint8_t> bytes; ///< The slot's copy, which may be changed in place.
    int32_t slotIndex = 0;
    FrameDetails details;
};

/// Any thread may store frames. The transit thread delivers them one at a time, in the order stored.
class CTransitBuffers
{
public:
    /// It sets the result to 1 for a frame that it handled.
    using Callback = CCallback<const Frame&, int32_t*>;
    /// It receives a stored frame that will not be delivered.
    using ReplacedCallback = CCallback<const Frame&>;

    /// Starts the transit thread, and reads the number of slots from transit_buffers.xml.
    CTransitBuffers();
    ~CTransitBuffers();

    /// Waits for a delivery that is under way.
    void SetCallback(std::unique_ptr<Callback> replacement);

    /// Copies a frame into a free slot. With `replaced`, the frame takes the place of those that wait, and each of
    /// them goes to `replaced` on this thread instead of being delivered.
    /// @return False when it is dropped: all slots are busy, or delivery has stopped.
    bool StoreNewBuffer(Bytes frame, const FrameDetails& details, ReplacedCallback* replaced = nullptr);

    /// The owner keeps Start() from being called while a thread is in Stop().
    bool Start() { return loopThread.KeepRunning(); }

    /// Drops the frames that wait. Stop() also waits for the one being delivered.
    void RequestStop();
    void Stop();

    /// Whether the caller is the transit thread, and has been asked to end.
    bool ShouldCallerStop() const { return loopThread.IsThisThread() && loopThread.IsStopRequested(); }

private:
    struct TransitBuffer
    {
        int32_t index = 0;
        bool busy = false; ///< From its choice until it is delivered or handed over. Its holder may use what follows.
        TransitBuffer* next = nullptr;
        CByteBuffer buffer;
        FrameDetails details;
    };

    static bool LoopFunction(CTransitBuffers*& self) { return self->RaiseCallbackThread(); }
    bool RaiseCallbackThread();
    void ReadSlotCount();
    TransitBuffer* ChooseSlot();
    void HandOver(TransitBuffer* first, ReplacedCallback& replaced);
    TransitBuffer* ReleaseAndTakeNext(TransitBuffer* delivered);
    void Deliver(TransitBuffer& slot);

    int32_t maxBuffersCount = 128;

    Threading::CCriticalSection queueLock;  ///< Guards the slots' states and the queue.
    std::map<int32_t, TransitBuffer> slots; ///< Each is made when it is first chosen.
    int32_t nextSlot = 0;
    TransitBuffer* firstQueued = nullptr;
    TransitBuffer* lastQueued = nullptr;

    Threading::CReadWriteExclusion callbackLock;
    std::unique_ptr<Callback> callback;

    Threading::CThreadLoopEx<CTransitBuffers*> loopThread{this, LoopFunction};
};

} // namespace ZRV::SDK::Processing
