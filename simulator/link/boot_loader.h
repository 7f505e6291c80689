// The boot loader of the Korvex M and its flash memory.
#pragma once

#include "common/schedule.h"
#include "simulator/camera_link.h"

#include <set>

namespace Simulator
{

/// Not thread-safe.
class BootLoader
{
public:
    /// @param running Cleared when the loader hands over to the firmware. @return Nothing when the step fails.
    std::optional<std::string> Answer(std::string_view command, bool& running);

    std::vector<uint8_t>& Flash();
    void Fail(BootStep step, int64_t times, int64_t skip);
    void BreakCell(size_t cell) { brokenCells.insert(cell); }
    void ClearFaults();

private:
    bool Program(std::string_view bytes);
    uint16_t Checksum();

    std::vector<uint8_t> flash; ///< Made on first use.
    size_t address = 0;
    Schedule<BootStep> failures;
    std::set<size_t> brokenCells;
};

} // namespace Simulator
