// The sector scan of the Korvex M: the camera scans chosen angles only, and a background fills in the rest.
#pragma once

#include "camera/footer.h"
#include "foundation/byte_buffer.h"
#include "foundation/heap_list.h"
#include "link/serial_link.h"

#include <quorvan/sector_scan.h>

#include <bit>
#include <vector>

namespace ZRV::SDK
{

/// One bit for each of the camera's own sectors that a range touches, counted modulo 32. Angles are 0 to 360.
uint32_t GetCameraSectorMask(std::span<const SectorRange> ranges, int32_t cameraSectors);

/// StorePanoramicImage() is for the processing thread, the rest for any thread.
/// Lock order: the background, then the panorama or the sectors. None is held while the camera is waited for.
class CSectorScan
{
public:
    /// While one exists, every wait for the camera gives up at once.
    class Interruption
    {
    public:
        explicit Interruption(CSectorScan& scan);
        Interruption(const Interruption&) = delete;
        Interruption& operator=(const Interruption&) = delete;
        ~Interruption();

    private:
        CSectorScan& scan;
    };

    CSectorScan(const DeviceState& owner, CSerialLink& serial) : owner(owner), serial(serial) {}

    ResultCode SetSettings(const SectorScanSettings& settings);
    ResultCode Start();
    ResultCode Stop();

    void SetCameraMode(CameraMode mode) { cameraMode = mode; }
    bool IsComposing() const { return IsKorvexM() && cameraMode == CameraMode::ScanningSectors; }
    /// Stopped for want of a whole panorama, to start again once one has come.
    bool IsRestartPending() const { return startPending; }
    /// Whether a pass that has come to this camera sector has all that the camera was told to scan.
    bool IsLastChosen(int32_t cameraSector) const
    {
        const uint32_t mask = cameraSectorMask;
        return mask != 0 && std::cmp_equal(cameraSector, std::bit_width(mask) - 1);
    }

    /// Completes a pass of chosen sectors in place, or keeps a whole panorama as a background.
    /// @return Whether it may have written into the pixels.
    bool StorePanoramicImage(std::span<uint16_t> pixels, size_t width, bool composed);

private:
    bool IsKorvexM() const { return owner.cameraType == CameraType::KorvexM; }
    /// Commands go only to a camera that the instance holds: after a clean-up it has none, whatever it was.
    bool CommandsKorvexM() const { return IsKorvexM() && owner.hardware.Get().has_value(); }
    bool IsBusy() const;
    bool WaitWhileBusy();
    std::vector<SectorRange> GetSortedSectors();
    ResultCode ApplySectors();
    ResultCode StartCamera();
    ResultCode StopCamera();
    void RestartWhenPending();
    void StopForPanorama();

    /// These answer false when the background should be a whole panorama and there is none yet.
    bool ProcessBuffer(std::span<uint16_t> pixels, size_t width);
    bool CreateBackground(size_t size);
    void UsePanoramicBackground(bool use);
    void ClearBackground();

    const DeviceState& owner;
    CSerialLink& serial;
    std::atomic<CameraMode> cameraMode = CameraMode::Turning;
    std::atomic<uint32_t> cameraSectorMask = 0;
    bool panoramicModeSeen = false; ///< The camera was found turning normally since the last composed panorama.

    Guarded<int32_t> interruptions;
    Platform::Event interrupted{Platform::Event::Kind::ManualReset};

    Threading::CCriticalSection commandLock; ///< Keeps a restart from overtaking the application's stop.
    bool stoppedByApplication = false;
    std::atomic<bool> startPending = false;

    Threading::CCriticalSection sectorsLock;
    CHeapList<SectorRange> sectors;

    Threading::CCriticalSection backgroundLock;
    bool usePanoramicBackground = false;
    CByteBuffer background;

    Threading::CCriticalSection panoramaLock;
    CByteBuffer storedPanorama;
};

} // namespace ZRV::SDK
