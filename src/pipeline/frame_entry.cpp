// How frames, errors and reports enter the processing part from the camera link.
#include "foundation/logger.h"
#include "foundation/numeric.h"
#include "foundation/scope_exit.h"
#include "link/camera_link.h"
#include "pipeline/processing_part.h"

#include <cstdarg>

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kFormWithTime = 2;
constexpr int32_t kFormWithSize = 4;
constexpr int32_t kMasterReport = 1;
constexpr int32_t kNoSlot = -1; ///< The image number of a whole image that found no transit buffer.

void SignalBack(const DeviceState& owner, const CPRO::Frame& frame)
try
{
    if (const auto context = owner.linkContext.Get())
        CameraLink().SignalBufferCB(context->handle, reinterpret_cast<char*>(frame.bytes.data()));
}
catch (...)
{
    // The frame has been handled, and the caller is a destructor.
}

} // namespace

ResultCode CPRO::RegisterLinkCallbacks(void* context)
try
{
    if (linkCallbacksRegistered)
        return QC_OK;
    threadPriorityApplied = false;

    const CameraLinkEntryPoints& link = CameraLink();
    if (link.RegisterCallBack(context, OnLinkFrame, this) == 0)
        return QC_ERR_FAILED;
    linkCallbacksRegistered = true;
    link.RegisterCallBackError(context, 1, OnLinkError, this);
    if (link.RegisterCallBackInfo != nullptr)
        link.RegisterCallBackInfo(context, OnLinkInfo, this);
    return QC_OK;
}
catch (...)
{
    UnregisterLinkCallbacks(context);
    return QC_ERR_FAILED;
}

void CPRO::UnregisterLinkCallbacks(void* context)
{
    if (!linkCallbacksRegistered.exchange(false))
        return;
    const CameraLinkEntryPoints& link = CameraLink();
    link.UnRegisterCallBack(context);
    link.UnRegisterCallBackError(context);
    if (link.UnRegisterCallBackInfo != nullptr)
        link.UnRegisterCallBackInfo(context);
}

uint8_t CPRO::OnLinkFrame(char* data, uint64_t size, uintptr_t /*unused*/, void* user, int32_t callForm, ...)
try
{
    Processing::FrameDetails details;
    va_list arguments;
    va_start(arguments, callForm);
    if (callForm >= kFormWithTime)
        details.time = {va_arg(arguments, uint64_t), static_cast<uint16_t>(va_arg(arguments, int))};
    else
        details.time = TimeStamp::Now();
    if (callForm >= kFormWithSize)
    {
        const int32_t width = va_arg(arguments, int32_t);
        details.footer = FooterPosition::InLastRow(width, va_arg(arguments, int32_t));
    }
    va_end(arguments);

    if (user == nullptr || data == nullptr)
        return 0;
    CPRO& self = *static_cast<CPRO*>(user);
    const bool wholeImage = self.takesWholeImages;
    if (self.transitBuffers.StoreNewBuffer(AsBytes(std::span(data, size)), details,
                                           wholeImage ? &self.onImageReplaced : nullptr))
        return 1;
    // A sector camera's next frame shows the gap, and its turn reports the sectors lost.
    if (wholeImage)
        self.ReportDroppedImage(kNoSlot);
    return 0;
}
catch (...)
{
    return 0;
}

uint8_t CPRO::OnLinkError(int32_t code, uintptr_t /*unused*/, int32_t parameter, void* user)
{
    if (user != nullptr)
        static_cast<CPRO*>(user)->callbacks.PostEvent(EVT_ERROR, EVT_ERROR_LINK, code, parameter);
    return 0;
}

void CPRO::OnLinkInfo(void* user, int32_t kind, ...)
{
    if (user == nullptr || kind != kMasterReport)
        return;
    va_list arguments;
    va_start(arguments, kind);
    const int32_t value = va_arg(arguments, int32_t);
    va_end(arguments);

    CPRO& self = *static_cast<CPRO*>(user);
    self.owner.master = value == 1;
    // No announcement will come to end the skipping.
    if (value == 1)
        self.skipFrames = false;
    self.callbacks.PostEvent(EVT_MASTER_STATUS, kMasterReport, value, 0);
}

void CPRO::BeginMasterCorrection()
{
    // Under the deadline's lock, so that the end of an earlier correction that was overdue cannot undo this start.
    masterCorrectionEnd.Update([&](Deadline& end) {
        end = Deadline(longestMasterCorrection);
        skipFrames = true;
    });
}

bool CPRO::IsSkippingForMaster()
{
    if (!skipFrames || owner.master)
        return false;
    const bool overdue =
        masterCorrectionEnd.Update([&](const Deadline& end) { return end.HasPassed() && skipFrames.exchange(false); });
    if (!overdue)
        return skipFrames;
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(longestMasterCorrection.load()).count();
    Logger().Log(LogLevel::Warning, "Multicast : no end of the master's correction after %d s, frames taken again",
                 static_cast<int32_t>(seconds));
    return false;
}

void CPRO::OnFrame(const Frame& frame, int32_t* result)
{
    const ScopeExit signalBack([&] { SignalBack(owner, frame); });
    if (frame.details.footer)
        SetFooterPosition(*frame.details.footer);

    *result = PrepareProcessing() ? 1 : 0;
    if (*result == 0)
        return;
    if (const int32_t priority = threadPriority; priority != 0 && !threadPriorityApplied.exchange(true))
        Platform::SetThisThreadPriority(priority);
    if (IsSkippingForMaster())
    {
        // As after the camera's own correction, the turn under way is not finished with sectors from after it.
        for (CChannelPipeline& channel : channels)
            channel.AbandonTurn();
        return;
    }

    // A profile or a set-up may have named another kind of camera than the buffers were made for.
    const bool hasSectors = SectorsPerTurn(owner.icpSlot[0].Get()) > 1;
    if (hasSectors != (SectorsPerTurn(channels[0].GetPlan().icp) > 1))
        return;
    if (hasSectors)
        AssembleSectors(frame);
    else
        ProcessWholeImage(frame);
}

void CPRO::ProcessWholeImage(const Frame& frame)
{
    const ChannelImage& image = channels[0].GetPlan().image;
    if (frame.bytes.size() != image.GetPixelCount() * sizeof(uint16_t))
        return;

    ImageInfo info = MakeImageInfo();
    info.width = image.imageWidth;
    info.height = image.imageHeight;
    info.imageNumber = frame.slotIndex;
    info.seconds = frame.details.time.seconds;
    info.milliseconds = frame.details.time.milliseconds * 1000U; // Applications have come to rely on it.
    info.azimuthStart = 0;
    info.azimuthEnd = kFullTurn;
    channels[0].chain.ProcessImage(frame.GetPixels(), info);
}

void CPRO::ReportReplacedImage(const Frame& frame)
{
    SignalBack(owner, frame);
    ReportDroppedImage(frame.slotIndex);
}

void CPRO::ReportDroppedImage(int32_t imageNumber)
{
    callbacks.PostEvent(EVT_ERROR, EVT_ERROR_NO_BUFFER, ++droppedImages, imageNumber);
}

} // namespace ZRV::SDK
