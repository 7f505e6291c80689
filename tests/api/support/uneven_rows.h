// A camera whose rows need correcting, and what it then delivers.
#pragma once

#include "api/support/rig.h"

#include <set>

namespace Testing
{

/// A scanning camera that looks at an even scene of 1000. Its rows add 0 to 100, and 50 on average.
inline CameraSettings UnevenCamera()
{
    CameraSettings settings = SmallCamera(Model::Scanning);
    settings.pattern = {.base = 1000, .perColumn = 0, .perRow = 0};
    settings.unevenness = 10;
    settings.turnTime = 50ms;
    return settings;
}

inline const std::set<uint16_t> kUnevenLevels{1000, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1100};
inline const std::set<uint16_t> kEvenLevels{1050};

/// Sends two images, because a few columns of each come with the one before. The camera must send none by itself.
/// @return The second, or nothing unless both reached a callback.
inline std::vector<uint16_t> DeliverImage(const Rig& rig)
{
    EXPECT_TRUE(rig.camera.WaitUntilHandled());
    const Recorder images(rig, EVT_IMAGE16);
    EXPECT_TRUE(rig.camera.SendFrames(2));
    return images.Count() == 2 ? images.Await(1).Pixels() : std::vector<uint16_t>();
}

/// The values in such an image.
inline std::set<uint16_t> DeliverLevels(const Rig& rig)
{
    const std::vector<uint16_t> pixels = DeliverImage(rig);
    return {pixels.begin(), pixels.end()};
}

/// Lets the camera run for as long as the correction takes.
inline int32_t CorrectWhileRunning(const Rig& rig, decltype(QCX_computeNUC)* correct = QCX_computeNUC)
{
    rig.camera.SetPace(Simulator::Pace::RealTime);
    const int32_t result = correct(rig, 0);
    rig.camera.SetPace(Simulator::Pace::Manual);
    return result;
}

} // namespace Testing
