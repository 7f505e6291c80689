// Timing one side of a ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

/// Seconds.
template <class Function>
double Time(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
