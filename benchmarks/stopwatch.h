// Timing one side of a ratio.
#pragma once

#include <chrono>

/// Seconds. What the function wrote to memory is written by the time the clock stops.
template <class Function>
double Time(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    asm volatile("" : : : "memory");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
