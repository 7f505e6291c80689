// Frames and their footers, through the assembly to a panorama. The input spoils the frames of a sound camera.
#include "support.h"

using namespace Fuzzing;

namespace
{

constexpr int32_t kMaxFrames = 48;
constexpr size_t kMaxFrameSize = 2048;

void ChooseSettings(CDevice& device, FuzzedDataProvider& input)
{
    device.processing.channels[0].sectorProcessingOnly = input.ConsumeIntegralInRange(0, 7) == 1;
    device.orientationRequested = input.ConsumeBool();
    device.processing.ApplyOrientation();
    for (CICPSlot& slot : device.icpSlot)
        slot.Update([&](ICP& icp) {
            icp.enabled = input.ConsumeIntegralInRange(-1, 1);
            icp.method = input.PickValueInArray({2, 7, 9});
            icp.display_count = input.ConsumeIntegralInRange(0, kSectorCount);
            icp.maximum_count = 16; // Bounds the panoramas that a footer can ask for.
        });
}

/// Any word of the footer, but more often one that steers the assembly: the sizes, indices, counts, side and mode.
size_t ChooseField(FuzzedDataProvider& input)
{
    return input.ConsumeBool() ? sizeof(uint16_t) * input.ConsumeIntegral<uint8_t>()
                               : input.PickValueInArray({0x04, 0x08, 0x0A, 0x10, 0x12, 0x14, 0x18, 0x20, 0x22, 0x9C});
}

/// Any value, but more often a plausible size or one of the highest, which stand for the camera's modes.
uint16_t ChooseValue(FuzzedDataProvider& input)
{
    return input.ConsumeIntegralInRange(0, 3) == 0 ? input.ConsumeIntegral<uint16_t>()
                                                   : static_cast<uint16_t>(input.ConsumeIntegralInRange(-6, 17));
}

/// Changes to a footer stay for the later turns, as a camera that is in another mode repeats itself.
void Spoil(Simulator::Frame& frame, FuzzedDataProvider& input)
{
    for (int32_t changes = input.ConsumeIntegralInRange(0, 3); changes > 0; --changes)
    {
        const size_t offset = frame.footerOffset + ChooseField(input);
        const uint16_t value = ChooseValue(input);
        if (offset + sizeof value <= frame.bytes.size())
            WriteAt(frame.bytes, offset, value);
    }
    switch (input.ConsumeIntegralInRange(0, 15))
    {
    case 1:
        return frame.bytes.resize(input.ConsumeIntegralInRange<size_t>(0, kMaxFrameSize));
    case 2:
        frame.width = input.ConsumeIntegral<int32_t>();
        frame.height = input.ConsumeIntegral<int32_t>();
        return;
    case 3:
        frame.height = 0; // The link does not tell the size.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string config =
        WriteSdkFile("config.csv", "Mtol;LearningPeriod;2;\nMtol;Standard deviation;2;\n");
    FuzzedDataProvider input(data, size);
    Instance& instance = Instance::Of(ChooseModel(input));
    ChooseSettings(instance.device, input);

    std::vector<Simulator::Frame> turn = instance.turn;
    for (int32_t sent = 0; sent < kMaxFrames && (sent < kSectorCount || input.remaining_bytes() != 0); ++sent)
    {
        Simulator::Frame& frame = turn[sent % turn.size()];
        Spoil(frame, input);
        instance.Feed(frame);
    }
    return 0;
}
