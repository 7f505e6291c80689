// A thread that runs its body whenever it is triggered.
#pragma once

#include "foundation/thread.h"

namespace ZRV::Threading
{

/// Any thread may trigger and stop it. Triggers that come while the body runs count as one; a stop wins over them.
class CThreadLoopBase : public CThreadBase
{
public:
    using Event = Platform::Event;

    static constexpr uint32_t kStartFailed = 1;
    static constexpr uint32_t kStopFailed = 2;

    /// With a time-out the body also runs whenever that passes, and with `runAtStart` once at the start.
    explicit CThreadLoopBase(Platform::Duration timeout = Platform::kForever, bool runAtStart = true)
        : timeout(timeout), runAtStart(runAtStart)
    {
    }

    /// A trigger from before the start still counts.
    bool Start() override;

    /// Makes sure that the loop goes on: takes back a stop that the thread has not yet obeyed, or starts it again.
    /// It never waits for the body.
    bool KeepRunning();

    void RequestStop();
    bool IsStopRequested() const { return state != State::Looping; }

    Event trigger;
    Event reconfigure; ///< The loop answers with `reconfigured`.

    /// For owners that want to watch the loop.
    Event started;
    Event startFailed;
    Event reconfigured;
    Event idle{Event::Kind::ManualReset};
    Event busy{Event::Kind::ManualReset};

protected:
    virtual bool OnStart() = 0;
    virtual bool OnStop() = 0;

    /// @return False to end the loop.
    virtual bool OnLoop() = 0;

private:
    enum class State
    {
        Looping,
        StopRequested,
        Left
    };

    uint32_t Run() final;
    void Loop();
    bool RunBody();
    bool ChangeState(State from, State to) { return state.compare_exchange_strong(from, to); }

    const Platform::Duration timeout;
    const bool runAtStart;
    Event stop;
    Platform::CriticalSection startLock; ///< One start at a time. The thread itself never takes it.
    std::atomic<State> state = State::Left;
};

/// A loop whose steps are plain functions on a value. Each may be null.
template <class T, class TLoop = bool (*)(T&), class TStart = TLoop, class TStop = TLoop>
class CThreadLoopEx final : public CThreadLoopBase
{
public:
    CThreadLoopEx(T value, TLoop onLoop, TStart onStart = nullptr, TStop onStop = nullptr)
        : value(std::move(value)), onLoop(onLoop), onStart(onStart), onStop(onStop)
    {
    }

private:
    bool OnStart() override { return !onStart || onStart(value); }
    bool OnStop() override { return !onStop || onStop(value); }
    bool OnLoop() override { return onLoop && onLoop(value); }

    T value;
    TLoop onLoop;
    TStart onStart;
    TStop onStop;
};

} // namespace ZRV::Threading
