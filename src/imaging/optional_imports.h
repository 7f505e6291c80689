// The call forms of the two optional libraries, SFA.dll and QsStab.dll. Each has one state for the whole process
// (SFA_, ST_) and, from kVersionWithInstances on, instances whose functions take a handle first (SFAX_, STX_).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ZRV::SDK
{

inline constexpr int32_t kVersionWithInstances = 0x10000;
inline constexpr int32_t kSfaVersionWithAttenuation = 0x10001;
inline constexpr int32_t kLibraryStateOn = 1;

/// The library-wide and the instance form of one function.
template <class... Arguments>
struct OptionalFunction
{
    int32_t (*libraryWide)(Arguments...) = nullptr;
    int32_t (*ofInstance)(void* instance, Arguments...) = nullptr;
};

/// What the two libraries have in common.
struct OptionalEntryPoints
{
    int32_t (*getVersion)() = nullptr;
    void* (*newInstance)() = nullptr;
    void (*freeInstance)(void* instance) = nullptr;
    OptionalFunction<> getState;
    OptionalFunction<int32_t> setState;
    OptionalFunction<void*> getSettings; ///< Answers 0 when it filled the record.
    OptionalFunction<void*> setSettings;
};

/// attenuateSector: pixels, pixel count, sector index.
using AttenuateFunction = OptionalFunction<uint16_t*, int64_t, int32_t>;
/// stabilizeEx: source, destination, pixel count, results, result count.
using StabiliseFunction = OptionalFunction<uint16_t*, uint16_t*, int64_t, int32_t*, int64_t>;

/// The start of the settings of SFA.dll. Only the library knows how long the record is.
struct SfaSettingsHead
{
    int32_t unknown[3];
    int32_t sectorCount;
    int32_t width;
    int32_t height;
};

/// The start of the settings of QsStab.dll. Only the library knows how long the record is.
struct StabSettingsHead
{
    int32_t version;
    int32_t resultCount;
    int32_t unknown[20];
    int32_t multiSector;
    uint8_t report; ///< Stabilise whatever the state, and raise the results as an event.
};

static_assert(offsetof(SfaSettingsHead, sectorCount) == 12 && offsetof(SfaSettingsHead, height) == 20);
static_assert(offsetof(StabSettingsHead, multiSector) == 88 && offsetof(StabSettingsHead, report) == 92);

} // namespace ZRV::SDK
