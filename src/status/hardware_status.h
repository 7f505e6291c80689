// The one store, for the whole process, of the cameras' status and of the rules that watch it.
#pragma once

#include "platform/sync.h"
#include "platform/xml.h"
#include "status/rules.h"

#include <atomic>
#include <list>

namespace ZRV::SDK
{

/// Any thread may use it.
class CHardwareStatus
{
public:
    static CHardwareStatus& GetInstance();

    /// To be called at the end of every turn, with the footer, or with nothing for a camera whose footer is no status
    /// block. It acts on one turn in 15, and leaves the decoding to a worker.
    /// @return Whether it acted, so that the rules are due.
    bool StoreStatusBlock(Bytes footer);

    /// Appends the items of a rule file. @return False, with nothing appended, when it is missing or not well-formed.
    bool LoadSurveillanceConfig(const char* path);

    /// The same for the file's root element.
    void AddRules(const Platform::XmlElement& root);
    bool IsConfigured() const { return configured; }

    /// Refills the list with a result for each item, by the block that was stored last. @return Whether there is any.
    bool EvaluateSurveillance(SurveillanceResults& results);

private:
    using Items = std::list<CSurveillanceData>;
    struct RulePlace;

    static void UpdateThreadProc() noexcept;
    void StartUpdateThread();
    void UpdateVariables();
    const HardwareVariable* RegisterVariable(const std::string& name);
    void RefreshRegisteredVariables();

    void ParseCategory(const Platform::XmlElement& category, Items& items);
    // Each logs what it cannot read as a rule at the place that it is given.
    CSurveillanceData ParseData(const Platform::XmlElement& data, RulePlace place);
    CSurveillanceState ParseState(const Platform::XmlElement& state, RulePlace place);
    SPredicate ParsePredicate(const Platform::XmlElement& predicate, const RulePlace& place);

    std::atomic<bool> configured = false;
    std::atomic<bool> updateThreadRuns = false;

    Platform::CriticalSection lock; ///< Guards what follows.
    int32_t turnsWithBlock = 0;
    int32_t turnsWithoutBlock = 0;
    StatusBlock statusBlock{};
    bool blockAwaitsDecoding = false;
    HardwareVariables variables;
    HardwareVariables registeredVariables; ///< Those that the rules point at.
    Items ruleSet;
};

} // namespace ZRV::SDK
