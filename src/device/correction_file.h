// What a model's correction file says, and the values that are written back to it.
#pragma once

#include "foundation/config.h"

#include <quorvan/geometry.h>

#include <optional>

namespace ZRV::SDK
{

/// The file's settings that are no part of the record.
struct CorrectionExtras
{
    std::optional<double> pixelRatio;
    std::optional<double> deadPixelsThreshold;
    std::optional<int32_t> threadPriority;
};

/// Lays the file's values over the record.
CorrectionExtras ReadCorrections(const CSection& file, ICP& icp);

/// Changes the tilt, and the first side's t and axis, where the file has them. Adds no key.
void WriteCorrections(const CSection& file, const ICP& icp);

} // namespace ZRV::SDK
