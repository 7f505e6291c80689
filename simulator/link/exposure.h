// The state of a camera at the moment when it takes a frame.
#pragma once

#include <cstdint>

namespace Simulator
{

enum class CameraMode
{
    Turning = 0,
    Staring = 1,
    SectorScan = 2
};

struct Exposure
{
    int32_t sector = 0;
    int64_t turn = 0;
    bool endsTurn = false;
    CameraMode mode = CameraMode::Turning; ///< Or any other that a test has set.
    double bearing = 0;                    ///< Degrees, of the optical axis.
    double tilt = 0;
    int32_t bearingCounts = 0; ///< The same as the encoders report them.
    int32_t tiltCounts = 0;
    bool shutterClosed = false;
    bool correcting = false;
    bool rectified = false; ///< The camera undoes its lens itself.
};

} // namespace Simulator
