#include "status/hardware_status.h"

#include "foundation/process_wide.h"

#include <mutex>
#include <thread>

namespace ZRV::SDK
{

CHardwareStatus& CHardwareStatus::GetInstance()
{
    static ProcessWide<CHardwareStatus> store;
    return *store;
}

bool CHardwareStatus::StoreStatusBlock(Bytes footer)
{
    constexpr int32_t kTurnsPerHandOff = 15;
    const std::scoped_lock guard(lock);
    int32_t& turns = footer.empty() ? turnsWithoutBlock : turnsWithBlock;
    if (std::exchange(turns, (turns + 1) % kTurnsPerHandOff) != 0)
        return false;

    std::copy_n(footer.begin(), std::min(footer.size(), statusBlock.size()), statusBlock.begin());
    blockAwaitsDecoding = true;
    StartUpdateThread();
    return true;
}

bool CHardwareStatus::EvaluateSurveillance(SurveillanceResults& results)
{
    const std::scoped_lock guard(lock);
    results.Clear();
    // The worker may not have got to the block that woke the caller.
    UpdateVariables();
    RefreshRegisteredVariables();
    for (const CSurveillanceData& item : ruleSet)
        results.PushBack(item.Evaluate());
    return results.GetCount() != 0;
}

void CHardwareStatus::StartUpdateThread()
{
    if (updateThreadRuns.exchange(true))
        return;
    try
    {
        // Nothing needs to wait for it: the store and the library outlive it.
        PinModule();
        std::thread(UpdateThreadProc).detach();
    }
    catch (const std::exception&)
    {
        updateThreadRuns = false;
    }
}

void CHardwareStatus::UpdateThreadProc() noexcept
{
    CHardwareStatus& store = GetInstance();
    try
    {
        store.UpdateVariables();
    }
    catch (const std::bad_alloc&)
    {
        // The block still awaits decoding, so the next evaluation tries again.
    }
    store.updateThreadRuns = false;
}

void CHardwareStatus::UpdateVariables()
{
    const std::scoped_lock guard(lock);
    if (blockAwaitsDecoding)
        variables = DecodeStatusBlock(statusBlock);
    blockAwaitsDecoding = false;
}

const HardwareVariable* CHardwareStatus::RegisterVariable(const std::string& name)
{
    const std::scoped_lock guard(lock);
    return &registeredVariables.try_emplace(name, HardwareVariable{name}).first->second;
}

void CHardwareStatus::RefreshRegisteredVariables()
{
    for (auto& [name, registered] : registeredVariables)
        if (const auto decoded = variables.find(name); decoded != variables.end())
            registered = decoded->second;
}

} // namespace ZRV::SDK
