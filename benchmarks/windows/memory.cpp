#include "memory.h"

#include <windows.h>

#include <psapi.h>

std::optional<Memory> ReadMemory()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return std::nullopt;
    return Memory{.resident = counters.WorkingSetSize, .peak = counters.PeakWorkingSetSize};
}
