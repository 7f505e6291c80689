#include "foundation/thread_loop.h"

#include "foundation/scope_exit.h"

#include <array>
#include <mutex>

namespace ZRV::Threading
{

bool CThreadLoopBase::Start()
{
    if (IsThisThread())
        return false;
    const std::scoped_lock guard(startLock);
    if (IsRunning() || !ChangeState(State::Left, State::Looping))
        return false;
    for (Event* const event : {&startFailed, &started, &reconfigure, &busy})
        event->Reset();
    if (CThreadBase::Start())
        return true;
    state = State::Left;
    return false;
}

bool CThreadLoopBase::KeepRunning()
{
    ChangeState(State::StopRequested, State::Looping);
    if (state != State::Left)
        return true;
    if (IsThisThread())
        return false;

    // Without the lock, a second caller could wait for the end of the thread that the first has just started.
    const std::scoped_lock guard(startLock);
    return state != State::Left || (Wait() && Start());
}

void CThreadLoopBase::RequestStop()
{
    if (ChangeState(State::Looping, State::StopRequested))
        stop.Set();
}

uint32_t CThreadLoopBase::Run()
{
    const ScopeExit leave([this] { state = State::Left; });
    if (!OnStart())
    {
        startFailed.Set();
        return kStartFailed;
    }
    started.Set();
    Loop();
    return OnStop() ? 0 : kStopFailed;
}

void CThreadLoopBase::Loop()
{
    const bool periodic = timeout != Platform::kForever;
    if (periodic && runAtStart && !RunBody())
        return;

    const std::array events{&stop, &trigger, &reconfigure};
    // The state says whether to stop. The event only wakes the thread, perhaps for a stop that was taken back.
    while (!ChangeState(State::StopRequested, State::Left))
    {
        const auto index = Event::WaitForAny(events, timeout);
        const Event* const signalled = index ? events.at(*index) : &trigger;
        if (signalled == &reconfigure)
            reconfigured.Set();
        else if (signalled == &trigger && !RunBody())
            return;
    }
}

bool CThreadLoopBase::RunBody()
{
    idle.Reset();
    busy.Set();
    const bool goOn = OnLoop();
    busy.Reset();
    idle.Set();
    return goOn;
}

} // namespace ZRV::Threading
