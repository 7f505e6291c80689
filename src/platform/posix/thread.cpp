/*
 * Maps thread identity, names, priority and processor binding to pthread and Linux calls; a
 * refused priority or binding is dropped silently.
 */
#include "platform/thread.h"

#include "platform/code_page.h"

#include <algorithm>
#include <array>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ZRV::Platform
{
namespace
{

constexpr size_t kMaxNameLength = 15;

} // namespace

uint32_t ThisThreadId()
{
    // Every lock asks, and the system call is slow.
    thread_local const auto id = static_cast<uint32_t>(gettid());
    return id;
}

ThreadHandle ThisThread()
{
    return pthread_self();
}

bool SetThreadName(ThreadHandle thread, const std::u16string& name)
{
    // The system refuses a name of more than 15 bytes instead of cutting it, so the cut comes
    // after narrowing, where length counts bytes.
    return pthread_setname_np(thread, Narrow(name).substr(0, kMaxNameLength).c_str()) == 0;
}

std::u16string GetThreadName(ThreadHandle thread)
{
    // Zeroed, so a failed read yields an empty name.
    std::array<char, kMaxNameLength + 1> name{};
    pthread_getname_np(thread, name.data(), name.size());
    return Widen(name.data());
}

void SetThisThreadPriority(int32_t priority)
{
    // Niceness runs the other way.
    constexpr int32_t kMostNiceness = 19;
    // Linux keeps niceness per thread, so the id reaches this thread alone: priority -1 becomes
    // niceness 1, and 50 becomes -19.
    setpriority(PRIO_PROCESS, ThisThreadId(), -std::clamp(priority, -kMostNiceness, kMostNiceness));
}

void BindThisThreadToProcessor(uint32_t processor)
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    CPU_SET(processor, &processors);
    pthread_setaffinity_np(pthread_self(), sizeof processors, &processors);
}

} // namespace ZRV::Platform
