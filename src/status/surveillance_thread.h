// The thread on which an instance evaluates the surveillance rules.
#pragma once

#include "foundation/thread_loop.h"
#include "status/rules.h"

#include <functional>

namespace ZRV::SDK
{

/// Any thread may switch and wake it.
class SurveillanceNotifyThread final : private Threading::CThreadLoopBase
{
public:
    using Delivery = std::function<void(SurveillanceResults&)>;

    explicit SurveillanceNotifyThread(Delivery deliver) : deliver(std::move(deliver)) {}
    ~SurveillanceNotifyThread() override { Switch(false, true); }

    /// @param mayWait False for a caller that the delivery may be waiting for. Switching off then only tells the
    ///        thread, and switching on gives way to another thread that is switching off.
    void Switch(bool on, bool mayWait);

    /// Asks for one evaluation, unless it is off.
    void Wake();

private:
    bool OnStart() override;
    bool OnStop() override { return true; }
    bool OnLoop() override;

    const Delivery deliver;
    Platform::CriticalSection switchLock; ///< Keeps a stop from being taken back while someone waits for it.
};

} // namespace ZRV::SDK
