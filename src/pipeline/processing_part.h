// The processing part of an instance: from the camera link's frames to the application's callbacks.
#pragma once

#include "pipeline/channel_pipeline.h"
#include "pipeline/footer_decoder.h"
#include "pipeline/transit_buffers.h"

namespace ZRV::SDK
{

/// Frames are handled on the transit thread. Another thread may prepare or free the processing only once it has
/// stopped that thread. The public members are for any thread.
class CPRO
{
public:
    using Frame = Processing::Frame;

    CPRO(DeviceState& owner, CSerialLink& serial, std::span<ChannelImaging, kMaxChannels> imaging);
    ~CPRO();

    /// One thread at a time, with a context. Each does nothing when it has been done already.
    ResultCode RegisterLinkCallbacks(void* context);
    void UnregisterLinkCallbacks(void* context);
    bool IsCapturing() const { return linkCallbacksRegistered; }

    /// Builds the buffers, maps and threads for the instance's present geometry, which is frozen until they are freed.
    bool PrepareProcessing();
    void FreeMemory();
    bool IsPrepared() const { return prepared; }

    /// Lets a set-up write the geometry while buffers exist for it. KeepGeometryIfUnchanged() then freezes it again,
    /// and answers false when the buffers no longer fit it, which are then to be freed. For a thread that keeps
    /// the buffers from being freed or prepared meanwhile.
    void ThawGeometry();
    bool KeepGeometryIfUnchanged();

    /// What the transit thread does with a frame. The result is 1 unless the processing cannot be prepared.
    void OnFrame(const Frame& frame, int32_t* result);

    /// Turns channel 0's images as the application and the record ask.
    void ApplyOrientation();

    void SetFooterPosition(FooterPosition position) { footerOffset = position.footerOffset; }

    CCallbackList callbacks;
    CSectorScan sectorScan;
    SurveillanceNotifyThread surveillance;
    std::array<CChannelPipeline, kMaxChannels> channels;

    /// On a slave, from its master's announcement of a correction until the announcement of its end. Without that
    /// end (a lost datagram, a master that went away) the slave takes frames again once no correction can still run.
    void BeginMasterCorrection();
    bool IsSkippingForMaster();

    std::atomic<bool> skipFrames = false; ///< Set by BeginMasterCorrection(), and cleared by the end.
    /// The longest time between a master's announcements of a correction and of its end: the correction behind the
    /// shutter waits 9.5 s at most for the detector, and each of its four shutter commands as long as an exchange may
    /// take, about two seconds. Tests shorten it.
    std::atomic<Duration> longestMasterCorrection{20s};
    std::atomic<int32_t> threadPriority = 0; ///< For the transit thread. 0 leaves it alone.
    std::atomic<int32_t> lostSectorValue = kMarkLostSectors;

    Processing::CTransitBuffers transitBuffers;

private:
    Guarded<Deadline> masterCorrectionEnd{Deadline(0s)};

    static uint8_t OnLinkFrame(char* data, uint64_t size, uintptr_t unused, void* user, int32_t callForm, ...);
    static uint8_t OnLinkError(int32_t code, uintptr_t unused, int32_t parameter, void* user);
    static void OnLinkInfo(void* user, int32_t kind, ...);

    bool PrepareChannels();
    void ReportUnpreparedChannel(int32_t channel, const SizeFault& fault);
    void ReadCountRanges();
    void ProcessWholeImage(const Frame& frame);
    /// A camera of whole images keeps only its newest frame waiting, and each one that it loses is reported.
    void ReportReplacedImage(const Frame& frame);
    void ReportDroppedImage(int32_t imageNumber);

    void AssembleSectors(const Frame& frame);

    /// These answer whether the frame goes on.
    bool FollowGeometry(const Frame& frame, Bytes footer, const SectorEntry& entry);
    bool FollowCameraCorrection(int32_t channel, const SectorEntry& entry);
    bool ChangeGeometry(const SectorEntry& entry);
    /// Those of the channels after the one whose sector reported the camera's correction, and that it covers too.
    void AbandonLaterTurns(int32_t correctedChannel, std::span<const SectorEntry> entries);

    DeviceState& owner;
    CSerialLink& serial;
    const std::span<ChannelImaging, kMaxChannels> imaging;
    CFooterDecoder footerDecoder;

    std::atomic<bool> linkCallbacksRegistered = false;
    std::atomic<bool> threadPriorityApplied = false;
    std::atomic<bool> prepared = false;
    std::atomic<int64_t> footerOffset = -1;
    std::atomic<bool> takesWholeImages = false; ///< While prepared for them.
    std::atomic<uint32_t> droppedImages = 0;    ///< Whole images, since the preparation.
    CCallbackMethod<CPRO, const Frame&> onImageReplaced{this, &CPRO::ReportReplacedImage};
    Platform::CriticalSection orientationLock;

    int32_t preparedChannels = 0;
    std::string reportedFault; ///< Why the last preparation failed, until one succeeds.
    bool cameraIsCorrecting = false;
};

} // namespace ZRV::SDK
