// What the stand-ins for SFA.dll and QsStab.dll have in common.
#pragma once

#include "common/instances.h"
#include "simulator/processing.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace Simulator
{

/// `Unit` has a `state`, its `settings`, `Logged(settings)`, `kVersion` and `kVersionVariable`. The operations are
/// the bodies of the entry points; without a handle they act on the library-wide unit.
template <class Unit>
class OptionalLibrary final : public Journalled<OptionalStandIn>
{
public:
    using Handle = std::optional<void*>;

    // The environment can replace the version that the unit declares. Base 0 lets the text be
    // decimal, hexadecimal or octal: "0x10" gives 16 and "010" gives 8. Text without a number
    // gives 0, while an unset variable keeps the default.
    OptionalLibrary()
    {
        if (const char* const text = std::getenv(Unit::kVersionVariable))
            version = static_cast<int32_t>(std::strtol(text, nullptr, 0));
    }

    // The library-wide unit is not an instance and is not counted.
    size_t LiveInstances() override { return instances.Size(); }
    // Counts for the calls that follow. Instances that exist already are left as they are.
    void SetVersion(int32_t value) override { version = value; }

    // A version equal to `least` is enough. There is no result to check: a version that is too low
    // leads to ReportMisuse and nothing else here.
    void RequireVersion(std::string_view function, int32_t least)
    {
        if (version < least)
            ReportMisuse(function, "this version has no such function");
    }

    // The way by which the operations on a unit pass. `work` gets the unit and returns the answer
    // of the entry point, and the arguments behind it serve the log. They are taken by value, so
    // what is logged cannot change during the call.
    template <class Work, class... Arguments>
    int32_t Run(std::string_view function, Handle handle, Work work, Arguments... logged)
    {
        // What counts is whether there is a handle, not its value. A null pointer handed in by a
        // caller is still a handle and goes to the instances, whereas `{}` means the library-wide
        // unit.
        if (handle)
            return instances.Run(function, *handle, work, logged...);
        // Enter may supply the answer itself. Then the work is not run, and the unit stays
        // untouched.
        if (const auto answer = Enter(function, logged...))
            return *answer;
        // Callers on several threads share this unit, so it is locked until the work has returned.
        // The work must not call Run without a handle again, since the mutex is not recursive.
        const std::scoped_lock lock(libraryWideMutex);
        return work(libraryWide);
    }

    // An answer from Enter goes before the real version. No lock is needed, as the version is
    // atomic.
    int32_t GetVersion(std::string_view function) { return Enter(function).value_or(version); }

    void* NewInstance(std::string_view function)
    {
        // The check comes first, so that the misuse is reported ahead of whatever the creation of
        // the instance does.
        RequireVersion(function, ZRV::SDK::kVersionWithInstances);
        return instances.New(function);
    }

    // Unlike NewInstance, this does not look at the version.
    void FreeInstance(std::string_view function, void* handle) { instances.Delete(function, handle); }

    int32_t GetState(std::string_view function, Handle handle)
    {
        // The state is copied while Run holds the unit, so a SetState on another thread cannot
        // interfere for the library-wide one.
        return Run(function, handle, [](const Unit& unit) { return unit.state; });
    }

    // Takes any number, without a check of its range, and GetState gives it back unchanged.
    int32_t SetState(std::string_view function, Handle handle, int32_t state)
    {
        // Capturing by reference works because the work is run before this function returns.
        const auto store = [&](Unit& unit) {
            unit.state = state;
            return 0;
        };
        return Run(function, handle, store, state);
    }

    // `record` must have room for the unit's whole settings. It is filled byte by byte, so it
    // needs no particular alignment.
    int32_t GetSettings(std::string_view function, Handle handle, void* record)
    {
        return Run(function, handle, [&](const Unit& unit) {
            // The null check sits inside the work, so a call with a null record still passes
            // through Enter, and an answer from there takes precedence over kFailed.
            if (record == nullptr)
                return kFailed;
            std::memcpy(record, &unit.settings, sizeof unit.settings);
            return 0;
        });
    }

    int32_t SetSettings(std::string_view function, Handle handle, const void* record)
    {
        // The record is copied before Run, because the values for the log are taken from it. This
        // also keeps the reading of the caller's memory outside the lock. For a null record the
        // log gets the values of an empty one.
        decltype(Unit::settings) settings{};
        if (record != nullptr)
            std::memcpy(&settings, record, sizeof settings);
        const auto store = [&](Unit& unit) {
            // A null record fails only here, after the call was logged, and leaves the unit's
            // settings as they were.
            if (record == nullptr)
                return kFailed;
            unit.settings = settings;
            return 0;
        };
        // Logged returns a tuple, and std::apply spreads it into separate arguments for Run. For
        // the Attenuator these are the sector count, the width and the height, in that order.
        return std::apply([&](auto... logged) { return Run(function, handle, store, logged...); },
                          Unit::Logged(settings));
    }

private:
    // Atomic, since it is read and set without a lock. The constructor may replace this default.
    std::atomic<int32_t> version = Unit::kVersion;
    Instances<Unit> instances{*this, Instances<Unit>::Access::AnyThread};
    // Guards `libraryWide` alone. Calls with a handle do not take it here.
    std::mutex libraryWideMutex;
    // What the functions without a handle act on. It lives as long as the library object, so its
    // state and settings carry over from call to call.
    Unit libraryWide;
};

} // namespace Simulator

/// Defines the entry points that both libraries have, under their two prefixes.
#define SIMULATOR_OPTIONAL_ENTRY_POINTS(library, wide, ofInstance)                                                     \
    extern "C" int32_t wide##getVersion()                                                                              \
    {                                                                                                                  \
        return (library).GetVersion(__func__);                                                                         \
    }                                                                                                                  \
    extern "C" void* ofInstance##newInstance()                                                                         \
    {                                                                                                                  \
        return (library).NewInstance(__func__);                                                                        \
    }                                                                                                                  \
    extern "C" void ofInstance##freeInstance(void* handle)                                                             \
    {                                                                                                                  \
        (library).FreeInstance(__func__, handle);                                                                      \
    }                                                                                                                  \
    extern "C" int32_t wide##getState()                                                                                \
    {                                                                                                                  \
        return (library).GetState(__func__, {});                                                                       \
    }                                                                                                                  \
    extern "C" int32_t ofInstance##getState(void* handle)                                                              \
    {                                                                                                                  \
        return (library).GetState(__func__, handle);                                                                   \
    }                                                                                                                  \
    extern "C" int32_t wide##setState(int32_t state)                                                                   \
    {                                                                                                                  \
        return (library).SetState(__func__, {}, state);                                                                \
    }                                                                                                                  \
    extern "C" int32_t ofInstance##setState(void* handle, int32_t state)                                               \
    {                                                                                                                  \
        return (library).SetState(__func__, handle, state);                                                            \
    }                                                                                                                  \
    extern "C" int32_t wide##getSettings(void* record)                                                                 \
    {                                                                                                                  \
        return (library).GetSettings(__func__, {}, record);                                                            \
    }                                                                                                                  \
    extern "C" int32_t ofInstance##getSettings(void* handle, void* record)                                             \
    {                                                                                                                  \
        return (library).GetSettings(__func__, handle, record);                                                        \
    }                                                                                                                  \
    extern "C" int32_t wide##setSettings(void* record)                                                                 \
    {                                                                                                                  \
        return (library).SetSettings(__func__, {}, record);                                                            \
    }                                                                                                                  \
    extern "C" int32_t ofInstance##setSettings(void* handle, void* record)                                             \
    {                                                                                                                  \
        return (library).SetSettings(__func__, handle, record);                                                        \
    }
