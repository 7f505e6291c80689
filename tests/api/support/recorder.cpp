/*
 * Registers a callback and keeps a copy of each event it receives. The three callback forms all
 * lead to Record(), which finds the shared state by the callback's identifier, copies the plain
 * bytes, runs the hook and only then appends the event under the state's lock. So a thread that
 * sees the event through Count() or Await() also sees what the hook did.
 */
#include "api/support/recorder.h"

#include "support/wait.h"

#include <gtest/gtest.h>

namespace Testing
{

struct Recorder::State
{
    uint32_t code = 0;
    Hook hook;
    std::mutex lock;
    std::vector<Received> events;
};

namespace
{

/// Two of the three forms have no user value, so all find their recorder by the identifier.
std::mutex registryLock;
std::map<uint32_t, std::shared_ptr<Recorder::State>> registry;

// 0 stands for data that is no plain run of bytes; nothing is then read through the pointer.
size_t CountBytes(uint32_t code, uint64_t size)
{
    constexpr uint32_t kPlainBytes = EVT_IMAGE16 | EVT_IMAGE8 | EVT_IMAGE16_INFO | EVT_IMAGE8_INFO | EVT_RAW_SECTOR |
                                     EVT_STARING16_INFO | EVT_STARING8_INFO | EVT_GEOMETRY_CHANGED | EVT_FRAME_FOOTER;
    // The size counts values here, so 6 of them make 24 bytes.
    if (code == EVT_STABILISATION)
        return size * sizeof(int32_t);
    if (code == EVT_MASTER_TILT)
        return sizeof(MasterTiltState);
    return (code & kPlainBytes) != 0 ? size : 0;
}

void Record(uint32_t id, Received event)
{
    std::unique_lock guard(registryLock);
    const auto found = registry.find(id);
    if (found == registry.end())
        return;
    // This copy keeps the state alive when the destructor erases the entry while the hook still
    // runs.
    const std::shared_ptr<Recorder::State> state = found->second;
    guard.unlock();

    const auto* const bytes = static_cast<const uint8_t*>(event.data);
    event.bytes.assign(bytes, bytes + CountBytes(state->code, event.size));
    if (state->hook)
        state->hook(event);
    const std::scoped_lock eventsGuard(state->lock);
    state->events.push_back(std::move(event));
}

void OnPlain(void* data, uint64_t size, int32_t imageNumber, uint32_t id)
{
    Record(id, {data, size, imageNumber});
}

void OnInfo(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* /*user*/)
{
    Record(id, {data, size, info->imageNumber, *info});
}

void OnExtra(void* data, uint64_t size, int32_t imageNumber, uint32_t id, uint64_t extra)
{
    Record(id, {data, size, imageNumber, {}, extra});
}

QC_Callback ChooseForm(uint32_t mask)
{
    constexpr uint32_t kInfoForm =
        EVT_IMAGE16_INFO | EVT_IMAGE8_INFO | EVT_STARING16_INFO | EVT_STARING8_INFO | uint32_t{EVTF_INFO_CALL};
    // The extra form wins when a mask asks for both.
    if ((mask & EVTF_EXTRA_CALL) != 0)
        return reinterpret_cast<QC_Callback>(OnExtra);
    return (mask & kInfoForm) != 0 ? reinterpret_cast<QC_Callback>(OnInfo) : reinterpret_cast<QC_Callback>(OnPlain);
}

} // namespace

Recorder::Recorder(QC_Handle device, uint32_t mask, Hook hook, int32_t mode)
    : device(device), state(std::make_shared<State>())
{
    state->code = mask & 0xFFFFFF;
    state->hook = std::move(hook);
    // Held until the entry is in place, so that an event arriving at once on another thread waits
    // in Record() instead of being dropped.
    const std::scoped_lock guard(registryLock);
    id = QCX_registerCallback(device, mask, ChooseForm(mask), mode);
    EXPECT_GE(id, 2);
    registry[id] = state;
}

// Once the entry is gone, a count of 2 means the recorder's own pointer and the copy just taken,
// so no callback holds the state any longer. A hook that destroyed its own recorder would wait in
// vain.
Recorder::~Recorder()
{
    QCX_unregisterCallback(device, id);
    {
        const std::scoped_lock guard(registryLock);
        registry.erase(id);
    }
    // Taking a copy orders this thread after the callback's last use, which merely reading the count does not.
    EXPECT_TRUE(WaitUntil([&] { return std::shared_ptr(state).use_count() == 2; }));
}

size_t Recorder::Count() const
{
    const std::scoped_lock guard(state->lock);
    return state->events.size();
}

std::vector<Received> Recorder::Events() const
{
    const std::scoped_lock guard(state->lock);
    return state->events;
}

Received Recorder::Await(size_t index) const
{
    if (!WaitUntil([&] { return Count() > index; }))
        throw std::runtime_error("Event " + std::to_string(index) + " of code " + std::to_string(state->code) +
                                 " did not come");
    // Events are only ever appended, so the index still holds although the lock was let go in
    // between.
    const std::scoped_lock guard(state->lock);
    return state->events[index];
}

} // namespace Testing
