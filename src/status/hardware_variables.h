// The named values in the status block that a Korvex S or X sends with its frames.
#pragma once

#include "camera/footer.h"

#include <array>
#include <map>

namespace ZRV::SDK
{

using StatusBlock = std::array<uint8_t, kSingleFooterSize>;

/// The camera's own number, without scale or unit. -1 while there is none.
struct HardwareVariable
{
    enum class Type : uint8_t
    {
        Integer = 0,
        Float = 1
    };

    std::string name;
    int64_t intValue = -1;
    Type type = Type::Integer;
    float floatValue = -1;
};

using HardwareVariables = std::map<std::string, HardwareVariable, std::less<>>;

HardwareVariables DecodeStatusBlock(const StatusBlock& block);

/// Whether the status block has a variable of that name. Names are case-sensitive.
bool IsDecodedVariable(std::string_view name);

} // namespace ZRV::SDK
