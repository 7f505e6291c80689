// The shape of a frame, and its footer.
#pragma once

#include "link/exposure.h"
#include "simulator/frame.h"

namespace Simulator
{

inline constexpr size_t kLongFooterSize = 448;

struct FrameShape
{
    explicit FrameShape(const CameraSettings& settings);

    int32_t width = 0;
    int32_t height = 0;
    size_t footerOffset = 0;
    size_t size = 0;
};

/// Writes the fields that describe the frame into a footer that is all zeros.
void WriteFooter(const CameraSettings& settings, const Exposure& exposure, Frame& frame);

void ApplyFault(FrameFault fault, FrameLayout layout, Frame& frame);

} // namespace Simulator
