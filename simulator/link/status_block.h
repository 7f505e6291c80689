// The bytes that a camera repeats in every footer: its status, its peripherals, and whatever else a test has set.
#pragma once

#include "link/footer.h"

#include <quorvan/peripherals.h>

#include <array>
#include <span>
#include <string_view>

namespace Simulator
{

/// Not thread-safe.
class StatusBlock
{
public:
    /// The readings of a camera in good health. Its peripherals read 0.
    void FillAsHealthy();

    void SetBytes(size_t offset, std::span<const uint8_t> values);
    bool Set(std::string_view name, double value);
    void Set(const CompassRecord& compass);
    void Set(const ClinometerRecord& clinometer);
    void Set(const GpsTimeRecord& gpsTime);

    void WriteInto(Frame& frame) const;

private:
    void Put(size_t offset, size_t size, uint64_t value);

    std::array<std::optional<uint8_t>, kLongFooterSize> bytes;
};

} // namespace Simulator
