// Taking a rotating camera's frame apart into its channels' sectors.
#include "foundation/logger.h"
#include "pipeline/processing_part.h"

namespace ZRV::SDK
{
namespace
{

/// From the footer's first byte to the frame's end. Empty unless that holds a whole footer.
Bytes FindFooter(Bytes frame, int64_t footerOffset, CameraType type)
{
    if (footerOffset < 0 || std::cmp_greater(footerOffset, frame.size() / sizeof(uint16_t)))
        return {};
    const Bytes rest = frame.subspan(footerOffset * sizeof(uint16_t));
    return rest.size() >= GetFooterSize(GetFooterKind(type)) ? rest : Bytes();
}

/// Whether the camera, and not the record, has the last word on the size of the panorama.
bool AnnouncesGeometry(CameraType type, const ICP& icp)
{
    return type != CameraType::KorvexU && (icp.enabled == 0 || IsKorvexSX(type));
}

/// Why a footer's geometry cannot be trusted, or null when it can.
const char* FindImplausibleGeometry(const SectorEntry& entry, size_t frameSize, CameraType type)
{
    // With fewer than two sectors no footer would be read again, so no later one could put it right.
    if (entry.sectorCount < 2)
        return "fewer than two sectors";
    if (!IsUsableSize(entry.width, entry.height))
        return "an image size that cannot be processed";
    const size_t sectorSize = sizeof(uint16_t) * entry.sectorWidth * entry.sectorHeight;
    if (sectorSize + GetFooterSize(GetFooterKind(type)) > frameSize)
        return "sectors larger than the frame";
    return nullptr;
}

/// Logs a change of geometry with the footer that announced it, or, with a reason, its refusal.
void LogGeometryChange(const ICP& old, const SectorEntry& entry, Bytes footer, const char* refusal = nullptr)
{
    if (refusal == nullptr)
        Logger().Log(LogLevel::Result, "Geometry changed from %d x %d (%d sectors) to %d x %d (%d sectors)", old.width,
                     old.height, old.sector_count, entry.width, entry.height, entry.sectorCount);
    else
        Logger().Log(LogLevel::Result, "Geometry change from %d x %d (%d sectors) to %d x %d (%d sectors) refused: %s",
                     old.width, old.height, old.sector_count, entry.width, entry.height, entry.sectorCount, refusal);
    if (Logger().Wants(LogLevel::Detail))
        Logger().LogStr(LogLevel::Detail, "Footer = %s ", FormatFooterHexDump(footer).c_str());
}

void TakeGeometry(ICP& icp, const SectorEntry& entry)
{
    icp.width = icp.display_width = static_cast<int32_t>(entry.width);
    icp.height = icp.display_height = static_cast<int32_t>(entry.height);
    icp.sector_count = icp.display_count = entry.sectorCount;
    icp.sector_width = entry.sectorWidth;
    icp.sector_height = entry.sectorHeight;
}

} // namespace

void CPRO::AssembleSectors(const Frame& frame)
{
    const CameraType type = owner.cameraType;
    std::array<SectorEntry, kMaxChannels> storage;
    const auto entries = std::span(storage).first(std::min<int32_t>(preparedChannels, owner.channelCount));
    SectorCountLimits limits;
    for (size_t channel = 0; channel < entries.size(); ++channel)
    {
        const ICP& icp = channels[channel].GetPlan().icp;
        entries[channel] = channels[channel].MakeEntry();
        limits.icpSectorCount = std::max(limits.icpSectorCount, static_cast<uint16_t>(icp.sector_count));
        limits.maximumCount = std::max(limits.maximumCount, icp.maximum_count);
    }

    const Bytes footer = FindFooter(frame.bytes, footerOffset, type);
    if (footer.empty())
        return channels[0].RejectSector(entries[0]);
    footerDecoder.OnFrameFooter(footer, type, limits, entries);
    if (!entries[0].CarriesSector() || !FollowGeometry(frame, footer, entries[0]))
        return;

    // The offsets are read once: a set-up may change them meanwhile.
    std::array<ReceivedSector, kMaxChannels> sectors;
    for (size_t channel = 0; channel < entries.size(); ++channel)
    {
        const uint64_t offset = owner.channelOffset[channel];
        const size_t count = channels[channel].GetPlan().CountSectorPixels();
        const auto pixels = frame.GetPixels();
        if (offset > pixels.size() || count > pixels.size() - offset)
            return channels[channel].RejectSector(entries[channel]);
        sectors[channel] = {entries[channel], pixels.subspan(offset, count),
                            frame.bytes.size() - offset * sizeof(uint16_t), footer.data(), frame.details.time};
    }

    for (int32_t channel = 0; channel < std::ssize(entries); ++channel)
    {
        if (!entries[channel].IsUsable())
            channels[channel].RejectSector(entries[channel]);
        else if (FollowCameraCorrection(channel, entries[channel]))
            channels[channel].AddSector(sectors[channel]);
        else
            return AbandonLaterTurns(channel, entries);
    }
}

void CPRO::AbandonLaterTurns(int32_t correctedChannel, std::span<const SectorEntry> entries)
{
    // The frame ends at the channel that reports the correction, so the later ones that it covers would lose a sector.
    for (size_t channel = correctedChannel + 1; channel < entries.size(); ++channel)
        if (entries[channel].footerFlag)
            channels[channel].AbandonTurn();
}

bool CPRO::FollowGeometry(const Frame& frame, Bytes footer, const SectorEntry& entry)
{
    const CameraType type = owner.cameraType;
    const ICP& icp = channels[0].GetPlan().icp;
    if (!AnnouncesGeometry(type, icp) || !entry.IsUsable() ||
        (entry.width == icp.width && entry.height == icp.height && entry.sectorCount == icp.sector_count))
        return true;

    if (entry.width == 0)
    {
        LogGeometryChange(icp, entry, footer);
        Logger().Log(LogLevel::Failure, "Unexpected new width, not applied");
        return true;
    }
    if (const char* const reason = FindImplausibleGeometry(entry, frame.bytes.size(), type))
    {
        LogGeometryChange(icp, entry, footer, reason);
        channels[0].RejectSector(entry);
        return false;
    }

    const ICP old = icp; // The change replaces the plan.
    if (!ChangeGeometry(entry))
    {
        LogGeometryChange(old, entry, footer, "the buffers for it could not be prepared");
        return false;
    }
    LogGeometryChange(old, entry, footer);
    callbacks.DispatchEvent(EVT_GEOMETRY_CHANGED, {frame.bytes.data(), frame.bytes.size()});
    return true;
}

bool CPRO::ChangeGeometry(const SectorEntry& entry)
{
    FreeMemory();
    const ICP oldIcp = owner.icpSlot[0].Get();
    const ChannelImage oldImage = owner.channelImage.Get(0);

    ICP icp = oldIcp;
    TakeGeometry(icp, entry);
    owner.icpSlot[0].Update([&](ICP& current) { TakeGeometry(current, entry); });
    owner.channelImage.Change(0, [&](ChannelImage& image) {
        image.SetSize(icp.width, icp.height);
        image.pixelRatio = ComputePixelRatio(icp);
    });
    if (!PrepareProcessing())
    {
        // The next frame prepares as before, so that its footer is read and may try again.
        owner.icpSlot[0].Set(&oldIcp);
        owner.channelImage.Change(0, [&](ChannelImage& image) { image = oldImage; });
        return false;
    }

    SetFooterPosition(FooterPosition::AfterRows(icp.sector_width, icp.sector_height));
    imaging[0].SetupChannelProcessing();
    return true;
}

bool CPRO::FollowCameraCorrection(int32_t channel, const SectorEntry& entry)
{
    CChannelPipeline& pipeline = channels[channel];
    if (pipeline.GetPlan().icp.sector_type == kVisibleSectorType || (!entry.footerFlag && !cameraIsCorrecting))
        return true;

    cameraIsCorrecting = entry.footerFlag;
    pipeline.chain.RestartImageRate();
    if (cameraIsCorrecting)
    {
        pipeline.AbandonTurn();
        callbacks.DispatchEvent(OnChannel(EVT_NUC_IN_PROGRESS, channel), {nullptr, 1});
        return false;
    }
    pipeline.nucDone = true;
    pipeline.nucDoneEvent.Set();
    callbacks.DispatchEvent(EVT_NUC_IN_PROGRESS, {nullptr, 0});
    return true;
}

} // namespace ZRV::SDK
