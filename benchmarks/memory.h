// What the system says of this process's memory.
#pragma once

#include <cstddef>
#include <optional>

struct Memory
{
    size_t resident = 0; ///< Bytes.
    size_t peak = 0;     ///< The most that was ever resident.
};

/// @return Nothing where the system does not say.
std::optional<Memory> ReadMemory();
