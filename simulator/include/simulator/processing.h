// Steering of the stand-ins for ImageProcessing.dll, libGPU.dll, SFA.dll and QsStab.dll.
#pragma once

#include "imaging/optional_imports.h"
#include "simulator/stand_in.h"

#include <chrono>

namespace Simulator
{

/// Each filter adds its own step to every pixel, so that a pixel tells which of them it went through. The four of
/// ImageProcessing.dll touch the width x height pixels that they were initialised for, even of a larger image.
inline constexpr uint16_t kDenoiseStep = 1;
inline constexpr uint16_t kFlatSectorStep = 2;
inline constexpr uint16_t kDeadPixelsStep = 4;
inline constexpr uint16_t kSpatialNoiseStep = 8;
inline constexpr uint16_t kAttenuationStep = 16;
inline constexpr uint16_t kStabilisationStep = 32;

/// The conversion to 8 bits: a straight line from `lower` (0) to `upper` (255), for a pixel without the bits above
/// the image's depth. Automatic bounds are the image's least and greatest value (of a sample, above 131071 pixels).
class ConversionTable
{
public:
    ConversionTable(uint16_t lower, uint16_t upper)
        : lower(lower), range(static_cast<uint16_t>(std::max(upper - lower, 1))), boost(range <= kWhite ? 256 : 1),
          slope(static_cast<uint16_t>(((kWhite << 16) + range * boost - 1) / (range * boost)))
    {
    }

    // Every step stays within 16 bits, so that any x86-64 processor converts eight pixels at a time.
    uint8_t operator()(uint16_t pixel) const
    {
        const auto above = static_cast<uint16_t>(pixel > lower ? pixel - lower : 0);
        const auto excess = static_cast<uint16_t>(above > range ? above - range : 0);
        const auto scaled = static_cast<uint16_t>(static_cast<uint16_t>(above - excess) * boost);
        return static_cast<uint8_t>(static_cast<uint16_t>(uint32_t{scaled} * slope >> 16));
    }

private:
    static constexpr int32_t kWhite = 255;

    uint16_t lower;
    uint16_t range;
    uint16_t boost;
    uint16_t slope;
};

/// A stand-in whose client makes and frees instances.
class ProcessingStandIn : public StandIn
{
public:
    virtual size_t LiveInstances() = 0;

protected:
    ~ProcessingStandIn() = default;
};

class ImageProcessingStandIn : public ProcessingStandIn
{
public:
    /// Graphics buffers not yet released. Releasing one twice, or using it afterwards, is a misuse.
    virtual size_t LiveGraphicsBuffers() = 0;
    /// The time spent in IPRX_ProcessImage() so far.
    virtual std::chrono::nanoseconds ConversionTime() = 0;

protected:
    ~ImageProcessingStandIn() = default;
};

/// The version starts as the environment variable QUORVAN_SIM_SFA_VERSION or QUORVAN_SIM_QSSTAB_VERSION says, else
/// with every feature. Calling a function that the version lacks is a misuse. The state starts off.
class OptionalStandIn : public ProcessingStandIn
{
public:
    virtual void SetVersion(int32_t version) = 0;

protected:
    ~OptionalStandIn() = default;
};

/// The whole settings record of SFA.dll. The log lists its sector count, width and height.
struct SfaRecord
{
    ZRV::SDK::SfaSettingsHead head;
    int32_t kept[26];
};

/// The whole settings record of QsStab.dll. The log lists its result count, multi-sector flag and report flag.
/// A stabilisation answers how many images its instance has seen.
struct StabRecord
{
    ZRV::SDK::StabSettingsHead head; ///< Two results at first.
    int32_t firstResult;             ///< The results count up from this, 0 at first.
};

inline ImageProcessingStandIn& ImageProcessing()
{
    return LoadStandIn<ImageProcessingStandIn>(u"ImageProcessing.dll", "SIM_ImageProcessing");
}

inline ProcessingStandIn& Gpu()
{
    return LoadStandIn<ProcessingStandIn>(u"libGPU.dll", "SIM_Gpu");
}

/// These two must first be copied from bin/optional to the executable's folder.
inline OptionalStandIn& Sfa()
{
    return LoadStandIn<OptionalStandIn>(u"SFA.dll", "SIM_Sfa");
}

inline OptionalStandIn& Stabiliser()
{
    return LoadStandIn<OptionalStandIn>(u"QsStab.dll", "SIM_Stabiliser");
}

} // namespace Simulator
