/*
 * Provides the attenuation entry points on top of OptionalLibrary, which does the logging, locking
 * and handling of instances. Both attenuating functions meet in Attenuate and differ in whether
 * they pass a handle.
 */
#include "common/pixels.h"
#include "optional/optional_library.h"

using namespace Simulator;

namespace
{

// The unit that OptionalLibrary is built on, one for the library and one for each instance.
struct Attenuator
{
    static constexpr int32_t kVersion = ZRV::SDK::kSfaVersionWithAttenuation;
    static constexpr const char* kVersionVariable = "QUORVAN_SIM_SFA_VERSION";

    // Of the settings, these three values go into the log.
    static auto Logged(const SfaRecord& record)
    {
        return std::tuple(record.head.sectorCount, record.head.width, record.head.height);
    }

    int32_t state = 0;
    SfaRecord settings{};
};

OptionalLibrary<Attenuator>& Library()
{
    return Immortal<OptionalLibrary<Attenuator>>();
}

int32_t Attenuate(std::string_view function, std::optional<void*> handle, uint16_t* pixels, int64_t count,
                  int32_t sectorIndex)
{
    Library().RequireVersion(function, ZRV::SDK::kSfaVersionWithAttenuation);
    // The unit is ignored: neither its state nor its settings affect the pixels, which are changed
    // in place.
    const auto attenuate = [&](const Attenuator&) {
        AddStep(pixels, pixels, count, kAttenuationStep);
        return 0;
    };
    return Library().Run(function, handle, attenuate, pixels, count, sectorIndex);
}

} // namespace

extern "C" OptionalStandIn* SIM_Sfa()
{
    return &Library();
}

extern "C" int32_t SFA_attenuateSector(uint16_t* pixels, int64_t count, int32_t sectorIndex)
{
    return Attenuate(__func__, {}, pixels, count, sectorIndex);
}

extern "C" int32_t SFAX_attenuateSector(void* handle, uint16_t* pixels, int64_t count, int32_t sectorIndex)
{
    return Attenuate(__func__, handle, pixels, count, sectorIndex);
}

SIMULATOR_OPTIONAL_ENTRY_POINTS(Library(), SFA_, SFAX_)
