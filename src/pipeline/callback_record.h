// One registration of an application's function, with the thread that calls it.
#pragma once

#include "camera/channel_image.h"
#include "foundation/thread.h"

#include <array>
#include <optional>

namespace ZRV::SDK
{

inline constexpr uint32_t kEventCodeBits = 0xFFFFFF;

/// An event's code with the flag of its channel.
constexpr uint32_t OnChannel(uint32_t code, int32_t channel)
{
    return channel == 1 ? code | EVTF_CHANNEL1 : code;
}

/// The record of a raised event: the sectors are what its raiser says, and that is 0 unless it says otherwise.
constexpr ImageInfo MakeEventInfo()
{
    ImageInfo info = MakeImageInfo();
    info.sectorCount = info.sectorIndex = 0;
    return info;
}

/// What a callback is handed.
struct EventData
{
    const void* data = nullptr;
    uint64_t size = 0;
    ImageInfo info = MakeEventInfo(); ///< Images and staring images bring their own.
    uint64_t extra = 0;
};

/// The posts that wait for a callback, in the order they came. So many can wait that only a callback far behind the
/// camera misses one: then the newest takes the place of the last, and the running counts that posts carry tell the
/// callback what it missed. Guarded by the lock of the list that the record belongs to.
class CPostedEvents
{
public:
    static constexpr size_t kMostWaiting = 32;

    void Push(const EventData& event);
    std::optional<EventData> Pop();

private:
    std::array<EventData, kMostWaiting> waiting{};
    size_t first = 0;
    size_t count = 0;
};

class CCallbackList;

/// Belongs to a CCallbackList, whose lock guards what changes in it.
class CImageCallbackRecord final : public Threading::CThreadBase
{
public:
    CImageCallbackRecord(CCallbackList& list, uint32_t mask, QC_Callback function, void* user, int32_t id)
        : mask(mask), id(id), list(list), function(function), user(user)
    {
    }

    /// Calls the function in the form that the mask asks for, and logs whatever it throws.
    void Call(const EventData& event) const;

    const uint32_t mask;
    const int32_t id;
    bool active = true;
    uint64_t lastDelivery = 0; ///< The number of the last one that it took, or that came before it.
    CPostedEvents posted;
    Platform::Event startEvent;

private:
    uint32_t Run() override;
    void CallInForm(const EventData& event) const;
    uint32_t GetCode() const { return mask & ~uint32_t{EVTF_CHANNEL1 | EVTF_ALL_CHANNELS}; }

    CCallbackList& list;
    const QC_Callback function;
    void* const user;
};

} // namespace ZRV::SDK
