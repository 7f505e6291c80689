// Waiting for what another thread or process does.
#pragma once

#include <chrono>
#include <thread>

namespace Testing
{

using namespace std::chrono_literals;

/// Long enough for a loaded machine. Only a failing test waits that long.
inline constexpr std::chrono::milliseconds kPatience = 30s;

/// Polls a condition. @return False when the time ran out.
template <class Condition>
[[nodiscard]] bool WaitUntil(Condition&& condition, std::chrono::milliseconds limit = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace Testing
