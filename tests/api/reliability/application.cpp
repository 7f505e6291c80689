#include "api/reliability/application.h"

#include "api/reliability/meddling.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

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
std::map<uint32_t, std::pair<Application*, int32_t>> errorCounters;

} // namespace

void Application::Listen()
{
    for (const uint32_t mask : {EVT_IMAGE16_INFO, EVT_STARING16_INFO})
        Register(mask, OnImage);
    for (const uint32_t mask : kEventsWithBytes)
        Register(mask, OnBytes);
    for (const uint32_t code : {EVT_ALARMS, EVT_PERIPHERALS, EVT_NUC_IN_PROGRESS, EVT_STABILISATION})
        Register(code | EVTF_INFO_CALL, OnEvent);
    Register(EVT_GEOMETRY_CHANGED | EVTF_INFO_CALL, OnGeometryChanged);

    const std::scoped_lock guard(listenersLock);
    errorListeners[QCX_registerCallback(device, EVT_ERROR, reinterpret_cast<QC_Callback>(OnError), 0)] = this;
    for (const int32_t channel : {0, 1})
        ListenToChannel(channel);
}

void Application::ListenToChannel(int32_t channel)
{
    // Callbacks that only count, and are quick about it, so that posts seldom collapse.
    const uint32_t flag = channel == 1 ? EVTF_CHANNEL1 : 0;
    void* const counter = &counters.at(channel);
    QCX_registerImageCallback(device, EVT_RAW_SECTOR | EVTF_INFO_CALL | flag,
                              reinterpret_cast<QC_Callback>(CountSector), counter, 0);
    for (const uint32_t code : {EVT_IMAGE16_INFO, EVT_STARING16_INFO})
        QCX_registerImageCallback(device, code | flag, reinterpret_cast<QC_Callback>(CountImage), counter, 0);
    const int32_t id = QCX_registerCallback(device, EVT_ERROR | flag, reinterpret_cast<QC_Callback>(CountError), 0);
    errorCounters[id] = {this, channel};
}

bool ChannelLedger::Hear(int32_t number, bool delivered)
{
    // Staring frames are images of their own, but may all carry the number of the turn that they interrupted.
    const auto matches = [&](const Turn& turn) { return turn.number == number; };
    auto found = std::ranges::find_if(turns.rbegin(), turns.rend(),
                                      [&](const Turn& turn) { return matches(turn) && !turn.heard; });
    if (found == turns.rend())
        found = std::ranges::find_if(turns.rbegin(), turns.rend(), matches);
    if (found == turns.rend())
        return false;
    found->heard = true;
    if (delivered)
        this->delivered = std::max(this->delivered, static_cast<size_t>(turns.rend() - found));
    return true;
}

void ChannelLedger::ExcuseInHand()
{
    std::vector<Turn*> unheard;
    for (Turn& turn : std::span(turns).subspan(delivered))
        if (!turn.heard)
            unheard.push_back(&turn);
    for (size_t index = 0; index < unheard.size(); ++index)
        if (index < 2 || index + 1 == unheard.size())
            unheard[index]->excused = true;
}

void ChannelLedger::BeginEpoch()
{
    // A drop posted at the free that had not reached its callback collapses into the first post of the new epoch,
    // whose running count does not hold it; and that count is to be taken whole, however it compares with the last.
    for (size_t index = lastPost == 0 ? 0 : lastPost - 1; index < turns.size(); ++index)
        turns[index].excused = turns[index].excused || !turns[index].heard;
    lastDropCount = 0;
    trail += " e";
}

void Application::BeginEpoch()
{
    const std::scoped_lock guard(ledgerLock);
    for (ChannelLedger& ledger : ledgers)
        ledger.BeginEpoch();
}

void Application::BeginQuiet()
{
    const std::scoped_lock guard(ledgerLock);
    if (quiet++ > 0)
        return;
    for (ChannelLedger& ledger : ledgers)
    {
        ledger.ExcuseInHand();
        ledger.trail += " q";
    }
}

void Application::EndQuiet()
{
    const std::scoped_lock guard(ledgerLock);
    if (--quiet == 0)
        for (ChannelLedger& ledger : ledgers)
            ledger.trail += " Q";
}

void Application::CountSector(void* /*data*/, uint64_t /*size*/, const ImageInfo* info, uint32_t /*id*/, void* user)
{
    const Counter& counter = *static_cast<Counter*>(user);
    Application& self = *counter.self;
    const int32_t number = info->imageNumber;
    const std::scoped_lock guard(self.ledgerLock);
    ChannelLedger& ledger = self.ledgers.at(counter.channel);
    if (ledger.turns.empty() || ledger.turns.back().number != number)
    {
        ledger.turns.push_back({number});
        ledger.trail += " s" + std::to_string(number);
    }
    if (self.quiet > 0)
        ledger.turns.back().excused = true;
}

void Application::CountImage(void* /*data*/, uint64_t /*size*/, const ImageInfo* info, uint32_t /*id*/, void* user)
{
    // A camera of whole images numbers them by transit buffer, and raises no raw sectors to count against.
    if (info->sectorCount < 0)
        return;
    const Counter& counter = *static_cast<Counter*>(user);
    const int32_t number = info->imageNumber;
    const std::scoped_lock guard(counter.self->ledgerLock);
    ChannelLedger& ledger = counter.self->ledgers.at(counter.channel);
    ledger.Hear(number, true);
    ledger.trail += " i" + std::to_string(number);
}

void Application::CountError(void* data, uint64_t size, int32_t imageNumber, uint32_t id)
{
    std::unique_lock listeners(listenersLock);
    const auto [self, channel] = errorCounters.at(id);
    listeners.unlock();
    const std::scoped_lock guard(self->ledgerLock);
    ChannelLedger& ledger = self->ledgers.at(channel);
    // A drop is posted once its turn cannot end, at the latest when the next begins, so one that collapsed into this
    // post was a turn's that was under way at the last post heard, or began since; but not the turn under way now,
    // which ends after this, unless it was dropped whole, which a drop that counts it would show. A gap in the sectors
    // is posted as the next turn begins, before the drop of the turn that lost them. Drops that collapsed into a drop
    // of the same epoch show in its running count instead, which each preparation of the buffers starts from 1 again.
    const size_t first = ledger.lastPost == 0 ? 0 : ledger.lastPost - 1;
    ledger.lastPost = ledger.turns.size();
    const auto count = static_cast<int64_t>(reinterpret_cast<uintptr_t>(data));
    const bool counts = size == EVT_ERROR_NO_BUFFER && count > ledger.lastDropCount;
    const size_t spared = size == EVT_ERROR_NO_BUFFER ? 0 : size == EVT_ERROR_LOST_SECTORS ? 2 : 1;
    const size_t end = ledger.turns.size() - std::min(spared, ledger.turns.size());
    if (!counts)
        for (size_t index = first; index < end; ++index)
            ledger.turns[index].excused = ledger.turns[index].excused || !ledger.turns[index].heard;
    if (size != EVT_ERROR_NO_BUFFER)
        return;
    // The drops of whole images have numbers of their own, and a count of their own; but a turn's drop may come
    // after the set-up of a camera of whole images.
    if (!ledger.Hear(imageNumber, false) && !self->hasSectors)
        return;
    ledger.dropsCounted += counts ? count - ledger.lastDropCount : count;
    ledger.lastDropCount = count;
    ++ledger.dropsHeard;
    ledger.trail += " d" + std::to_string(imageNumber) + '#' + std::to_string(count);
}

void Application::CheckLedger(int32_t channel)
{
    const std::scoped_lock guard(ledgerLock);
    ChannelLedger& ledger = ledgers.at(channel);
    // Callbacks are closed before the buffers are freed, and a post that had not reached its callback by then is
    // gone: with it any drops of the turns since the last post heard that collapsed into it.
    ledger.ExcuseInHand();
    for (size_t index = ledger.lastPost == 0 ? 0 : ledger.lastPost - 1; index < ledger.turns.size(); ++index)
        ledger.turns[index].excused = ledger.turns[index].excused || !ledger.turns[index].heard;
    std::string unexplained;
    int64_t count = 0;
    for (const ChannelLedger::Turn& turn : ledger.turns)
    {
        if (turn.heard || turn.excused)
            continue;
        ++count;
        unexplained += ' ' + std::to_string(turn.number);
    }
    // Posts that collapsed took their numbers with them, but the running count of a later drop counts them.
    const int64_t collapsed = ledger.dropsCounted - ledger.dropsHeard;
    EXPECT_LE(count, collapsed) << "Channel " << channel << " lost turns that nobody heard of:" << unexplained << "\n"
                                << ledger.turns.size() << " begun, " << ledger.dropsHeard << " drops heard of "
                                << ledger.dropsCounted << " counted:" << ledger.trail;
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
        Interrupt(device, chance, [this](bool paused) { paused ? BeginQuiet() : EndQuiet(); });
    else
        Meddle(device, chance);
}

void Application::Free()
{
    EXPECT_EQ(QCX_freeInstance(device), QC_OK);
    freed = true;
    for (const int32_t channel : {0, 1})
        CheckLedger(channel);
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

void Application::OnGeometryChanged(void* /*data*/, uint64_t /*size*/, const ImageInfo* /*info*/, uint32_t /*id*/,
                                    void* user)
{
    // The instance waits for this callback between the last sector in the old buffers and the first in the new.
    static_cast<Application*>(user)->BeginEpoch();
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
