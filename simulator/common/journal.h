// The call log, forced answers and misuses of one stand-in.
#pragma once

#include "common/schedule.h"
#include "simulator/stand_in.h"

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

namespace Simulator
{

/// The one object of its type. It is never destroyed, because a host may exit while its threads are still in here.
template <class T>
T& Immortal()
{
    static T* const object = (ZRV::Platform::PinThisModule(), new T);
    return *object;
}

template <class T>
Argument ToArgument(T value)
{
    if constexpr (std::is_same_v<T, const char*>)
        return value != nullptr ? Argument(std::string(value)) : Argument(static_cast<const void*>(nullptr));
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<const void*>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(value);
    else if constexpr (std::is_same_v<T, std::string>)
        return value;
    else
        return static_cast<int64_t>(value);
}

class Journal
{
public:
    Journal();

    /// Logs a call; only a long text allocates. `function` must be a literal. @return The answer, when one is forced.
    template <class... Arguments>
    std::optional<int32_t> Enter(std::string_view function, Arguments... arguments)
    {
        return Record(function, {ToArgument(arguments)...});
    }

    void ReportMisuse(std::string_view function, std::string_view what);

private:
    template <class>
    friend class Journalled;
    using Hook = std::function<void(const Call&)>;

    std::optional<int32_t> Record(std::string_view function, std::initializer_list<Argument> arguments);
    std::vector<Call> Select(std::string_view prefix);

    std::mutex mutex;
    std::vector<Call> ring;
    size_t recorded = 0;
    std::map<std::string_view, int64_t> counts;
    Schedule<int32_t> forced;
    std::shared_ptr<Hook> hook;
    std::vector<std::string> misuses;
};

/// Implements the StandIn part of a steering interface.
template <class Steering>
class Journalled : public Steering, public Journal
{
public:
    std::vector<Call> Calls(std::string_view prefix) final { return Select(prefix); }

    int64_t Count(std::string_view function) final
    {
        const std::scoped_lock lock(mutex);
        const auto found = counts.find(function);
        return found != counts.end() ? found->second : 0;
    }

    void ClearCalls() final
    {
        const std::scoped_lock lock(mutex);
        recorded = 0;
        counts.clear();
    }

    void Force(std::string_view function, int32_t answer, int64_t times, int64_t skip) final
    {
        const std::scoped_lock lock(mutex);
        forced.Add(function, answer, times, skip);
    }

    void ClearForced() final
    {
        const std::scoped_lock lock(mutex);
        forced.Clear();
    }

    void OnCall(Hook function) final
    {
        const std::scoped_lock lock(mutex);
        hook = function ? std::make_shared<Hook>(std::move(function)) : nullptr;
    }

    std::vector<std::string> Misuses() final
    {
        const std::scoped_lock lock(mutex);
        return misuses;
    }
};

} // namespace Simulator
