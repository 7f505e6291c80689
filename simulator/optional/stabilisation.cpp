/*
 * Simulates an image stabiliser as an optional library. The ST_ and STX_ entry points both reach
 * Stabilise, which gives the shared library object a callable together with the arguments, and the
 * callable works on the Stabilisation unit it is passed. That unit carries the settings and the
 * image count from call to call.
 */
#include "common/pixels.h"
#include "optional/optional_library.h"

#include <numeric>

using namespace Simulator;

namespace
{

struct Stabilisation
{
    static constexpr int32_t kVersion = ZRV::SDK::kVersionWithInstances;
    static constexpr const char* kVersionVariable = "QUORVAN_SIM_QSSTAB_VERSION";

    static auto Logged(const StabRecord& record)
    {
        return std::tuple(record.head.resultCount, record.head.multiSector, record.head.report);
    }

    int32_t state = 0;
    StabRecord settings{{.version = 2, .resultCount = 2, .unknown = {}, .multiSector = 0, .report = 0}, 0};
    int32_t imagesSeen = 0;
};

OptionalLibrary<Stabilisation>& Library()
{
    return Immortal<OptionalLibrary<Stabilisation>>();
}

// An empty handle marks the ST_ form, which is distinct from an STX_ call that passes a null
// pointer.
int32_t Stabilise(std::string_view function, std::optional<void*> handle, uint16_t* source, uint16_t* destination,
                  int64_t count, int32_t* results, int64_t resultCount)
{
    const auto stabilise = [&](Stabilisation& unit) {
        AddStep(source, destination, count, kStabilisationStep);
        // Results count up from firstResult: with firstResult 5 and resultCount 3 they are 5, 6,
        // 7. A negative resultCount becomes 0, since std::iota would otherwise start past its end.
        std::iota(results, results + std::max<int64_t>(resultCount, 0), unit.settings.firstResult);
        return ++unit.imagesSeen;
    };
    return Library().Run(function, handle, stabilise, source, destination, count, results, resultCount);
}

} // namespace

extern "C" OptionalStandIn* SIM_Stabiliser()
{
    return &Library();
}

extern "C" int32_t ST_stabilizeEx(uint16_t* source, uint16_t* destination, int64_t count, int32_t* results,
                                  int64_t resultCount)
{
    return Stabilise(__func__, {}, source, destination, count, results, resultCount);
}

extern "C" int32_t STX_stabilizeEx(void* handle, uint16_t* source, uint16_t* destination, int64_t count,
                                   int32_t* results, int64_t resultCount)
{
    return Stabilise(__func__, handle, source, destination, count, results, resultCount);
}

SIMULATOR_OPTIONAL_ENTRY_POINTS(Library(), ST_, STX_)
