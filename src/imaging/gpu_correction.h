// Assembling one channel's panoramas on the graphics processor, with libGPU.dll.
#pragma once

#include "camera/icp.h"
#include "foundation/clock.h"

#include <functional>

namespace ZRV::SDK
{

/// Any thread may use it: calls into the library exclude each other. Without a usable correction they do nothing.
class CGpuCorrection
{
public:
    explicit CGpuCorrection(int32_t channel, Duration setupLimit = 1min) : channel(channel), setupLimit(setupLimit) {}
    CGpuCorrection(const CGpuCorrection&) = delete;
    CGpuCorrection& operator=(const CGpuCorrection&) = delete;

    /// Makes a correction for the record's sizes, and waits for it for up to `setupLimit` or until `cancelled` says so.
    /// @return Whether it can be used. It is to be deleted either way.
    bool Create(const CHeapStringA& instanceName, const ICP& icp, const std::function<bool()>& cancelled);
    void Delete();

    /// Hands over the lens of the slot's record.
    void Setup(const CICPSlot& slot);

    /// From graphics memory when there is a buffer, and otherwise from the pixels.
    void Apply(int32_t sectorIndex, uint16_t* pixels, void* graphicsBuffer);
    void GetImage(uint16_t* panorama);
    void ClearImage(uint16_t value);

private:
    void DumpMaps(const ICP& icp) const;

    const int32_t channel;
    const Duration setupLimit;
    Platform::CriticalSection lock; ///< Guards what follows.
    void* handle = nullptr;
    bool usable = false;
    size_t mapPixels = 0; ///< Of one sector's share of the displayed panorama.
};

} // namespace ZRV::SDK
