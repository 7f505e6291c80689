#include "status/surveillance_thread.h"

#include "status/hardware_status.h"

#include <mutex>

namespace ZRV::SDK
{

void SurveillanceNotifyThread::Switch(bool on, bool mayWait)
{
    std::unique_lock guard(switchLock, std::defer_lock);
    if (mayWait)
        guard.lock();

    if (!on)
    {
        RequestStop();
        if (mayWait)
            Wait();
        trigger.Reset();
    }
    else if (mayWait || guard.try_lock())
        KeepRunning();
}

void SurveillanceNotifyThread::Wake()
{
    if (!IsStopRequested())
        trigger.Set();
}

bool SurveillanceNotifyThread::OnStart()
{
    Platform::SetThisThreadPriority(Platform::kPriorityBelowNormal);
    return true;
}

bool SurveillanceNotifyThread::OnLoop()
try
{
    SurveillanceResults results;
    CHardwareStatus::GetInstance().EvaluateSurveillance(results);
    deliver(results);
    return true;
}
catch (...)
{
    // Memory was short. That costs this evaluation, and must not end the watch.
    return true;
}

} // namespace ZRV::SDK
