// Building the processing part, and preparing and freeing its buffers.
#include "pipeline/processing_part.h"

#include "foundation/logger.h"
#include "link/serial_commands.h"

namespace ZRV::SDK
{

// In these initialisers `owner` and `serial` are the parameters, as the members of those names are
// declared later and not yet set. `callbacks` is the first member, so it exists before the parts
// that refer to it.
CPRO::CPRO(DeviceState& owner, CSerialLink& serial, std::span<ChannelImaging, kMaxChannels> imaging)
    : sectorScan(owner, serial),
      surveillance([this](SurveillanceResults& results) { callbacks.DispatchEvent(EVT_ALARMS, {&results}); }),
      channels{{{owner, 0, imaging[0], callbacks, sectorScan}, {owner, 1, imaging[1], callbacks, sectorScan}}},
      owner(owner), serial(serial), imaging(imaging), footerDecoder(owner, callbacks, surveillance)
{
    transitBuffers.SetCallback(std::make_unique<CCallbackMethod<CPRO, const Frame&, int32_t*>>(this, &CPRO::OnFrame));
}

CPRO::~CPRO()
{
    const CSectorScan::Interruption interruption(sectorScan);
    callbacks.Close();
    // Stopped before the memory is freed, since OnFrame() works with the buffers on that thread.
    transitBuffers.Stop();
    if (prepared)
        FreeMemory();
}

bool CPRO::PrepareProcessing()
{
    if (prepared)
        return true;
    Logger().Log(LogLevel::Traffic, "Prepare processing");
    skipFrames = false;
    // Frozen before PrepareChannels() reads it, so that the buffers fit the geometry they were
    // planned from. After a failure FreeMemory() thaws it and drops the channels already built.
    owner.channelImage.SetFrozen(true);
    if (!PrepareChannels())
    {
        FreeMemory();
        return false;
    }
    droppedImages = 0;
    takesWholeImages = !channels[0].GetPlan().HasSectors();
    prepared = true;
    reportedFault.clear();
    ReadCountRanges();
    return true;
}

bool CPRO::PrepareChannels()
try
{
    if (owner.cameraType == CameraType::KorvexM)
        footerDecoder.positionCheck = CPositionCheck::FromConfig();

    // Every frame tries again after a failure, so all sizes are checked before anything is built.
    preparedChannels = owner.channelCount;
    std::array<ChannelPlan, kMaxChannels> plans;
    for (int32_t channel = 0; channel < preparedChannels; ++channel)
    {
        // This is a copy: the value put in for a negative one counts for the plan, and the slot
        // keeps its own.
        ICP icp = owner.icpSlot[channel].Get();
        if (icp.enabled < 0 && owner.cameraType == CameraType::KorvexU)
            icp.enabled = 1;
        const ChannelImage image = owner.channelImage.Get(channel);
        const auto plan = ChannelPlan::Make(icp, image, channels[channel].IsSectorProcessingOnly());
        if (!plan)
        {
            ReportUnpreparedChannel(channel, FindSizeFault(icp, image, false));
            return false;
        }
        plans[channel] = *plan;
    }

    const auto cancelled = [this] { return transitBuffers.ShouldCallerStop(); };
    for (int32_t channel = 0; channel < preparedChannels; ++channel)
        if (!channels[channel].Prepare(plans[channel], lostSectorValue, cancelled))
            return false;
    return true;
}
catch (...)
{
    // A failed allocation ends here too, and PrepareProcessing() then cleans up as after any other
    // failure.
    return false;
}

void CPRO::ReportUnpreparedChannel(int32_t channel, const SizeFault& fault)
{
    // The next frame tries again, and meets the same cause until the record changes.
    std::string cause =
        FormatText("Processing of channel %d cannot be prepared: %s is %d", channel, fault.field, fault.value);
    // The whole text is compared, so another channel, field or value is reported anew.
    if (cause == reportedFault)
        return;
    reportedFault = std::move(cause);
    Logger().LogStr(LogLevel::Failure, "%s", reportedFault.c_str());
}

void CPRO::ReadCountRanges()
{
    const auto read = [this](VaVariable endVariable, VaVariable startVariable, int64_t& range) {
        int32_t end = 0;
        int32_t start = 0;
        const bool endRead = SerialGetVA(serial, endVariable, end) == QC_OK;
        const bool startRead = SerialGetVA(serial, startVariable, start) == QC_OK;
        // A pair that is equal or only half read leaves the range as it was. The difference is
        // taken in 64 bits, where it cannot overflow, and keeps its sign: from 2000 to -6000 is
        // -8000.
        if (endRead && startRead && end != start)
            range = int64_t{end} - start;
    };
    if (GetFooterKind(owner.cameraType) != FooterKind::Single)
        return;
    read(VaVariable::BearingCountsEnd, VaVariable::BearingCountsStart, footerDecoder.bearingRange);
    read(VaVariable::TiltCountsEnd, VaVariable::TiltCountsStart, footerDecoder.tiltRange);
}

void CPRO::FreeMemory()
{
    Logger().Log(LogLevel::Result, "free memory");
    // A processing thread may be waiting for the camera on the sector scan's behalf.
    const CSectorScan::Interruption interruption(sectorScan);
    takesWholeImages = false;
    for (CChannelPipeline& channel : channels)
        channel.Free();
    prepared = false;
    // Comes last, so that the geometry cannot change while buffers made for it remain.
    owner.channelImage.SetFrozen(false);
}

void CPRO::ThawGeometry()
{
    owner.channelImage.SetFrozen(false);
}

bool CPRO::KeepGeometryIfUnchanged()
{
    // Without buffers there is nothing that could no longer fit, and the geometry stays thawed.
    if (!prepared)
        return true;
    bool unchanged = preparedChannels == owner.channelCount;
    for (int32_t channel = 0; unchanged && channel < preparedChannels; ++channel)
    {
        const ChannelPlan& plan = channels[channel].GetPlan();
        // The same size is not enough: a channel that went from sectors to whole images, or back,
        // needs another plan.
        unchanged = plan.image == owner.channelImage.Get(channel) &&
                    plan.HasSectors() == DeliversSectors(owner.icpSlot[channel].Get());
    }
    owner.channelImage.SetFrozen(unchanged);
    return unchanged;
}

void CPRO::ApplyOrientation()
{
    // Held from reading the record until the chain is set, so that two callers cannot leave the
    // older answer in place.
    const std::scoped_lock guard(orientationLock);
    const ICP icp = owner.icpSlot[0].Get();
    // The two wishes cancel each other: a request together with mode 1 gives unturned images, and
    // either alone turns them. With one sector or none the chain turns the whole image.
    channels[0].chain.SetReversed(owner.orientationRequested != (icp.acquisition_mode == 1), icp.sector_count <= 1);
}

} // namespace ZRV::SDK
