#include "pipeline/callback_record.h"

#include "foundation/logger.h"
#include "pipeline/callback_list.h"
#include "platform/process.h"

#include <cmath>

namespace ZRV::SDK
{
namespace
{

/// Told by its azimuths alone: the elevations are unknown while a Korvex U, whose frames do not say its tilt, stares
/// at a tilt that was neither set nor read.
bool IsStaringImage(const EventData& event)
{
    const ImageInfo& info = event.info;
    return event.data != nullptr && !std::isnan(info.azimuthStart) && !std::isnan(info.azimuthEnd);
}

void LogCallbackException(uint32_t exceptionCode, uint32_t eventCode, QC_Callback function)
try
{
    Logger().Log(LogLevel::Failure, "Exception %08X occurred for Event %d in %p", exceptionCode, eventCode,
                 reinterpret_cast<uintptr_t>(function));
}
catch (const std::bad_alloc&)
{
    // The thread must go on: a raiser may be waiting for it.
}

} // namespace

void CImageCallbackRecord::Call(const EventData& event) const
{
    auto call = [&] { CallInForm(event); };
    const auto run = [](void* erased) { (*static_cast<decltype(call)*>(erased))(); };
    if (const auto exceptionCode = Platform::CallGuarded(run, &call))
        LogCallbackException(*exceptionCode, GetCode(), function);
}

void CImageCallbackRecord::CallInForm(const EventData& event) const
{
    const uint32_t code = GetCode();
    const uint32_t flags = code & ~kEventCodeBits;
    const bool staring = IsOneOf(code, EVT_STARING16_INFO, EVT_STARING8_INFO);
    if (staring && !IsStaringImage(event))
        return;

    void* const data = const_cast<void*>(event.data);
    const ImageInfo info = event.info; // Its own copy: other callbacks read the event at the same time.
    if (staring || IsOneOf(code, EVT_IMAGE16_INFO, EVT_IMAGE8_INFO) || flags == EVTF_INFO_CALL)
        reinterpret_cast<QC_InfoCallback>(function)(data, event.size, &info, id, user);
    else if (flags == EVTF_EXTRA_CALL)
        reinterpret_cast<QC_ExtraCallback>(function)(data, event.size, info.imageNumber, id, event.extra);
    else if (flags == 0)
        reinterpret_cast<QC_PlainCallback>(function)(data, event.size, info.imageNumber, id);
}

uint32_t CImageCallbackRecord::Run()
{
    list.RegisteredImageThreadProc(*this);
    return 0;
}

void CPostedEvents::Push(const EventData& event)
{
    if (count == kMostWaiting)
        --count;
    waiting[(first + count) % kMostWaiting] = event;
    ++count;
}

std::optional<EventData> CPostedEvents::Pop()
{
    if (count == 0)
        return std::nullopt;
    const EventData event = waiting[first];
    first = (first + 1) % kMostWaiting;
    --count;
    return event;
}

} // namespace ZRV::SDK
