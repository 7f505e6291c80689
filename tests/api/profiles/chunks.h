// Writing profile files.
#pragma once

#include "api/support/rig.h"

namespace Testing
{

enum ChunkId : uint32_t
{
    kImageFormat = 1,
    kPixelMapShift = 2,
    kNucTable = 4,
    kGain = 5,
    kIntegrationTime = 6,
    kSerialSettings = 7,
    kRowCopyList = 8,
    kScript = 10,
    kTemperatureLaw = 11
};

/// The values' bytes, one after the other.
template <class... Values>
std::string Packed(Values... values)
{
    return (std::string(reinterpret_cast<const char*>(&values), sizeof values) + ...);
}

inline std::string Chunk(uint32_t id, const std::string& payload)
{
    return Packed(id, static_cast<uint32_t>(payload.size())) + payload;
}

/// @return The path to hand to the library.
inline std::string WriteProfile(const std::string& chunks)
{
    return WriteFile(TestFolder() / "camera.profile", chunks);
}

inline std::string ReadScriptLog()
{
    return ReadFile(Profile::Current().Temp() / "rs.log");
}

} // namespace Testing
