#include "pipeline/channel_pipeline.h"

#include "camera/sizing.h"
#include "foundation/logger.h"
#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

/// The sector scan names the camera's sectors by bits of one word.
constexpr uint32_t kMaskBits = 32;

/// Gives a panorama buffer back once, to whichever asks first: the chain once it has copied the pixels, or the
/// processing thread after a chain that never came to that.
class BufferReturn final : public CImageChain::Copied
{
public:
    BufferReturn(CPanoramaQueues& queues, PanoramaBuffer& buffer) : queues(queues), buffer(buffer) {}

    void Invoke() override
    {
        if (!std::exchange(given, true))
            queues.RecycleBuffer(buffer);
    }

private:
    CPanoramaQueues& queues;
    PanoramaBuffer& buffer;
    bool given = false;
};

} // namespace

std::optional<ChannelPlan> ChannelPlan::Make(const ICP& icp, const ChannelImage& image, bool sectorProcessingOnly)
{
    if (!DeliversSectors(icp))
        return image.GetPixelCount() != 0 ? std::optional(ChannelPlan{icp, image}) : std::nullopt;
    const auto checked = CheckSectorGeometry(icp, image);
    return checked ? std::optional(ChannelPlan{*checked, image, sectorProcessingOnly}) : std::nullopt;
}

CChannelPipeline::CChannelPipeline(DeviceState& owner, int32_t channel, ChannelImaging& imaging,
                                   CCallbackList& callbacks, CSectorScan& sectorScan)
    : chain(owner, channel, imaging, callbacks), gpuCorrection(channel), owner(owner), channel(channel),
      imaging(imaging), callbacks(callbacks), sectorScan(sectorScan)
{
}

bool CChannelPipeline::Prepare(const ChannelPlan& newPlan, int32_t lostSectorValue,
                               const std::function<bool()>& cancelled)
{
    plan = newPlan;
    imageCounter = droppedTurns = 0;
    lastPlaced.reset();
    unfinished.reset();
    passSectors = 0;
    turnNumber = 0;
    if (plan.sectorsOnly)
        return true;
    chain.Prepare(plan.image, !plan.HasSectors() && plan.image.pixelRatio > 1);
    if (!plan.HasSectors())
        return true;

    placer.emplace(plan.icp, plan.image.GetPixelMask());
    queues.emplace(plan.image.GetPixelCount(), lostSectorValue);
    placedOnGpu.assign(std::max(plan.icp.display_count, 0), false);
    if (!processingThread.Start())
        throw exception_bad_alloc();
    if (GetPlacementMethod(plan.icp) != PlacementMethod::Gpu)
        return true;

    if (gpuCorrection.Create(chain.instanceName, plan.icp, cancelled))
        gpuCorrection.Setup(owner.icpSlot[channel]);
    else if (cancelled())
        return false;
    else
    {
        plan.icp.method = static_cast<int32_t>(PlacementMethod::Serial);
        owner.icpSlot[channel].Update([&](ICP& icp) { icp.method = plan.icp.method; });
    }
    return true;
}

void CChannelPipeline::Free()
{
    // The turn under way goes with its buffer.
    ReportUnfinished();
    if (processingThread.IsRunning())
        queues->PushReadyBuffer(nullptr);
    processingThread.Wait();
    queues.reset();
    placer.reset();
    chain.Free();
    gpuCorrection.Delete();
}

void CChannelPipeline::ProcessingThread()
{
    while (PanoramaBuffer* const buffer = queues->WaitForReadyBuffer())
    {
        // The buffer goes back as soon as the chain has its copy, and not after the callbacks: while they run, the
        // next turn or staring image can be assembled in it rather than dropped.
        BufferReturn recycle(*queues, *buffer);
        ProcessPanorama(*buffer, recycle);
        recycle();
    }
}

void CChannelPipeline::ProcessPanorama(PanoramaBuffer& buffer, CImageChain::Copied& copied)
try
{
    if (buffer.staring)
        return chain.ProcessStaringImage(buffer.pixels, buffer.info, &copied);
    if (channel == 0)
    {
        const auto choice = buffer.composed ? std::optional(buffer.choice) : std::nullopt;
        const auto stored = sectorScan.StorePanoramicImage(buffer.pixels, buffer.info.width, choice, buffer.reversed);
        if (stored == CSectorScan::Stored::Uncomposable)
            return PostError(EVT_ERROR_NO_BUFFER, ++droppedTurns, buffer.info.imageNumber);
        if (stored == CSectorScan::Stored::Written)
            buffer.written = PixelExtent::Whole(buffer.pixels.size());
    }
    chain.ProcessImage(buffer.pixels, buffer.info, &copied);
}
catch (...)
{
    // That costs this image, and must not end the capture.
}

void CChannelPipeline::AddSector(const ReceivedSector& received)
{
    ReceivedSector sector = received;
    SectorEntry& entry = sector.entry;
    const bool staring = owner.stare[channel].IsActive();
    const bool composing = sectorScan.IsComposing();
    const bool followsTurn = !staring && !composing;
    EndPass(entry, composing);
    if (followsTurn && !FollowSequence(entry))
        return;
    // A staring image takes the buffer of the turn under way.
    if (staring)
        ReportUnfinished();
    if (turnStarted || !followsTurn)
        RaiseRawSector(sector);
    lastSectorIndex = entry.sectorIndex;

    // A raw sector needs no buffer, so a dropped turn or pass still raises them all, but places nothing.
    PanoramaBuffer* const buffer = queues && (staring || !turnDropped) ? queues->PeekFreeBuffer() : nullptr;
    if (buffer == nullptr && !plan.sectorsOnly)
        return DropSector(entry, staring, followsTurn);
    if (buffer != nullptr)
        PlaceSector(sector, *buffer, staring);
    // A pass may begin before the application tells the mode, as a turn that lacks sectors.
    if (buffer != nullptr && !staring)
    {
        // A pass goes on into the sectors of a later turn, and is handed on under the latest number: the earlier one
        // is never delivered. The library's own numbers name passes, and the first sector of one has that of the last.
        if (entry.numberedByCamera && unfinished != entry.imageNumber)
            ReportUnfinished();
        unfinished = entry.imageNumber;
        if (passSectors == 0)
            passChoice = sectorScan.GetChoice();
        passSectors |= uint32_t{1} << (static_cast<uint32_t>(entry.sectorIndex - entry.firstSector) % kMaskBits);
    }
    if (buffer != nullptr && composing)
        lastPlaced = PlacedSector{entry, sector.time};

    const bool turnEnded = !composing && turnStarted && entry.IsLastOfTurn();
    if (buffer != nullptr && (staring || turnEnded))
        CompletePanorama(entry, sector.time, staring ? Completed::Staring : Completed::Turn);
    else if (!staring && turnEnded)
        ++imageCounter;
}

void CChannelPipeline::DropSector(const SectorEntry& entry, bool staring, bool followsTurn)
{
    // A staring image is one frame; a turn or a pass is dropped whole, and reported once.
    if (staring)
        AbandonTurn();
    if (staring || !std::exchange(turnDropped, true))
    {
        AbandonPass();
        PostError(EVT_ERROR_NO_BUFFER, ++droppedTurns, entry.imageNumber);
    }
    // A turn that the library numbers keeps its number.
    if (followsTurn && entry.IsLastOfTurn())
        ++imageCounter;
}

void CChannelPipeline::EndPass(const SectorEntry& entry, bool composing)
{
    // A scan has no last sector: a pass has come round when the index falls back, and this sector begins the next.
    // A pass is complete only with every sector of the ranges that it was scanned under, which may be those chosen
    // before or after its start. Once the application has ended the scan, a whole turn that begins completes the last
    // pass; one that began while the scan seemed to go on goes on; and any other sector leaves the pass unfinished.
    // All before this sector is placed. A scan that stopped for want of a background has no pass to give.
    const bool cameRound = composing && entry.sectorIndex <= lastSectorIndex;
    if (cameRound)
        turnDropped = false;
    const bool scanEnded = !composing && entry.IsFirstOfTurn() && !sectorScan.IsRestartPending();
    const auto choice =
        lastPlaced && (cameRound || scanEnded) ? sectorScan.FindChoiceScanned(passSectors, passChoice) : std::nullopt;
    if (choice)
        CompletePanorama(lastPlaced->entry, lastPlaced->time, Completed::Pass, *choice);
    else if (cameRound && plan.sectorsOnly)
        ++imageCounter;
    else if (cameRound)
        AbandonPass(); // One cut short would show an earlier pass where it lacks sectors.
    else if (composing || !lastPlaced)
        return;
    else if (lastPlaced->entry.IsFirstOfTurn() && entry.sectorIndex == lastPlaced->entry.sectorIndex + 1)
    {
        turnNumber = lastPlaced->entry.imageNumber;
        lastPlaced.reset();
        passSectors = 0;
        turnStarted = true;
    }
    else
        AbandonTurn();
}

void CChannelPipeline::AbandonTurn()
{
    turnStarted = turnDropped = false;
    AbandonPass();
}

void CChannelPipeline::AbandonPass()
{
    ReportUnfinished();
    passSectors = 0;
    // What the pass placed must not pass for the next one's where that loses a sector.
    if (std::exchange(lastPlaced, std::nullopt) && queues)
        if (PanoramaBuffer* const buffer = queues->PeekFreeBuffer())
            queues->RestoreWritten(*buffer);
}

void CChannelPipeline::RejectSector(const SectorEntry& entry)
{
    Logger().LogU16(LogLevel::Failure, "Wrong Size or ImgType %X", entry.imageType);
    PostError(EVT_ERROR_WRONG_IMAGE, entry.imageType, static_cast<int32_t>(imageCounter + 1));
}

bool CChannelPipeline::FollowSequence(SectorEntry& entry)
{
    const bool begins = entry.IsFirstOfTurn() || BeginsAnotherTurn(entry);
    if (!begins && ((!turnStarted && !plan.sectorsOnly) || !entry.IsInTurn(entry.sectorIndex)))
        return false;

    // A turn that the library numbers, cut short, keeps its number: the one that follows has one of its own.
    if (begins && !entry.numberedByCamera && entry.imageNumber == turnNumber)
    {
        imageCounter = static_cast<uint32_t>(turnNumber);
        entry.imageNumber = turnNumber + 1;
    }
    // The sectors lost at the end of a turn show at the next, as do those at its start. After staring the last index
    // is no sector's, and says nothing about what was lost.
    const int32_t gap = entry.sectorIndex - lastSectorIndex - 1;
    if ((turnStarted || plan.sectorsOnly) && entry.IsInTurn(lastSectorIndex) && gap != 0 && gap != -entry.sectorCount)
        PostError(EVT_ERROR_LOST_SECTORS, gap < 0 ? gap + entry.sectorCount : gap, entry.imageNumber);
    if (begins)
        StartTurn(entry);
    return true;
}

bool CChannelPipeline::BeginsAnotherTurn(const SectorEntry& entry) const
{
    // Once the turn's own sectors have been lost to its end, those of the next must not be taken for them.
    if (!turnStarted || !entry.IsInTurn(entry.sectorIndex))
        return false;
    if (entry.numberedByCamera)
        return entry.imageNumber != turnNumber;
    return entry.IsInTurn(lastSectorIndex) && entry.sectorIndex < lastSectorIndex;
}

void CChannelPipeline::StartTurn(const SectorEntry& entry)
{
    // Posted after the sectors that it lost, so that it is the last word if posts pile up past what can wait.
    ReportUnfinished();
    // A turn that was cut short left its sectors in the buffer, or in the graphics processor's image; where this one
    // loses a sector they must not pass for its own.
    if (PanoramaBuffer* const buffer = queues ? queues->PeekFreeBuffer() : nullptr)
        queues->RestoreWritten(*buffer);
    std::fill(placedOnGpu.begin(), placedOnGpu.end(), false);
    passSectors = 0;
    turnStarted = true;
    turnDropped = false;
    turnNumber = entry.imageNumber;
}

void CChannelPipeline::ReportUnfinished()
{
    // The turn's last sector never came, so it cannot be handed on; but its number must not vanish unheard.
    if (const auto number = std::exchange(unfinished, std::nullopt))
        PostError(EVT_ERROR_NO_BUFFER, ++droppedTurns, *number);
}

void CChannelPipeline::RaiseRawSector(const ReceivedSector& sector)
{
    EventData event{sector.pixels.data(), sector.bytesToFrameEnd};
    event.info.imageNumber = sector.entry.imageNumber;
    event.info.seconds = sector.time.seconds;
    event.info.milliseconds = sector.time.milliseconds;
    event.info.sectorCount = sector.entry.sectorCount;
    event.info.sectorIndex = sector.entry.sectorIndex;
    event.extra = reinterpret_cast<uintptr_t>(sector.footer);
    callbacks.DispatchEvent(OnChannel(EVT_RAW_SECTOR, channel), event);
}

void CChannelPipeline::PlaceSector(const ReceivedSector& sector, PanoramaBuffer& buffer, bool staring)
{
    const SectorEntry& entry = sector.entry;
    SectorInHand inHand{sector.pixels, entry.sectorIndex, staring, IsCorrectedOnGpu(plan.icp) && !staring};
    imaging.ProcessSector(inHand, plan.icp);

    const Placement placement{sector.pixels, buffer.pixels, entry.side, chain.IsReversed()};
    const int32_t inTurn = entry.sectorIndex - entry.firstSector;
    if (staring)
        buffer.written = buffer.written.Join(placer->PlaceStaringSector(placement, GetPlacementMethod(plan.icp)));
    else if (!inHand.gpuPath)
        buffer.written = buffer.written.Join(placer->PlaceSector(
            placement, placement.reversed ? entry.sectorCount - 1 - inTurn : inTurn, GetPlacementMethod(plan.icp)));
    else if (plan.icp.enabled > 0 && inTurn >= 0 && inTurn < std::ssize(placedOnGpu))
    {
        gpuCorrection.Apply(entry.sectorIndex, sector.pixels.data(), inHand.graphics.handle);
        placedOnGpu[inTurn] = true;
    }
}

void CChannelPipeline::CompletePanorama(const SectorEntry& entry, TimeStamp time, Completed what, uint64_t choice)
{
    const bool staring = what == Completed::Staring;
    lastPlaced.reset();
    passSectors = 0;
    unfinished.reset();
    Logger().LogInt(LogLevel::Result, "Panoramic Image %d completed", entry.imageNumber);
    PanoramaBuffer& buffer = *queues->PopFreeBuffer();
    if (IsCorrectedOnGpu(plan.icp) && !staring)
    {
        gpuCorrection.GetImage(buffer.pixels.data());
        buffer.written = PixelExtent::Whole(buffer.pixels.size());
        ShowUnplacedAsLost(buffer);
        // The graphics processor's maps know nothing of the orientation, so its image is turned here.
        if (chain.IsReversed())
            std::ranges::reverse(
                std::span(buffer.pixels).first(std::min(buffer.pixels.size(), plan.image.GetPixelCount())));
        if (const auto fill = queues->GetFillWord())
            gpuCorrection.ClearImage(*fill);
    }

    ImageInfo info = MakeImageInfo();
    info.imageNumber = entry.imageNumber;
    info.sectorCount = entry.sectorCount;
    info.sectorIndex = entry.sectorIndex;
    info.seconds = time.seconds;
    info.milliseconds = time.milliseconds;
    info.width = plan.image.imageWidth;
    info.height = plan.image.imageHeight;
    info.azimuthStart = 0;
    info.azimuthEnd = kFullTurn;
    if (staring)
        owner.stare[channel].FillImageInfo(info, plan.icp, entry.sectorCount, owner.GetStareExtent(channel));

    buffer.info = info;
    buffer.staring = staring;
    buffer.composed = what == Completed::Pass;
    buffer.choice = choice;
    buffer.reversed = chain.IsReversed();
    imageCounter = entry.imageNumber;
    queues->PushReadyBuffer(&buffer);
}

void CChannelPipeline::ShowUnplacedAsLost(PanoramaBuffer& buffer)
{
    // The graphics processor's image keeps what no sector of this turn has replaced.
    const size_t rowLength = plan.icp.display_width;
    const size_t share = rowLength / std::max(plan.icp.display_count, 1);
    const size_t rows = std::min<size_t>(plan.icp.display_height, buffer.pixels.size() / rowLength);
    const std::span pixels(buffer.pixels);
    for (size_t position = 0; position < placedOnGpu.size(); ++position)
        for (size_t row = 0; !placedOnGpu[position] && row < rows; ++row)
            queues->ShowAsLost(pixels.subspan(row * rowLength + position * share, share));
    std::fill(placedOnGpu.begin(), placedOnGpu.end(), false);
}

void CChannelPipeline::PostError(int32_t kind, int64_t value, int32_t imageNumber)
{
    callbacks.PostEvent(OnChannel(EVT_ERROR, channel), kind, value, imageNumber);
}

} // namespace ZRV::SDK
