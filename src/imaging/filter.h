// What the four corrections of ImageProcessing.dll have in common.
#pragma once

#include "foundation/locks.h"

#include <quorvan/base.h>

#include <span>

namespace ZRV::SDK
{

/// Of one sector. All zero for a channel that the correction does not work on.
struct FilterGeometry
{
    bool operator==(const FilterGeometry&) const = default;

    int32_t width = 0;
    int32_t height = 0;
    int64_t sectorCount = 0;
};

/// One correction of one channel. It is its own lock, which every operation takes, so any thread may use it.
/// The library's instance is made on first use; an operation that cannot have one changes nothing and fails.
class CFilter : public Threading::CCriticalSection
{
public:
    bool IsEnabled();

    /// @return QC_OK, QC_ERR_FAILED, or QC_ERR_UNAVAILABLE when the library is left without a geometry.
    ResultCode InitIfNeeded(bool force = false);

    /// The library's own, 0 when it can process.
    int32_t GetStatus();

    /// What a chain asks before it calls Process().
    bool IsReady() { return InitIfNeeded() == QC_OK && GetStatus() == 0; }

protected:
    struct Library
    {
        void* (*newInstance)();
        void (*deleteInstance)(void* instance);
        int32_t (*init)(void* instance, const FilterGeometry& geometry);
        int32_t (*getStatus)(void* instance);
        bool releasedWhenUnavailable = false;
    };

    explicit CFilter(const Library& library) : library(library) {}
    ~CFilter() { Release(); }

    void SetEnabled(bool on);
    ResultCode Configure(const FilterGeometry& newGeometry);

    /// Deletes the library's instance. The switch and the geometry stay.
    void Release();

    /// Calls function(instance) under the lock. @return What it answers, or `missing`.
    template <class Result, class Function>
    Result WithInstance(Result missing, Function&& function)
    {
        const CLockGuard guard(*this);
        if (instance == nullptr)
            instance = library.newInstance();
        return instance != nullptr ? static_cast<Result>(function(instance)) : missing;
    }

    /// Calls function(instance) under the lock, unless another thread has just released or reconfigured the
    /// correction so that the library would work on more than these pixels.
    template <class Function>
    void ProcessPixels(std::span<const uint16_t> pixels, Function&& function)
    {
        const CLockGuard guard(*this);
        if (initialised && int64_t{geometry.width} * geometry.height <= std::ssize(pixels))
            function(instance);
    }

    bool enabled = false;
    bool initialised = false;

private:
    const Library library;
    void* instance = nullptr;
    FilterGeometry geometry;
};

} // namespace ZRV::SDK
