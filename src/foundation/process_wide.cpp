/*
 * Keeps one process-wide flag: the first PinModule() call sets it and pins, later calls do
 * nothing.
 */
#include "foundation/process_wide.h"

#include "platform/process.h"

#include <atomic>

namespace ZRV
{
namespace
{

std::atomic<bool> pinned = false;

} // namespace

void PinModule()
{
    if (!pinned.exchange(true))
        Platform::PinThisModule();
}

bool IsModulePinned()
{
    return pinned;
}

} // namespace ZRV
