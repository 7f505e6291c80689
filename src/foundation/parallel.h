// Loops that a team of threads shares. In a build without OpenMP the caller runs them alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ZRV
{

/// Holds for every later loop of the process. Below 1 it changes nothing. At first there is a thread per processor.
void SetParallelTeamSize(int32_t threads);

void RunInParallel(size_t count, void (*run)(const void* body, size_t first, size_t last), const void* body);

/// Cuts [0, count) into one slice per thread and calls body(first, last) for each. The body must not throw.
template <class Body>
void ParallelFor(size_t count, const Body& body)
{
    const auto run = [](const void* erased, size_t first, size_t last) {
        (*static_cast<const Body*>(erased))(first, last);
    };
    RunInParallel(count, run, &body);
}

/// The same for a light pass over pixels, which a small image finishes sooner than a team wakes up.
template <class Body>
void ParallelForPixels(size_t count, const Body& body)
{
    constexpr size_t kWorthATeam = size_t{1} << 20;
    if (count < kWorthATeam)
        body(0, count);
    else
        ParallelFor(count, body);
}

} // namespace ZRV
