// Faults that a test has ordered ahead of time.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

namespace Simulator
{

/// Not thread-safe.
template <class Fault>
class Schedule
{
public:
    void Add(std::string_view subject, Fault fault, int64_t times, int64_t skip)
    {
        if (times > 0)
            orders.push_back({std::string(subject), std::move(fault), times, skip});
    }

    void Clear() { orders.clear(); }

    /// Counts one occasion against the oldest order whose subject it matches. @return The fault, when it is due.
    template <class Matches>
    std::optional<Fault> Take(Matches matches)
    {
        for (auto order = orders.begin(); order != orders.end(); ++order)
        {
            if (!matches(order->subject))
                continue;
            if (order->skip-- > 0)
                return std::nullopt;
            std::optional<Fault> due(std::in_place, order->fault);
            if (--order->times == 0)
                orders.erase(order);
            return due;
        }
        return std::nullopt;
    }

private:
    struct Order
    {
        std::string subject;
        Fault fault;
        int64_t times;
        int64_t skip;
    };

    std::list<Order> orders;
};

} // namespace Simulator
