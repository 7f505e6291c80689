// An instance in the hands of an unruly application.
#pragma once

#include "api/reliability/dice.h"

#include <quorvan/quorvan_sdk.h>

#include <array>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

namespace Testing
{

/// What one channel of a sector camera told of its turns and staring frames, in the order that they began. Whole
/// images are not counted here: their numbers are those of transit buffers.
struct ChannelLedger
{
    struct Turn
    {
        int32_t number;
        bool heard = false; ///< Delivered, or reported as dropped.
        /// Kept back by a pause, a correction by the library or the end of the instance, or perhaps a drop whose
        /// post collapsed into one that does not count it.
        bool excused = false;
    };

    /// Marks the latest turn of that number that has not been heard of, or else the latest of that number. @return
    /// Whether there was one.
    bool Hear(int32_t number, bool delivered);
    /// Excuses the panoramas that may be in hand: the two oldest not heard of since the last delivery, which are in
    /// the two buffers, and the newest, which may be under way.
    void ExcuseInHand();
    /// After the buffers were prepared again, whose running count of drops starts from 1 again.
    void BeginEpoch();

    /// One for each run of raw sectors that carry the same number. Staring frames may share a run, which is then
    /// heard of more than once.
    std::vector<Turn> turns;
    size_t delivered = 0;      ///< The turns up to the last one delivered.
    size_t lastPost = 0;       ///< The turns begun before the last post heard.
    int64_t lastDropCount = 0; ///< The last running count of drops that was heard.
    int64_t dropsCounted = 0;  ///< The drops that the running counts account for, epoch after epoch.
    int64_t dropsHeard = 0;
    std::string trail; ///< Raw sectors (s), images (i), drops (d), quiet (q, Q), new epochs (e): for a failure.
};

/// Its callbacks are slow, throw and call the library. It is to outlive its instance, so that it notices late calls.
class Application
{
public:
    explicit Application(uint64_t seed) : dice(seed) {}

    /// Registers for every event, for as long as the instance lives.
    void Listen();

    /// The body of a thread that calls setters and getters, and registers and unregisters.
    void MeddleUntil(const std::stop_token& stop, uint64_t seed);

    bool HasDoneEverything() const
    {
        return errors > 0 && exceptions > 0 && callsFromCallbacks > 0 && callsFromThreads > 0;
    }

    /// Fails the test for each callback that has not returned by the time the instance is freed, and for each turn
    /// begun that was neither delivered nor reported, beyond what the causes that the library names allow.
    void Free();

    /// Around a pause, or a correction that the library computes, whose images are neither delivered nor reported.
    void BeginQuiet();
    void EndQuiet();

    /// After a call that may have freed the buffers and prepared them again.
    void BeginEpoch();

    const QC_Handle device = QCX_newInstance("Stress");

    /// How many more pauses and stops it may make. Without a bound, a slow machine would never finish a turn.
    std::atomic<int32_t> interruptionsLeft = 0;

    std::atomic<int64_t> images = 0; ///< Of channel 0.

    /// Whether the camera set up has sectors. The drops of whole images are counted apart, and not against turns.
    std::atomic<bool> hasSectors = true;

private:
    static void OnImage(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void OnBytes(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void OnEvent(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void OnError(void* data, uint64_t size, int32_t imageNumber, uint32_t id);
    static void OnGeometryChanged(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void CountSector(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void CountImage(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void CountError(void* data, uint64_t size, int32_t imageNumber, uint32_t id);

    void ListenToChannel(int32_t channel);
    void CheckLedger(int32_t channel);

    int32_t Register(uint32_t mask, QC_InfoCallback function);
    void Misbehave(uint32_t id);
    void CallLibrary(uint32_t id);
    void MeddleOrInterrupt(Dice& chance);

    Dice dice;
    std::atomic<int64_t> errors = 0;
    std::atomic<int64_t> exceptions = 0;
    std::atomic<int64_t> callsFromCallbacks = 0;
    std::atomic<int64_t> callsFromThreads = 0;
    std::atomic<bool> freed = false;
    std::atomic<uint32_t> passingId = 0; ///< The latest registration that is not meant to last.

    std::mutex ledgerLock;
    std::array<ChannelLedger, 2> ledgers;
    struct Counter
    {
        Application* self;
        int32_t channel;
    };
    std::array<Counter, 2> counters{Counter{this, 0}, Counter{this, 1}};
    int32_t quiet = 0; ///< Pauses and corrections under way.
};

} // namespace Testing
