/*
 * Runs a derived class's Run() on a std::thread and keeps its answer as the exit code. Start() and
 * Wait() join under one lock, while atomics tell other threads the state without it. What Run()
 * throws stops in ThreadProc(), which turns it into a call of OnAbort() or a debugger message.
 */
#include "foundation/thread.h"

#include "foundation/exception.h"
#include "foundation/process_wide.h"
#include "platform/process.h"

#include <mutex>

namespace ZRV::Threading
{

CThreadBase::~CThreadBase()
{
    if (thread.joinable())
        running ? thread.detach() : thread.join();
}

bool CThreadBase::Start()
{
    // Asked before the lock, which a waiter holds for as long as the thread runs.
    if (running)
        return false;
    PinModule();

    const std::scoped_lock guard(lock);
    if (running.exchange(true))
        return false;
    // An ended thread stays joinable until joined, and assigning to a joinable std::thread
    // terminates the process.
    if (thread.joinable())
        thread.join();
    exitCode = kNoExitCode;
    try
    {
        thread = std::thread(&CThreadBase::ThreadProc, this, pendingName);
        return true;
    }
    catch (const std::exception&)
    {
        running = false;
        return false;
    }
}

bool CThreadBase::Wait()
{
    if (IsThisThread())
        return false;
    const std::scoped_lock guard(lock);
    if (thread.joinable())
        thread.join();
    return true;
}

bool CThreadBase::SetName(const char16_t* name)
{
    const std::u16string text(TextOrEmpty(name));
    // The thread must name itself without the lock: a waiter holds that while joining, so each
    // would wait for the other forever.
    if (IsThisThread())
        return Platform::SetThreadName(Platform::ThisThread(), text);

    const std::scoped_lock guard(lock);
    if (running)
        return Platform::SetThreadName(thread.native_handle(), text);
    pendingName = name;
    return true;
}

CHeapStringW CThreadBase::GetName()
{
    if (IsThisThread())
        return CHeapStringW(Platform::GetThreadName(Platform::ThisThread()));
    const std::scoped_lock guard(lock);
    return CHeapStringW(Platform::GetThreadName(running ? thread.native_handle() : Platform::ThisThread()));
}

void CThreadBase::ThreadProc(const CHeapStringW& name) noexcept
{
    threadId = Platform::ThisThreadId();
    try
    {
        // Two blocks, so that the outer one also catches what OnAbort() throws.
        try
        {
            if (!name.IsEmpty())
                SetName(name.Get());
            exitCode = Run();
        }
        catch (const exception_thread_aborted&)
        {
            OnAbort();
        }
    }
    catch (...)
    {
        ReportException();
    }
    // The system may reuse the id, and IsThisThread() would then take a later thread for this one.
    threadId = 0;
    running = false;
}

void CThreadBase::ReportException()
try
{
    const std::u16string name(GetName().Text());
    Platform::WriteToDebugger(name.empty() ? u"Exception in ZRV::CThreadBase...\r\n"
                                           : u"Exception in ZRV::CThreadBase... (name=" + name + u")\r\n");
}
catch (const std::bad_alloc&)
{
    // There is no memory left to say it with.
}

} // namespace ZRV::Threading
