// Frames and their footers, through the assembly to a panorama. The input spoils the frames of a sound camera.
#include "support.h"

using namespace Fuzzing;

namespace
{

constexpr int32_t kMaxFrames = 32;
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

/// Changes to a footer stay for the later turns, as a camera that is in another mode repeats itself.
void Spoil(Simulator::Frame& frame, FuzzedDataProvider& input)
{
    for (int32_t changes = input.ConsumeIntegralInRange(0, 7); changes > 0; --changes)
    {
        const size_t offset = frame.footerOffset + sizeof(uint16_t) * input.ConsumeIntegral<uint8_t>();
        const auto value = input.ConsumeIntegral<uint16_t>();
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
