// Loops that a team of threads shares, and a crew of threads for work that comes many times a second. In a build
// without OpenMP the caller runs the loops alone; the crew is there in every build.
#pragma once

#include "platform/sync.h"

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace ZRV
{

/// Holds for every later loop of the process. Below 1 it changes nothing. At first there is a thread per processor.
void SetParallelTeamSize(int32_t threads);

/// What the setting asks for: in a build with OpenMP, the number of threads of the next loop.
int32_t ParallelTeamSize();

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

/// Threads that wait from one run to the next, for work that comes too often to start a thread for each run. Any
/// thread may start a run; a second waits for the first to end.
class CWorkerCrew
{
public:
    static constexpr uint32_t kMaxWorkers = 64;

    CWorkerCrew() = default;
    CWorkerCrew(const CWorkerCrew&) = delete;
    CWorkerCrew& operator=(const CWorkerCrew&) = delete;

    /// Waits for the run under way, then for the workers to end.
    ~CWorkerCrew();

    /// Calls body(slice) for every slice below `workers`, each on a worker of its own, while the caller runs
    /// alongside(); returns when all have finished. The first run, and one with another count or binding, starts the
    /// workers anew. A slice past kMaxWorkers, or whose worker cannot be started, runs on the caller. Neither body
    /// may throw.
    /// @param bound Worker i keeps to processor i, as far as the system lets it.
    template <class Body, class Alongside>
    void Run(uint32_t workers, bool bound, const Body& body, const Alongside& alongside)
    {
        const auto run = [](const void* erased, uint32_t slice) { (*static_cast<const Body*>(erased))(slice); };
        const auto runAlongside = [](const void* erased) { (*static_cast<const Alongside*>(erased))(); };
        RunErased({workers, bound, run, &body, runAlongside, &alongside});
    }

private:
    struct Work
    {
        uint32_t workers;
        bool bound;
        void (*run)(const void* body, uint32_t slice);
        const void* body;
        void (*alongside)(const void* alongside);
        const void* alongsideBody;
    };

    void RunErased(const Work& work);
    void Man(uint32_t workers, bool bound);
    void Dismiss();
    void Serve(uint32_t slice, bool binding, uint64_t round);

    Platform::Lock runLock; ///< Held for a whole run, and so guards `threads`, `bound` and `wanted`.
    std::vector<std::thread> threads;
    bool bound = false;
    uint32_t wanted = 0;

    Platform::Lock lock; ///< Guards the rest.
    Platform::Condition workWaiting;
    Platform::Condition workDone;
    uint64_t round = 0;
    uint32_t unfinished = 0;
    bool dismissed = false;
    const Work* work = nullptr;
};

} // namespace ZRV
