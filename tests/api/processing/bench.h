// A rig whose images are awaited, so that the libraries' call logs are at rest between two turns.
#pragma once

#include "api/support/rig.h"

namespace Testing
{

using namespace testing;
using Simulator::Gpu;
using Simulator::ImageProcessing;
using Image = std::vector<uint16_t>;

class Bench : public Rig
{
public:
    explicit Bench(const CameraSettings& settings, const std::string& moreLines = "")
        : Rig(settings, Start::Capturing, moreLines)
    {
    }

    explicit Bench(Model model, const std::string& moreLines = "") : Bench(SmallCamera(model), moreLines) {}

    /// Sends the rest of a turn, and waits until every channel has converted it. @return Channel 0's image.
    Image Turn()
    {
        // A processing thread gives one buffer back before it starts on the other, so the next turn always has one.
        EXPECT_TRUE(camera.SendTurns());
        converted.Await(turns);
        if (settings.channels.size() == 2)
            convertedSecond.Await(turns);
        return images.Await(turns++).Pixels();
    }

    const Recorder images{device, EVT_IMAGE16};
    const Recorder converted{device, EVT_IMAGE8};

private:
    const Recorder convertedSecond{device, EVT_IMAGE8, {}, 1};
    size_t turns = 0;
};

/// What the stand-ins were asked since the last time, in order.
inline Lines TakeCalls(std::initializer_list<Simulator::StandIn*> standIns = {&ImageProcessing(), &Gpu()})
{
    const Lines calls = ToStrings(MergedCalls(standIns));
    for (Simulator::StandIn* const standIn : standIns)
        standIn->ClearCalls();
    return calls;
}

/// The same calls, of which only those are kept that contain a text.
inline Lines Containing(std::string_view text, Lines calls)
{
    std::erase_if(calls, [&](const std::string& call) { return call.find(text) == std::string::npos; });
    return calls;
}

/// By how much every pixel has grown; nothing when they have not grown alike.
inline std::optional<int> Growth(const Image& before, const Image& after)
{
    const int growth = after.at(0) - before.at(0);
    const bool alike = std::ranges::equal(before, after, [&](int old, int now) { return now - old == growth; });
    return alike ? std::optional(growth) : std::nullopt;
}

} // namespace Testing
