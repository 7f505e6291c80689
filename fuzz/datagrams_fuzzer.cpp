// Multicast datagrams, to a master or a slave. No socket is opened.
#include "support.h"

using namespace Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An instance is slow to make, so one serves for all inputs.
    static CDevice device("Fuzzer");
    FuzzedDataProvider input(data, size);
    CMulticast multicast(device, device.processing, [](bool) { return MasterTiltState{}; });
    multicast.Configure({MulticastRequest::kOn, input.ConsumeBool(), "239.0.0.1"});
    for (int32_t channel = 0; channel < kMaxChannels; ++channel)
    {
        device.processing.channels[channel].chain.rowTables.RemoveNucTable();
        device.channelImage.Change(channel, [&](ChannelImage& image) {
            image.SetSize(kSectorWidth, input.ConsumeIntegralInRange(0, 3));
            image.bitsPerPixel = 6;
        });
    }

    while (input.remaining_bytes() != 0)
    {
        // No mutation would get past the check value, so all but type 0 are given a sound envelope.
        const uint32_t type = input.ConsumeIntegralInRange(0, 9);
        const auto bytes = input.ConsumeBytes<uint8_t>(input.ConsumeIntegral<uint8_t>());
        multicast.Receive(type != 0 ? MulticastMessage{MessageType{type}, bytes}.ToDatagram() : bytes);
    }
    return 0;
}
