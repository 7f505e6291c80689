// Time stamps and waits.
#pragma once

#include "platform/sync.h"

#include <string>
#include <thread>

namespace ZRV
{

using Platform::Duration;
using namespace std::chrono_literals;

struct TimeStamp
{
    static TimeStamp Now();

    uint64_t seconds = 0; ///< Since 1970 in UTC.
    uint16_t milliseconds = 0;
};

/// In local time, with a format of strftime. Empty when the time cannot be converted.
std::string FormatLocalTime(const char* format, TimeStamp time = TimeStamp::Now());

inline void SleepFor(Duration duration)
{
    std::this_thread::sleep_for(duration);
}

/// The point at which a wait gives up.
class Deadline
{
public:
    explicit Deadline(Duration limit) : end(std::chrono::steady_clock::now() + limit) {}

    bool HasPassed() const { return std::chrono::steady_clock::now() >= end; }

private:
    std::chrono::steady_clock::time_point end;
};

} // namespace ZRV
