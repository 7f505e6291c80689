/*
 * Holds the switch, the geometry and the library instance of a correction, all under the object's
 * own lock. Configure() stores a geometry and InitIfNeeded() offers it to the library, at once or
 * on a later IsReady(). Release() drops the instance, and the next operation makes a new one.
 */
#include "imaging/filter.h"

#include "imaging/image_processing_imports.h"

namespace ZRV::SDK
{

bool CFilter::IsEnabled()
{
    return WithInstance(false, [&](void*) { return enabled; });
}

void CFilter::SetEnabled(bool on)
{
    WithInstance(false, [&](void*) { return enabled = on; });
}

ResultCode CFilter::Configure(const FilterGeometry& newGeometry)
{
    return WithInstance<ResultCode>(QC_ERR_FAILED, [&](void*) -> ResultCode {
        // What the library accepted before says nothing about this geometry.
        initialised = initialised && geometry == newGeometry;
        geometry = newGeometry;
        // The empty geometry reaches the library even when the filter is off; the answer is then
        // QC_ERR_UNAVAILABLE.
        return enabled || geometry == FilterGeometry() ? InitIfNeeded(true) : QC_OK;
    });
}

ResultCode CFilter::InitIfNeeded(bool force)
{
    return WithInstance<ResultCode>(QC_ERR_FAILED, [&](void* handle) {
        if (initialised && !force)
            return QC_OK;
        const int32_t answer = library.init(handle, geometry);
        // Accepting an empty geometry does not make the filter ready.
        initialised = answer == 0 && geometry.sectorCount != 0;
        if (answer == kFilterUnavailable)
        {
            enabled = false;
            // This takes the lock a second time on the same thread, so the lock must be recursive.
            if (library.releasedWhenUnavailable)
                Release();
        }
        return initialised ? QC_OK : QC_ERR_UNAVAILABLE;
    });
}

int32_t CFilter::GetStatus()
{
    return WithInstance<int32_t>(QC_ERR_FAILED, library.getStatus);
}

void CFilter::Release()
{
    const CLockGuard guard(*this);
    if (instance != nullptr)
        library.deleteInstance(instance);
    instance = nullptr;
    initialised = false;
}

} // namespace ZRV::SDK
