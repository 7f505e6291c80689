// What the stand-ins have in common about pixels.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Simulator
{

/// What a graphics buffer's handle points to: made by ImageProcessing.dll, read by libGPU.dll, never freed.
struct GraphicsBuffer
{
    std::atomic<bool> live = false;
    std::vector<uint16_t> pixels;
};

/// The one thing that every filter does. Source and destination may be the same.
inline void AddStep(const uint16_t* source, uint16_t* destination, size_t count, uint16_t step)
{
    std::transform(source, source + count, destination,
                   [step](uint16_t pixel) { return static_cast<uint16_t>(pixel + step); });
}

} // namespace Simulator
