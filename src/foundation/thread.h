// The library's threads. No exception ever leaves one.
#pragma once

#include "foundation/heap_string.h"
#include "platform/sync.h"
#include "platform/thread.h"

#include <atomic>

namespace ZRV::Threading
{

/// Any thread may start it and wait for it. The owner ends the thread and waits for it before destroying the object.
class CThreadBase
{
public:
    static constexpr uint32_t kNoExitCode = 0xFFFFFFFF;

    CThreadBase() = default;
    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;
    virtual ~CThreadBase();

    /// @return False while the thread runs, and when the system has no thread to give.
    virtual bool Start();

    /// Waits for the thread to end by itself. @return False, at once, on that very thread.
    bool Wait();

    bool IsRunning() const { return running; }
    bool IsThisThread() const { return threadId == Platform::ThisThreadId(); }

    /// What Run() answered; kNoExitCode while it runs and after an exception.
    uint32_t GetExitCode() const { return exitCode; }

    /// Names the running thread, or else the next one.
    bool SetName(const char16_t* name);

    /// The name of the running thread, or else of the caller's.
    CHeapStringW GetName();

protected:
    virtual uint32_t Run() = 0;
    virtual void OnAbort() {}

private:
    void ThreadProc(const CHeapStringW& name) noexcept;
    void ReportException();

    std::atomic<bool> running = false;
    std::atomic<uint32_t> threadId = 0;
    std::atomic<uint32_t> exitCode = kNoExitCode;

    Platform::CriticalSection lock; ///< Guards what follows. The thread itself never takes it.
    std::thread thread;
    CHeapStringW pendingName;
};

/// A thread that runs a plain function on a value.
template <class T, class TRun = uint32_t (*)(T&), class TAbort = void (*)(T&)>
class CThreadBaseT final : public CThreadBase
{
public:
    CThreadBaseT(T value, TRun runFunction, TAbort abortFunction = nullptr)
        : value(std::move(value)), runFunction(runFunction), abortFunction(abortFunction)
    {
    }

private:
    uint32_t Run() override { return runFunction(value); }

    void OnAbort() override
    {
        if (abortFunction)
            abortFunction(value);
    }

    T value;
    TRun runFunction;
    TAbort abortFunction;
};

/// A thread that runs a member function of its owner.
template <class Owner>
class CMethodThread final : public CThreadBase
{
public:
    CMethodThread(Owner& owner, void (Owner::*method)()) : owner(owner), method(method) {}

private:
    uint32_t Run() override
    {
        (owner.*method)();
        return 0;
    }

    Owner& owner;
    void (Owner::*method)();
};

} // namespace ZRV::Threading
