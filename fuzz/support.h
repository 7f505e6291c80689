// What the fuzzers share: a folder of their own, small simulated cameras, and an instance set up for one.
#pragma once

#include "device/device.h"
#include "simulator/camera_link.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace Fuzzing
{

using namespace ZRV;
using namespace ZRV::SDK;
using Simulator::Model;

inline constexpr int32_t kSectorWidth = 16;
inline constexpr int32_t kSectorHeight = 8;
inline constexpr int32_t kSectorCount = 4;

/// Ends the run, as a finding, unless the condition holds.
void Require(bool condition);

/// Writes a file into the SDK folder. @return The path to hand to the library.
std::string WriteSdkFile(std::string_view name, std::string_view content);

Model ChooseModel(FuzzedDataProvider& input);

/// Whether an image is quick to make. One that cannot be made at all counts as such.
bool IsSmall(int64_t width, int64_t height);

/// Builds the maps of a record and places a sector in each place, unless the sizes are refused or large.
void PlaceSectors(const ICP& icp, const ChannelImage& image);

/// An instance with a small camera of its own. It takes its frames on the caller's thread.
class Instance
{
public:
    /// Instances are slow to make, so each model has one, which is put back as its first set-up left it.
    static Instance& Of(Model model);

    explicit Instance(Model model);

    /// Sets it up again, with correction files that describe the camera followed by `moreLines`.
    void SetUp(std::string_view moreLines);

    void Feed(Simulator::Frame frame);

    Simulator::Camera& camera;
    std::vector<Simulator::Frame> turn; ///< Sound frames.
    CDevice device{"Fuzzer"};

private:
    void Reset();

    CameraType firstType;
    int32_t firstChannelCount;
    std::array<std::pair<ICP, ChannelImage>, kMaxChannels> firstGeometry;
};

} // namespace Fuzzing
