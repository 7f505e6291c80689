#include "foundation/parallel.h"

#include "foundation/process_wide.h"
#include "platform/thread.h"

#include <algorithm>
#include <atomic>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace ZRV
{
namespace
{

/// The run-time ends the process when it cannot start a thread, so a correction file must not ask for any number.
constexpr int32_t kMaxTeamSize = 64;

/// The run-time's own setting holds for one thread only.
std::atomic<int32_t> teamSize = 0;

} // namespace

void SetParallelTeamSize(int32_t threads)
{
    if (threads > 0)
        teamSize = std::min(threads, kMaxTeamSize);
}

int32_t ParallelTeamSize()
{
    if (teamSize > 0)
        return teamSize;
#ifdef _OPENMP
    return omp_get_max_threads();
#else
    return static_cast<int32_t>(std::max(std::thread::hardware_concurrency(), 1U));
#endif
}

void RunInParallel(size_t count, void (*run)(const void* body, size_t first, size_t last), const void* body)
{
#ifdef _OPENMP
    PinModule();
    const int32_t threads = teamSize > 0 ? teamSize.load() : omp_get_max_threads();
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int32_t slice = 0; slice < threads; ++slice)
        run(body, count * slice / threads, count * (slice + 1) / threads);
#else
    run(body, 0, count);
#endif
}

CWorkerCrew::~CWorkerCrew()
{
    const std::scoped_lock running(runLock);
    Dismiss();
}

void CWorkerCrew::RunErased(const Work& given)
{
    const std::scoped_lock running(runLock);
    if (std::min(given.workers, kMaxWorkers) != wanted || given.bound != bound)
        Man(given.workers, given.bound);

    const auto started = static_cast<uint32_t>(threads.size());
    if (started > 0)
    {
        {
            const std::scoped_lock guard(lock);
            work = &given;
            unfinished = started;
            ++round;
        }
        workWaiting.WakeAll();
    }
    for (uint32_t slice = started; slice < given.workers; ++slice)
        given.run(given.body, slice);
    given.alongside(given.alongsideBody);

    std::unique_lock guard(lock);
    while (unfinished > 0)
        workDone.Wait(guard);
    work = nullptr;
}

void CWorkerCrew::Man(uint32_t workers, bool binding)
{
    Dismiss();
    wanted = std::min(workers, kMaxWorkers);
    bound = binding;
    PinModule();
    threads.reserve(wanted);
    try
    {
        while (threads.size() < wanted)
            threads.emplace_back(&CWorkerCrew::Serve, this, static_cast<uint32_t>(threads.size()), binding, round);
    }
    catch (const std::exception&)
    {
        // The caller does the work of those that are missing.
    }
}

void CWorkerCrew::Dismiss()
{
    {
        const std::scoped_lock guard(lock);
        dismissed = true;
    }
    workWaiting.WakeAll();
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    const std::scoped_lock guard(lock);
    dismissed = false;
}

void CWorkerCrew::Serve(uint32_t slice, bool binding, uint64_t lastRound)
{
    if (binding)
        Platform::BindThisThreadToProcessor(slice);
    std::unique_lock guard(lock);
    for (;;)
    {
        while (round == lastRound && !dismissed)
            workWaiting.Wait(guard);
        if (dismissed)
            return;
        lastRound = round;
        const Work& given = *work;
        guard.unlock();
        given.run(given.body, slice);
        guard.lock();
        if (--unfinished == 0)
            workDone.WakeAll();
    }
}

} // namespace ZRV
