#include "status/rules.h"

#include <compare>

namespace ZRV::SDK
{
namespace
{

bool Satisfies(std::partial_ordering order, SPredicate::Operator op)
{
    using enum SPredicate::Operator;
    switch (op)
    {
    case Greater:
        return std::is_gt(order);
    case Equal:
        return std::is_eq(order);
    case Lesser:
        return std::is_lt(order);
    case NotEqual:
        return std::is_neq(order);
    case GreaterEqual:
        return std::is_gteq(order);
    case LesserEqual:
        return std::is_lteq(order);
    default:
        return false;
    }
}

const char* CopyToHeap(const std::string& text)
{
    const char* const copy = CHeapStringA(text).Detach();
    if (copy == nullptr)
        throw exception_bad_alloc();
    return copy;
}

} // namespace

bool SPredicate::Holds() const
{
    constexpr int32_t kBits = 64;
    const bool isFloat = variable->type == HardwareVariable::Type::Float;
    if (bitPosition != kWholeValue && (bitPosition < 0 || bitPosition >= kBits))
        return false;
    if (isFloat)
        return Satisfies(double{variable->floatValue} <=> static_cast<double>(threshold), op);
    const int64_t value = bitPosition == kWholeValue ? variable->intValue : (variable->intValue >> bitPosition) & 1;
    return Satisfies(value <=> threshold, op);
}

bool CSurveillanceState::Evaluate() const
{
    bool result = false;
    for (const SPredicate& predicate : predicates)
    {
        if (predicate.logical == SPredicate::Logical::Or)
            result = result || predicate.Holds();
        else if (predicate.logical == SPredicate::Logical::And)
            result = result && predicate.Holds();
        else
            result = predicate.Holds();
    }
    return result;
}

void OwnedSurveillanceResult::FreeStrings()
{
    for (const char** const text : {&category, &designation, &message})
        Platform::Deallocate(const_cast<char*>(std::exchange(*text, nullptr)));
}

int32_t CSurveillanceData::AddState(CSurveillanceState state)
{
    if (std::ranges::find(states, state) != states.end())
        return -1;
    states.push_back(std::move(state));
    return static_cast<int32_t>(states.size() - 1);
}

OwnedSurveillanceResult CSurveillanceData::Evaluate() const
{
    const HardwareVariable logged = logVariable != nullptr ? *logVariable : HardwareVariable();
    OwnedSurveillanceResult result;
    result.designation = CopyToHeap(designation);
    result.category = CopyToHeap(category);
    result.logValue = logged.intValue;
    result.floatValue = logged.floatValue;
    result.isFloat = static_cast<uint8_t>(logged.type);
    result.restricted = restricted ? 1 : 0;

    if (const auto state = std::ranges::find_if(states, &CSurveillanceState::Evaluate); state != states.end())
    {
        result.status = state->status;
        result.message = CopyToHeap(state->message);
    }
    return result;
}

} // namespace ZRV::SDK
