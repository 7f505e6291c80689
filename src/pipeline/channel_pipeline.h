// One channel's way from sectors to delivered images: its buffers, its turn in progress and its processing thread.
#pragma once

#include "foundation/clock.h"
#include "imaging/gpu_correction.h"
#include "pipeline/image_chain.h"
#include "pipeline/panorama_queues.h"
#include "pipeline/sector_placer.h"
#include "pipeline/sector_scan.h"

namespace ZRV::SDK
{

/// What a channel was prepared for. The frame path reads nothing else, so it stays true to the buffers whatever
/// happens to the instance's settings meanwhile.
struct ChannelPlan
{
    /// @return Nothing when the sizes cannot work.
    static std::optional<ChannelPlan> Make(const ICP& icp, const ChannelImage& image, bool sectorProcessingOnly);

    bool HasSectors() const { return DeliversSectors(icp); }
    size_t CountSectorPixels() const { return HasSectors() ? size_t{1} * icp.sector_width * icp.sector_height : 0; }

    ICP icp{};
    ChannelImage image;
    bool sectorsOnly = false;
};

/// A channel's sector as it arrived.
struct ReceivedSector
{
    SectorEntry entry;
    std::span<uint16_t> pixels;
    uint64_t bytesToFrameEnd = 0;
    const uint8_t* footer = nullptr;
    TimeStamp time;
};

/// For the transit thread, and for whoever prepares or frees it while that is stopped. The public members are for
/// any thread.
class CChannelPipeline
{
public:
    CChannelPipeline(DeviceState& owner, int32_t channel, ChannelImaging& imaging, CCallbackList& callbacks,
                     CSectorScan& sectorScan);

    /// Throws when memory or a thread cannot be had, and is then to be freed.
    /// @return False when `cancelled` ended the wait for the graphics processor.
    bool Prepare(const ChannelPlan& newPlan, int32_t lostSectorValue, const std::function<bool()>& cancelled);

    /// Waits until the panoramas that are complete have been delivered.
    void Free();

    const ChannelPlan& GetPlan() const { return plan; }
    SectorEntry MakeEntry() const { return {plan.icp, imageCounter, plan.sectorsOnly}; }

    /// Checks a usable sector against the turn, corrects and places it, and hands a complete panorama on.
    void AddSector(const ReceivedSector& sector);
    void RejectSector(const SectorEntry& entry);

    /// Ignores sectors until the next turn starts.
    void AbandonTurn();

    CImageChain chain;
    CGpuCorrection gpuCorrection;
    Platform::Event nucDoneEvent;
    std::atomic<bool> nucDone = false;             ///< Set before the event, which only wakes whoever waits for it.
    std::atomic<uint8_t> sectorProcessingOnly = 0; ///< For the next preparation, kept as the application gave it.
    bool IsSectorProcessingOnly() const { return sectorProcessingOnly != 0; }

private:
    void ProcessingThread();
    void ProcessPanorama(PanoramaBuffer& buffer, CImageChain::Copied& copied);

    /// May give the entry the number of its turn. @return Whether the sector belongs to a turn that is followed.
    bool FollowSequence(SectorEntry& entry);
    /// Whether the sector, though not the first of a turn, shows that the camera has begun another.
    bool BeginsAnotherTurn(const SectorEntry& entry) const;
    /// At the first sector of a turn, or the first that came of it.
    void StartTurn(const SectorEntry& entry);
    /// A turn or a pass that the front buffer received sectors of, and that will not be handed on.
    void ReportUnfinished();
    void RaiseRawSector(const ReceivedSector& sector);
    void PlaceSector(const ReceivedSector& sector, PanoramaBuffer& buffer, bool staring);
    void DropSector(const SectorEntry& entry, bool staring, bool followsTurn);
    void EndPass(const SectorEntry& entry, bool composing);
    void AbandonPass();
    enum class Completed
    {
        Turn,
        Staring,
        Pass ///< Of the sector scan.
    };
    void CompletePanorama(const SectorEntry& entry, TimeStamp time, Completed what, uint64_t choice = 0);
    void ShowUnplacedAsLost(PanoramaBuffer& buffer);
    void PostError(int32_t kind, int64_t value, int32_t imageNumber);

    DeviceState& owner;
    const int32_t channel;
    ChannelImaging& imaging;
    CCallbackList& callbacks;
    CSectorScan& sectorScan;

    ChannelPlan plan;
    std::optional<CSectorPlacer> placer;
    std::optional<CPanoramaQueues> queues;
    Threading::CMethodThread<CChannelPipeline> processingThread{*this, &CChannelPipeline::ProcessingThread};

    /// The last sector that the front buffer received since it was last handed on: a pass of the sector scan takes
    /// its number and time.
    struct PlacedSector
    {
        SectorEntry entry;
        TimeStamp time;
    };
    std::optional<PlacedSector> lastPlaced;
    uint32_t passSectors = 0; ///< The camera sectors that the pass has placed, one bit each.
    uint64_t passChoice = 0;  ///< The sector scan's choice of ranges when the pass began.

    /// The number of the turn or pass that the front buffer has received sectors of since it was last handed on.
    std::optional<int32_t> unfinished;
    int32_t turnNumber = 0; ///< Of the turn that is followed.

    bool turnStarted = false;
    bool turnDropped = false; ///< For want of a buffer: its sectors are followed and raised, but not placed.
    int32_t lastSectorIndex = 0;
    uint32_t imageCounter = 0;
    std::atomic<uint32_t> droppedTurns = 0; ///< Also for the processing thread, for a pass it cannot compose.
    std::vector<bool> placedOnGpu; ///< Which shares of the panorama this turn has given the graphics processor.
};

} // namespace ZRV::SDK
