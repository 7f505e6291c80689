// What every stand-in offers to a test: its call log, forced answers and the misuses that it noticed.
#pragma once

#include "platform/process.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Simulator
{

/// As a number of times: for good.
inline constexpr int64_t kAlways = std::numeric_limits<int64_t>::max();

using Argument = std::variant<int64_t, double, const void*, std::string>;

/// One call of an entry point. A small record among its arguments is listed field by field.
struct Call
{
    std::string_view function;
    std::vector<Argument> arguments;
    int64_t order = 0; ///< Rises from call to call, across all the stand-ins.

    int64_t Integer(size_t index) const { return std::get<int64_t>(arguments.at(index)); }
    double Real(size_t index) const { return std::get<double>(arguments.at(index)); }
    const void* Pointer(size_t index) const { return std::get<const void*>(arguments.at(index)); }
    const std::string& Text(size_t index) const { return std::get<std::string>(arguments.at(index)); }

    /// For example `IPR_Denoise_ImageEx(*, 3, *, null, *, *)` or `IPRX_SetManualLUT(SDK-0, 10, 20)`.
    std::string ToString() const
    {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << function << '(';
        for (const Argument& argument : arguments)
        {
            text << (&argument == arguments.data() ? "" : ", ");
            if (const auto* const pointer = std::get_if<const void*>(&argument))
                text << (*pointer != nullptr ? "*" : "null");
            else
                std::visit([&](const auto& value) { text << value; }, argument);
        }
        return text.str() + ')';
    }
};

/// Every operation of every steering interface may be called from any thread.
class StandIn
{
public:
    static constexpr size_t kCallsKept = 4096;

    /// Those of the last kCallsKept calls whose function begins with `prefix`, oldest first.
    virtual std::vector<Call> Calls(std::string_view prefix = "") = 0;
    /// How often a function was called, however long ago.
    virtual int64_t Count(std::string_view function) = 0;
    /// Empties the log and zeroes the counts.
    virtual void ClearCalls() = 0;

    /// After `skip` ordinary calls, the function does nothing and gives `answer`, `times` times. A function that makes
    /// something answers null, whatever `answer` is. Orders for one function take effect one after the other.
    virtual void Force(std::string_view function, int32_t answer, int64_t times = kAlways, int64_t skip = 0) = 0;
    virtual void ClearForced() = 0;

    /// Runs at the start of each call on the caller's thread, with no lock held: it may block or throw. May be empty.
    virtual void OnCall(std::function<void(const Call&)> hook) = 0;

    /// What a real library would not have survived: a handle that is unknown, already freed or used by two threads
    /// at once, a call out of order. A sound client leaves this empty.
    virtual std::vector<std::string> Misuses() = 0;

protected:
    ~StandIn() = default;
};

/// The calls of several stand-ins in the order in which they were made.
inline std::vector<Call> MergedCalls(std::initializer_list<StandIn*> standIns)
{
    std::vector<Call> merged;
    for (StandIn* const standIn : standIns)
        std::ranges::move(standIn->Calls(), std::back_inserter(merged));
    std::ranges::stable_sort(merged, {}, &Call::order);
    return merged;
}

inline std::vector<std::string> ToStrings(const std::vector<Call>& calls)
{
    std::vector<std::string> texts(calls.size());
    std::ranges::transform(calls, texts.begin(), &Call::ToString);
    return texts;
}

/// Loads a stand-in the way the product finds it, and gives its steering. Throws when it is not there.
template <class Steering>
Steering& LoadStandIn(const std::u16string& file, const char* exportName)
{
    void* const library = ZRV::Platform::OpenLibrary(file);
    Steering* (*getSteering)() = nullptr;
    if (library == nullptr || !ZRV::Platform::BindSymbol(library, exportName, getSteering))
        throw std::runtime_error(std::string("No stand-in exports ") + exportName);
    return *getSteering();
}

} // namespace Simulator
