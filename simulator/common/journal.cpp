#include "common/journal.h"

#include <chrono>

namespace Simulator
{
namespace
{

constexpr size_t kMostArguments = 8;
constexpr size_t kMisusesKept = 100;

/// The clock is the one thing that all stand-ins share. Waiting for its next tick keeps two calls from tying.
int64_t TakeOrder()
{
    const auto now = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() == now)
    {
    }
    return now.time_since_epoch().count();
}

} // namespace

Journal::Journal() : ring(StandIn::kCallsKept)
{
    // Filled and not merely reserved, so that the process does not seem to grow while the log fills.
    for (Call& call : ring)
        call.arguments.resize(kMostArguments);
}

std::optional<int32_t> Journal::Record(std::string_view function, std::initializer_list<Argument> arguments)
{
    std::unique_lock lock(mutex);
    Call& call = ring[recorded++ % ring.size()];
    call.function = function;
    call.arguments = arguments;
    call.order = TakeOrder();
    ++counts[function];
    const auto answer = forced.Take([&](std::string_view subject) { return subject == function; });

    if (const std::shared_ptr<Hook> observer = hook)
    {
        const Call copy = call;
        lock.unlock();
        (*observer)(copy);
    }
    return answer;
}

std::vector<Call> Journal::Select(std::string_view prefix)
{
    const std::scoped_lock lock(mutex);
    std::vector<Call> found;
    for (size_t index = recorded - std::min(recorded, ring.size()); index < recorded; ++index)
    {
        if (const Call& call = ring[index % ring.size()]; call.function.starts_with(prefix))
            found.push_back(call);
    }
    return found;
}

void Journal::ReportMisuse(std::string_view function, std::string_view what)
{
    const std::scoped_lock lock(mutex);
    if (misuses.size() < kMisusesKept)
        misuses.push_back(std::string(function).append(": ").append(what));
}

} // namespace Simulator
