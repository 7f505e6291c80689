#include "memory.h"

#include <fstream>
#include <string>

std::optional<Memory> ReadMemory()
{
    constexpr size_t kKibibyte = 1024;
    std::ifstream status("/proc/self/status");
    Memory memory;
    int found = 0;
    for (std::string word; status >> word;)
    {
        size_t* const field = word == "VmRSS:" ? &memory.resident : word == "VmHWM:" ? &memory.peak : nullptr;
        if (field != nullptr && status >> *field)
        {
            *field *= kKibibyte;
            ++found;
        }
    }
    return found == 2 ? std::optional(memory) : std::nullopt;
}
