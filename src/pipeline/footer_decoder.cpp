#include "pipeline/footer_decoder.h"

#include "foundation/logger.h"
#include "foundation/numeric.h"
#include "status/hardware_status.h"

namespace ZRV::SDK
{

void CFooterDecoder::OnFrameFooter(Bytes footer, CameraType type, SectorCountLimits limits,
                                   std::span<SectorEntry> entries)
{
    SectorEntry& first = entries.front();
    const FooterKind kind = GetFooterKind(type);
    if (kind == FooterKind::Single)
        DecodeFooterSingle(footer, type, limits, first);
    else if (kind == FooterKind::Dual)
        DecodeFooterDual(footer, limits, entries);
    else
        ReadShortFooter(footer, limits, type, first);

    Logger().LogU16(LogLevel::Traffic, "New sector received: %d", ReadAt<uint16_t>(footer, kSectorIndexOffset));
    const FooterEventRecord record{static_cast<uint32_t>(kind), footer.data(), GetFooterSize(kind)};
    callbacks.DispatchEvent(EVT_FRAME_FOOTER, {&record, sizeof record});
    ReportCameraMode(GetCameraMode(first, type));

    const bool hasStatusBlock = IsKorvexSX(type);
    if (!first.IsUsable() || (!hasStatusBlock && type != CameraType::KorvexU))
        return;
    if (hasStatusBlock && (first.IsLastOfTurn() || owner.stare[0].IsActive()))
        UpdatePeripherals(footer, first);
    if (first.IsLastOfTurn() && CHardwareStatus::GetInstance().StoreStatusBlock(hasStatusBlock ? footer : Bytes()))
        surveillance.Wake();
}

void CFooterDecoder::DecodeFooterSingle(Bytes footer, CameraType type, SectorCountLimits limits, SectorEntry& entry)
{
    ReadSingleFooter(footer, limits, entry);
    FollowStaring(0, entry);
    if (type == CameraType::KorvexM && !positionCheck.CheckSectorPosition(entry))
    {
        entry.valid = false;
        callbacks.PostEvent(EVT_ERROR, EVT_ERROR_SECTOR_POSITION, entry.sectorIndex, entry.imageNumber);
    }
}

void CFooterDecoder::DecodeFooterDual(Bytes footer, SectorCountLimits limits, std::span<SectorEntry> entries)
{
    for (int32_t channel = 0; channel < std::ssize(entries); ++channel)
    {
        ReadDualFooter(footer, limits, channel == 1 || owner.nameMarker, entries[channel]);
        FollowStaring(channel, entries[channel]);
    }
}

void CFooterDecoder::FollowStaring(int32_t channel, const SectorEntry& entry)
{
    CStareState& stare = owner.stare[channel];
    const double tilt =
        entry.givesTilt ? entry.tiltCounts * (kFullTurn / static_cast<double>(tiltRange)) : owner.knownTilt.load();
    stare.SetDirection({entry.bearingCounts * (kFullTurn / static_cast<double>(bearingRange)), tilt});
    if (entry.IsStaring() == stare.IsActive())
        return;
    if (entry.IsStaring())
        stare.Activate(owner.GetStareExtent(channel));
    else
        stare.Reset();
}

void CFooterDecoder::ReportCameraMode(CameraMode mode)
{
    if (std::exchange(lastCameraMode, mode) != mode)
        callbacks.PostEvent(EVT_CAMERA_MODE, static_cast<uint32_t>(mode), 0, 0);
}

void CFooterDecoder::UpdatePeripherals(Bytes footer, const SectorEntry& entry)
{
    peripherics.Update(footer);
    if (peripherics.GetChangeFlags() == 0)
        return;
    EventData event{static_cast<IPeripherics*>(&peripherics), peripherics.GetStatusWord()};
    event.info.imageNumber = entry.imageNumber;
    callbacks.DispatchEvent(EVT_PERIPHERALS, event);
}

} // namespace ZRV::SDK
