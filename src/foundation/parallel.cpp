#include "foundation/parallel.h"

#include "foundation/process_wide.h"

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

} // namespace ZRV
