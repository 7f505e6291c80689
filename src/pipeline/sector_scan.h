// The sector scan of the Korvex M: the camera scans chosen angles only, and a background fills in the rest.
#pragma once

#include "camera/footer.h"
#include "foundation/byte_buffer.h"
#include "foundation/heap_list.h"
#include "link/serial_link.h"

#include <quorvan/sector_scan.h>

#include <array>
#include <optional>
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

    /// Each choice of ranges has a number of its own, so that a pass is composed with the ranges it was scanned under
    /// even when the application has chosen others since.
    uint64_t GetChoice() const { return choiceNumber; }
    /// The choice, of the one in force when a pass began and those after it, that a pass which brought these camera
    /// sectors (one bit each, as in the mask) has every chosen sector of. Nothing when it lacks a sector of each.
    std::optional<uint64_t> FindChoiceScanned(uint32_t scannedSectors, uint64_t firstChoice);

    enum class Stored
    {
        Untouched,
        Written,
        Uncomposable ///< A pass whose ranges have been forgotten since, or that has no background to be filled from.
    };
    /// Completes a pass of chosen sectors in place with the ranges of its choice, or, without one, keeps a whole
    /// panorama as a background. A pass that was placed turned by 180 degrees has its chosen columns mirrored.
    Stored StorePanoramicImage(std::span<uint16_t> pixels, size_t width, std::optional<uint64_t> choice,
                               bool reversed = false);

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

    /// Keeps the ranges as the newest choice.
    void RememberChoice(std::span<const SectorRange> ranges);
    /// @return Nothing when the choice has been forgotten.
    std::optional<std::vector<SectorRange>> GetChoiceRanges(uint64_t choice);

    /// These answer false when the background should be a whole panorama and there is none yet; ProcessBuffer()
    /// also while the scan waits for one, and then leaves the pass as it was.
    bool ProcessBuffer(std::span<uint16_t> pixels, size_t width, const std::vector<SectorRange>& ranges, bool reversed);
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
    /// The latest choices, sorted, with the sectors that each chooses. A pass is composed on the processing thread
    /// while the next one is scanned, so a few are enough for the application to change its mind meanwhile.
    struct Choice
    {
        uint64_t number = 0;
        uint32_t mask = 0;
        std::vector<SectorRange> ranges;
    };
    static constexpr size_t kChoicesKept = 8;
    std::array<Choice, kChoicesKept> choices{};
    std::atomic<uint64_t> choiceNumber = 0; ///< Of the newest; 0 is no choice.

    Threading::CCriticalSection backgroundLock;
    bool usePanoramicBackground = false;
    CByteBuffer background;

    Threading::CCriticalSection panoramaLock;
    CByteBuffer storedPanorama;
};

} // namespace ZRV::SDK
