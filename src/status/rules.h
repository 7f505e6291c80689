// The surveillance rules: what is watched, and which status the hardware variables give it.
#pragma once

#include "foundation/heap_list.h"
#include "foundation/heap_string.h"
#include "status/hardware_variables.h"

#include <quorvan/surveillance.h>

#include <vector>

namespace ZRV::SDK
{

struct SPredicate
{
    enum class Logical
    {
        None, ///< Forgets what the predicates before it gave.
        Or,
        And
    };

    enum class Operator
    {
        Greater,
        Equal,
        Lesser,
        NotEqual,
        GreaterEqual,
        LesserEqual,
        Unknown
    };

    static constexpr int32_t kWholeValue = -1;

    bool operator==(const SPredicate&) const = default;
    bool Holds() const;

    Logical logical = Logical::None;
    const HardwareVariable* variable = nullptr;
    Operator op = Operator::Unknown;
    int64_t threshold = 0;
    int32_t bitPosition = kWholeValue;
};

struct CSurveillanceState
{
    bool operator==(const CSurveillanceState&) const = default;

    /// Folds the predicates from the first to the last. False without any.
    bool Evaluate() const;

    uint32_t status = QC_SURVEILLANCE_INFO;
    std::vector<SPredicate> predicates;
    std::string message;
};

/// A result that owns its texts.
struct OwnedSurveillanceResult : SurveillanceResult
{
    OwnedSurveillanceResult() : SurveillanceResult{} {}
    OwnedSurveillanceResult(OwnedSurveillanceResult&& other) noexcept
        : SurveillanceResult(std::exchange<SurveillanceResult>(other, {}))
    {
    }
    ~OwnedSurveillanceResult() { FreeStrings(); }

    void FreeStrings();
};

/// What an application sees as a SurveillanceResultList.
using SurveillanceResults = CHeapList<OwnedSurveillanceResult>;
static_assert(sizeof(SurveillanceResults) == sizeof(SurveillanceResultList));
static_assert(sizeof(SurveillanceResults::Node) == sizeof(SurveillanceResultNode));

/// One watched item. It points at variables that outlive it.
class CSurveillanceData
{
public:
    CSurveillanceData(std::string category, std::string designation)
        : category(std::move(category)), designation(std::move(designation))
    {
    }

    /// @return The state's identifier; -1 for one that repeats an earlier state and is dropped.
    int32_t AddState(CSurveillanceState state);

    /// The status is that of the first state that holds.
    OwnedSurveillanceResult Evaluate() const;

    const HardwareVariable* logVariable = nullptr;
    bool restricted = true;

private:
    std::string category;
    std::string designation;
    std::vector<CSurveillanceState> states;
};

} // namespace ZRV::SDK
