// CSV files. The text follows a sound correction file and is config.csv as well; it goes through a set-up, the size
// rules and the preparation to a panorama. The last two bytes choose the camera and what else is done to it.
#include "support.h"

using namespace Fuzzing;

static void FeedTurnIfSmall(Instance& instance)
{
    for (int32_t channel = 0; channel < kMaxChannels; ++channel)
        if (const ChannelImage image = instance.device.channelImage.Get(channel);
            !IsSmall(image.imageWidth, image.imageHeight))
            return;
    for (const Simulator::Frame& frame : instance.turn)
        instance.Feed(frame);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const Model model = ChooseModel(input);
    const auto options = input.ConsumeIntegral<uint8_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    Instance& instance = Instance::Of(model);
    WriteSdkFile("config.csv", text);
    CDevice& device = instance.device;
    device.SetSectorProcessingOnly((options & 1) != 0, 0);
    instance.SetUp(text);
    if ((options & 2) != 0)
        device.LoadProfile(model == Model::KorvexS ? "*KORVEX-S" : "*WARDLINE_2-IR");
    FeedTurnIfSmall(instance);

    device.GetTilt();
    device.GetTiltRange();
    MulticastSettings::Resolve({MulticastRequest::kOn, true, "239.0.0.1"});
    if ((options & 4) != 0)
        device.icpStore.UpdateFile(device.icpSlot[0].Get(), 0, (options & 8) != 0);
    return 0;
}
