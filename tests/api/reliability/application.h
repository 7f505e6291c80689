// An instance in the hands of an unruly application.
#pragma once

#include "api/reliability/dice.h"

#include <quorvan/quorvan_sdk.h>

#include <stop_token>

namespace Testing
{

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

    /// Fails the test for each callback that has not returned by the time the instance is freed.
    void Free();

    const QC_Handle device = QCX_newInstance("Stress");

    /// How many more pauses and stops it may make. Without a bound, a slow machine would never finish a turn.
    std::atomic<int32_t> interruptionsLeft = 0;

    std::atomic<int64_t> images = 0; ///< Of channel 0.

private:
    static void OnImage(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void OnBytes(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void OnEvent(void* data, uint64_t size, const ImageInfo* info, uint32_t id, void* user);
    static void OnError(void* data, uint64_t size, int32_t imageNumber, uint32_t id);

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
};

} // namespace Testing
