#include "api/reliability/application.h"

#include "api/reliability/meddling.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace Testing
{
namespace
{

constexpr auto kUnordered = std::memory_order_relaxed;

constexpr std::array<uint32_t, 6> kEventsWithBytes{EVT_IMAGE8_INFO,
                                                   EVT_STARING8_INFO,
                                                   EVT_IMAGE16_INFO | EVTF_CHANNEL1,
                                                   EVT_RAW_SECTOR | EVTF_INFO_CALL | EVTF_ALL_CHANNELS,
                                                   EVT_GEOMETRY_CHANGED | EVTF_INFO_CALL,
                                                   EVT_FRAME_FOOTER | EVTF_INFO_CALL};

/// A posted event has no user value, so its callback finds the application by the identifier.
std::mutex listenersLock;
std::map<uint32_t, Application*> errorListeners;

} // namespace

void Application::Listen()
{
    for (const uint32_t mask : {EVT_IMAGE16_INFO, EVT_STARING16_INFO})
        Register(mask, OnImage);
    for (const uint32_t mask : kEventsWithBytes)
        Register(mask, OnBytes);
    for (const uint32_t code : {EVT_ALARMS, EVT_PERIPHERALS, EVT_NUC_IN_PROGRESS, EVT_STABILISATION})
        Register(code | EVTF_INFO_CALL, OnEvent);

    const std::scoped_lock guard(listenersLock);
    errorListeners[QCX_registerCallback(device, EVT_ERROR, reinterpret_cast<QC_Callback>(OnError), 0)] = this;
}

int32_t Application::Register(uint32_t mask, QC_InfoCallback function)
{
    return QCX_registerImageCallback(device, mask, reinterpret_cast<QC_Callback>(function), this, 0);
}

void Application::MeddleUntil(const std::stop_token& stop, uint64_t seed)
{
    for (Dice own(seed); !stop.stop_requested(); std::this_thread::sleep_for(1ms))
    {
        if (own.OneIn(4))
            QCX_unregisterCallback(device, passingId.exchange(Register(own.Pick(kEventsWithBytes), OnBytes)));
        else
            MeddleOrInterrupt(own);
        callsFromThreads.fetch_add(1, kUnordered);
    }
}

void Application::MeddleOrInterrupt(Dice& chance)
{
    if (chance.OneIn(5) && interruptionsLeft.fetch_sub(1, kUnordered) > 0)
        Interrupt(device, chance);
    else
        Meddle(device, chance);
}

void Application::Free()
{
    EXPECT_EQ(QCX_freeInstance(device), QC_OK);
    freed = true;
}

void Application::OnImage(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user)
{
    EXPECT_EQ(size, sizeof(uint16_t) * info->width * info->height);
    static_cast<Application*>(user)->images.fetch_add(1, kUnordered);
    OnBytes(data, size, info, id, user);
}

void Application::OnBytes(void* data, uint64_t size, const ImageInfo* /*info*/, uint32_t id, void* user)
{
    const std::string_view bytes(static_cast<const char*>(data), size);
    const std::string before(bytes);
    static_cast<Application*>(user)->Misbehave(id);
    EXPECT_TRUE(bytes == before) << "The data changed under a callback";
}

void Application::OnEvent(void* /*data*/, uint64_t /*size*/, const ImageInfo* /*info*/, uint32_t id, void* user)
{
    static_cast<Application*>(user)->Misbehave(id);
}

void Application::OnError(void* /*data*/, uint64_t /*size*/, int32_t /*imageNumber*/, uint32_t id)
{
    std::unique_lock guard(listenersLock);
    Application& self = *errorListeners.at(id);
    guard.unlock();
    self.errors.fetch_add(1, kUnordered);
    self.Misbehave(id);
}

void Application::Misbehave(uint32_t id)
{
    if (dice.OneIn(32))
        std::this_thread::sleep_for(1ms * dice.Below(8));
    if (dice.OneIn(8) && !freed.load(kUnordered))
        CallLibrary(id);
    EXPECT_FALSE(freed.load(kUnordered)) << "A callback ran after its instance was freed";
    if (dice.OneIn(16))
    {
        exceptions.fetch_add(1, kUnordered);
        throw std::runtime_error("A fault of the application");
    }
}

void Application::CallLibrary(uint32_t id)
{
    callsFromCallbacks.fetch_add(1, kUnordered);
    if (id == passingId)
        QCX_unregisterCallback(device, static_cast<int32_t>(id));
    if (!dice.OneIn(8))
        return MeddleOrInterrupt(dice);
    EXPECT_EQ(QCX_disconnect(device), QC_ERR_BUSY);
    EXPECT_EQ(QCX_freeInstance(device), QC_ERR_BUSY);
}

} // namespace Testing
