// Correction files without an instance, which is many times faster: the record, the size rules, the maps and the
// placement. The last two bytes choose the camera and whether it delivers sectors only.
#include "device/correction_file.h"
#include "support.h"

using namespace Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const CameraType type{input.ConsumeIntegralInRange(0, static_cast<int32_t>(CameraType::KorvexU))};
    const bool sectorsOnly = input.ConsumeBool();
    CConfigCSV file;
    file.Parse(input.ConsumeRemainingBytesAsString(), "fuzzed.csv");

    ICP icp = ModelDefaultTable[kKorvexSModel].icp;
    ReadCorrections(file, icp);
    ApplySizeRules(icp, type, {kSectorWidth, kSectorHeight + 1, 14}, sectorsOnly);
    ChannelImage image;
    SizeImageFor(image, icp, type);
    PlaceSectors(icp, image);
    return 0;
}
