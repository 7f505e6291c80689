// Rule files, loaded and then evaluated on a status block made of the same bytes.
#include "status/hardware_status.h"
#include "support.h"

using namespace Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto root = Platform::ParseXmlBytes({data, size});
    if (!root)
        return 0;
    CHardwareStatus status;
    status.AddRules(*root);
    status.StoreStatusBlock({data, size});

    SurveillanceResults results;
    status.EvaluateSurveillance(results);
    return 0;
}
