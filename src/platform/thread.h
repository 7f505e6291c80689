// What std::thread does not offer.
#pragma once

#include <cstdint>
#include <string>
#include <thread>

namespace ZRV::Platform
{

using ThreadHandle = std::thread::native_handle_type;

/// Priorities are those of Windows: 0 is normal, more is higher.
inline constexpr int32_t kPriorityBelowNormal = -1;

/// Never 0.
uint32_t ThisThreadId();
ThreadHandle ThisThread();

/// POSIX keeps the first 15 bytes. @return False where the system has no thread names.
bool SetThreadName(ThreadHandle thread, const std::u16string& name);
std::u16string GetThreadName(ThreadHandle thread);

/// These two are wishes: when the system refuses, the thread runs as before.
void SetThisThreadPriority(int32_t priority);
void BindThisThreadToProcessor(uint32_t processor);

} // namespace ZRV::Platform
