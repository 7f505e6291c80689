#include "platform/thread.h"

#include "platform/process.h"
#include "platform/windows/wide.h"

#include <atomic>

#include <pthread.h>
#include <windows.h>

namespace ZRV::Platform
{
namespace
{

std::atomic<HRESULT (*)(HANDLE, const wchar_t*)> setThreadDescription;
std::atomic<HRESULT (*)(HANDLE, wchar_t**)> getThreadDescription;

/// Thread descriptions came with Windows 10, so they are looked up when needed.
template <class Function>
Function* LookUp(std::atomic<Function*>& kept, const char* name)
{
    Function* function = kept;
    if (function != nullptr)
        return function;
    const HMODULE module = GetModuleHandleW(L"KernelBase.dll");
    if (module != nullptr && BindSymbol(module, name, function))
        kept = function;
    return function;
}

} // namespace

uint32_t ThisThreadId()
{
    return GetCurrentThreadId();
}

ThreadHandle ThisThread()
{
    return pthread_self();
}

bool SetThreadName(ThreadHandle thread, const std::u16string& name)
{
    auto* const set = LookUp(setThreadDescription, "SetThreadDescription");
    return set != nullptr && SUCCEEDED(set(pthread_gethandle(thread), AsWide(name)));
}

std::u16string GetThreadName(ThreadHandle thread)
{
    auto* const get = LookUp(getThreadDescription, "GetThreadDescription");
    wchar_t* text = nullptr;
    if (get == nullptr || FAILED(get(pthread_gethandle(thread), &text)))
        return {};
    std::u16string name = FromWide(text);
    LocalFree(text);
    return name;
}

void SetThisThreadPriority(int32_t priority)
{
    SetThreadPriority(GetCurrentThread(), priority);
}

void BindThisThreadToProcessor(uint32_t processor)
{
    SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << processor);
}

} // namespace ZRV::Platform
