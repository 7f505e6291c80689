// The chance in the stress test, all of which follows from one seed.
#pragma once

#include <atomic>
#include <cstdint>
#include <iterator>

namespace Testing
{

/// Any thread may roll it. It orders no threads, so it hides no race from the thread sanitizer.
class Dice
{
public:
    explicit Dice(uint64_t seed) : state(seed) {}

    /// SplitMix64.
    uint64_t Roll()
    {
        constexpr uint64_t kStep = 0x9E3779B97F4A7C15;
        uint64_t bits = state.fetch_add(kStep, std::memory_order_relaxed) + kStep;
        bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
        bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
        return bits ^ (bits >> 31);
    }

    int32_t Below(size_t limit) { return static_cast<int32_t>(Roll() % limit); }
    bool OneIn(size_t times) { return Below(times) == 0; }

    template <class Range>
    auto& Pick(Range& choices)
    {
        return *std::next(std::begin(choices), Below(std::size(choices)));
    }

private:
    std::atomic<uint64_t> state;
};

} // namespace Testing
