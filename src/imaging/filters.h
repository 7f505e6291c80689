// The four corrections of ImageProcessing.dll.
//
// Where an operation takes a sector and `inPlace`, false leaves the result in graphics memory only.
#pragma once

#include "imaging/filter.h"
#include "imaging/image_processing_imports.h"

#include <limits>

namespace ZRV::SDK
{

using Pixels = std::span<uint16_t>;

/// For a channel without a threshold of its own. Correction files set it.
extern std::atomic<double> DefaultDeadPixelsThreshold;

/// What a record holds before the library fills it.
inline constexpr DenoiseSettings kDefaultDenoiseSettings{sizeof(DenoiseSettings),    1,      8.0F,
                                                         {8, 11, 7, 5, 3, 1, 5, 12}, {0, 1}, {1, 1}};

/// A sector in graphics memory, which is released with this object.
class GraphicsBuffer
{
public:
    GraphicsBuffer() = default;
    GraphicsBuffer(const GraphicsBuffer&) = delete;
    GraphicsBuffer& operator=(const GraphicsBuffer&) = delete;
    ~GraphicsBuffer() { IPR_GPUMem_Unlock(handle); }

    void* handle = nullptr;
};

class CDenoise : public CFilter
{
public:
    CDenoise();

    using CFilter::Configure;
    using CFilter::Release;

    bool IsActivated() { return IsEnabled(); }
    void SetActivation(bool on);

    int32_t GetSettings(DenoiseSettings* settings);
    int32_t SetSettings(DenoiseSettings* settings);

    /// An assembled image, in place.
    void Process(Pixels image);
    void Process(int64_t sectorIndex, Pixels sector, bool inPlace, GraphicsBuffer& graphics);
    void Process(int64_t sectorIndex, Pixels sector, GraphicsBuffer& input, GraphicsBuffer& output);
};

class CFlatSector : public CFilter
{
public:
    CFlatSector();

    ResultCode Init(const FilterGeometry& newGeometry) { return Configure(newGeometry); }

    /// Reads flatsector.csv, which is the only thing that switches this correction. @return Whether it is on.
    bool LoadSettings();
    void Process(uint16_t sectorIndex, Pixels sector);

private:
    int32_t index = 0; ///< Of the sector that shows a flat scene.
};

class CFPNDeadPixels : public CFilter
{
public:
    CFPNDeadPixels();

    using CFilter::Release;
    using CFilter::SetEnabled;

    ResultCode Init(const FilterGeometry& newGeometry) { return Configure(newGeometry); }

    /// No number while none is set.
    double GetThreshold();
    void SetThreshold(double value);

    void Process(int64_t sectorIndex, Pixels sector, bool inPlace, GraphicsBuffer& output);

private:
    double threshold = std::numeric_limits<double>::quiet_NaN();
};

class CSpatialNoise : public CFilter
{
public:
    CSpatialNoise();

    using CFilter::SetEnabled;

    ResultCode Configure(int32_t width, int32_t height);

    /// Its result replaces `graphics`.
    void Process(Pixels sector, bool inPlace, double strength, GraphicsBuffer& graphics, GraphicsBuffer& denoised);
};

} // namespace ZRV::SDK
