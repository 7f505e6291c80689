#include "pipeline/sector_scan.h"

#include "foundation/clock.h"
#include "foundation/numeric.h"
#include "link/serial_commands.h"

namespace ZRV::SDK
{
namespace
{

constexpr Duration kBusyPoll = 500ms;
constexpr Duration kBusyLimit = 5min;
constexpr int32_t kMaskBits = 32;

/// Values of StVariable::ChangeMode.
constexpr int32_t kStartScan = 1;
constexpr int32_t kStopScan = 2;

bool IsAngle(double degrees)
{
    return degrees >= 0 && degrees <= kFullTurn;
}

/// A range runs rightwards: one that wraps round would choose nothing, and leave the panorama all background.
bool IsRange(SectorRange range)
{
    return IsAngle(range.start) && IsAngle(range.end) && range.start <= range.end;
}

/// The camera sector in which an angle lies. On a border the quotient alone may round to the wrong side.
int64_t FindCameraSector(double degrees, double step)
{
    const double sector = std::floor(degrees / step);
    return Truncate<int64_t>(sector + ((sector + 1) * step <= degrees ? 1 : sector * step > degrees ? -1 : 0));
}

} // namespace

uint32_t GetCameraSectorMask(std::span<const SectorRange> ranges, int32_t cameraSectors)
{
    const int64_t count = std::max(cameraSectors, 1);
    const double step = kFullTurn / static_cast<double>(count);
    uint32_t mask = 0;
    for (const SectorRange range : ranges)
    {
        // An empty range chooses nothing, even inside a camera sector.
        if (range.end <= range.start)
            continue;
        const int64_t first = FindCameraSector(range.start, step);
        const int64_t atEnd = FindCameraSector(range.end, step);
        const int64_t last = static_cast<double>(atEnd) * step < range.end ? atEnd + 1 : atEnd;
        for (int64_t sector = first; sector < std::min({last, count, first + kMaskBits}); ++sector)
            mask |= uint32_t{1} << (sector % kMaskBits);
    }
    return mask;
}

CSectorScan::Interruption::Interruption(CSectorScan& scan) : scan(scan)
{
    scan.interruptions.Update([&](int32_t& count) {
        if (count++ == 0)
            scan.interrupted.Set();
    });
}

CSectorScan::Interruption::~Interruption()
{
    scan.interruptions.Update([&](int32_t& count) {
        if (--count == 0)
            scan.interrupted.Reset();
    });
}

ResultCode CSectorScan::SetSettings(const SectorScanSettings& settings)
{
    const std::span ranges(settings.sectors, settings.sectors != nullptr ? settings.count : 0);
    if (!std::ranges::all_of(ranges, IsRange))
        return QC_ERR_ARGUMENT;

    UsePanoramicBackground(settings.usePanoramicBackground != 0);
    if (settings.sectors == nullptr)
        return QC_OK;
    {
        const CLockGuard guard(sectorsLock);
        sectors.Clear();
        for (const SectorRange range : ranges)
            sectors.PushBack(range);
        RememberChoice(ranges);
    }
    if (CommandsKorvexM())
        return ApplySectors();
    // What the camera holds is no longer what was chosen, so a scan may not start on it.
    cameraSectorMask = 0;
    return QC_OK;
}

std::vector<SectorRange> CSectorScan::GetSortedSectors()
{
    const CLockGuard guard(sectorsLock);
    std::vector<SectorRange> sorted(sectors.begin(), sectors.end());
    std::ranges::sort(sorted, {}, &SectorRange::start);
    return sorted;
}

void CSectorScan::RememberChoice(std::span<const SectorRange> ranges)
{
    const uint64_t number = choiceNumber + 1;
    Choice& choice = choices[number % kChoicesKept];
    choice.ranges.assign(ranges.begin(), ranges.end());
    std::ranges::sort(choice.ranges, {}, &SectorRange::start);
    choice.mask = GetCameraSectorMask(choice.ranges, SectorsPerTurn(owner.icpSlot[0].Get()));
    choice.number = number;
    choiceNumber = number;
}

std::optional<uint64_t> CSectorScan::FindChoiceScanned(uint32_t scannedSectors, uint64_t firstChoice)
{
    // The camera takes a new mask at its next sector, so a pass may follow the choice before or after a change.
    const CLockGuard guard(sectorsLock);
    const uint64_t newest = choiceNumber;
    const uint64_t oldestKept = newest < kChoicesKept ? 1 : newest - kChoicesKept + 1;
    for (uint64_t number = std::max(firstChoice, oldestKept); number <= newest; ++number)
    {
        const Choice& choice = choices[number % kChoicesKept];
        if (choice.number == number && choice.mask != 0 && (choice.mask & ~scannedSectors) == 0)
            return number;
    }
    return std::nullopt;
}

std::optional<std::vector<SectorRange>> CSectorScan::GetChoiceRanges(uint64_t number)
{
    const CLockGuard guard(sectorsLock);
    const Choice& choice = choices[number % kChoicesKept];
    return choice.number == number ? std::optional(choice.ranges) : std::nullopt;
}

ResultCode CSectorScan::ApplySectors()
{
    cameraSectorMask = GetCameraSectorMask(GetSortedSectors(), SectorsPerTurn(owner.icpSlot[0].Get()));
    const auto mask = static_cast<int32_t>(cameraSectorMask);

    std::string reply;
    const ResultCode result = SerialSetST(serial, StVariable::ScanSectors, mask, nullptr, &reply);
    if (reply.find("ST !") != std::string::npos)
        return QC_ERR_ARGUMENT;
    return reply.find(FormatText("ST 2000 %d\r", mask)) != std::string::npos ? result : QC_ERR_FAILED;
}

ResultCode CSectorScan::Start()
{
    {
        const CLockGuard guard(commandLock);
        stoppedByApplication = false;
    }
    return StartCamera();
}

ResultCode CSectorScan::Stop()
{
    {
        const CLockGuard guard(commandLock);
        stoppedByApplication = true;
        startPending = false;
    }
    return StopCamera();
}

ResultCode CSectorScan::StartCamera()
{
    int32_t maskInCamera = 0;
    if (CommandsKorvexM())
        SerialGetST(serial, StVariable::ScanSectors, maskInCamera);
    const uint64_t mask = cameraSectorMask;
    const int32_t cameraSectors = std::clamp(SectorsPerTurn(owner.icpSlot[0].Get()), 0, kMaskBits);
    if (mask == 0 || mask != static_cast<uint32_t>(maskInCamera) || (mask >> cameraSectors) != 0)
        return QC_ERR_ARGUMENT;

    if (!WaitWhileBusy())
        return QC_ERR_FAILED;
    {
        const CLockGuard guard(commandLock);
        if (stoppedByApplication)
            return QC_ERR_FAILED;
        if (const ResultCode result = SerialSetST(serial, StVariable::ChangeMode, kStartScan); result != QC_OK)
            return result;
    }
    return WaitWhileBusy() ? QC_OK : QC_ERR_FAILED;
}

ResultCode CSectorScan::StopCamera()
{
    bool stopped = WaitWhileBusy();
    if (stopped && CommandsKorvexM())
    {
        SerialSetST(serial, StVariable::ChangeMode, kStopScan);
        stopped = WaitWhileBusy();
    }
    ClearBackground();
    return stopped ? QC_OK : QC_ERR_FAILED;
}

bool CSectorScan::IsBusy() const
{
    return IsOneOf(cameraMode.load(), CameraMode::Changing, CameraMode::ChangingBack) && CommandsKorvexM();
}

bool CSectorScan::WaitWhileBusy()
{
    const Deadline deadline(kBusyLimit);
    while (IsBusy())
        if (deadline.HasPassed() || interrupted.Wait(kBusyPoll))
            return false;
    return true;
}

CSectorScan::Stored CSectorScan::StorePanoramicImage(std::span<uint16_t> pixels, size_t width,
                                                     std::optional<uint64_t> choice, bool reversed)
{
    if (!IsKorvexM())
        return Stored::Untouched;
    if (choice)
    {
        panoramicModeSeen = false;
        const auto ranges = GetChoiceRanges(*choice);
        if (!ranges)
            return Stored::Uncomposable;
        // Without its background the pass would show whatever the buffer held outside its ranges.
        if (ProcessBuffer(pixels, width, *ranges, reversed))
            return Stored::Written;
        if (!startPending)
            StopForPanorama();
        return Stored::Uncomposable;
    }

    if (int32_t mode = 0; !panoramicModeSeen && SerialGetST(serial, StVariable::CameraMode, mode) == QC_OK)
        panoramicModeSeen = static_cast<CameraMode>(mode) == CameraMode::Turning;
    if (!panoramicModeSeen)
        return Stored::Untouched;
    {
        const CLockGuard guard(panoramaLock, "CSectorScan::StorePanoramicImage");
        if (storedPanorama.size() != pixels.size_bytes())
            storedPanorama.Alloc(pixels.size_bytes());
        std::copy_n(AsBytes(pixels).begin(), storedPanorama.size(), storedPanorama.data());
    }
    RestartWhenPending();
    return Stored::Untouched;
}

void CSectorScan::StopForPanorama()
{
    {
        const CLockGuard guard(commandLock);
        if (stoppedByApplication)
            return;
        startPending = true;
    }
    StopCamera();
}

void CSectorScan::RestartWhenPending()
{
    if (startPending.exchange(false))
        StartCamera();
}

bool CSectorScan::ProcessBuffer(std::span<uint16_t> pixels, size_t width, const std::vector<SectorRange>& ranges,
                                bool reversed)
{
    const CLockGuard guard(backgroundLock, "CSectorScan::ProcessBuffer");
    if (background.size() != pixels.size_bytes() && !CreateBackground(pixels.size_bytes()))
        return false;
    if (startPending || background.size() == 0)
        return false;

    const auto fillColumns = [&](size_t first, size_t last) {
        for (size_t row = 0; first < last && row < pixels.size(); row += width)
            std::memcpy(&pixels[row + first], background.data() + (row + first) * sizeof(uint16_t),
                        (last - first) * sizeof(uint16_t));
    };
    const double fullTurnWidth = owner.icpSlot[0].Get().width;
    const auto toColumn = [&](double degrees) {
        return std::min(Truncate<size_t>(degrees / kFullTurn * fullTurnWidth), width);
    };

    // A turned panorama has its sectors placed mirrored, so the columns that they brought are mirrored too.
    std::vector<bool> live(width, false);
    for (const SectorRange range : ranges)
    {
        const size_t first = toColumn(range.start);
        const size_t last = std::max(first, toColumn(range.end));
        const auto from = static_cast<ptrdiff_t>(reversed ? width - last : first);
        std::fill(live.begin() + from, live.begin() + from + static_cast<ptrdiff_t>(last - first), true);
    }
    for (size_t first = 0; first < width;)
    {
        size_t last = first;
        while (last < width && live[last] == live[first])
            ++last;
        if (!live[first])
            fillColumns(first, last);
        first = last;
    }
    return true;
}

bool CSectorScan::CreateBackground(size_t size)
{
    const CLockGuard guard(backgroundLock, "CSectorScan::CreateBackground");
    if (!usePanoramicBackground)
    {
        background.Alloc(size);
        return true;
    }
    const CLockGuard panoramaGuard(panoramaLock);
    if (storedPanorama.size() != size)
        return false;
    background.Assign(storedPanorama.data(), size, size);
    return true;
}

void CSectorScan::UsePanoramicBackground(bool use)
{
    const CLockGuard guard(backgroundLock, "CSectorScan::UsePanoramicBackground");
    if (std::exchange(usePanoramicBackground, use) != use)
        ClearBackground();
}

void CSectorScan::ClearBackground()
{
    const CLockGuard guard(backgroundLock, "CSectorScan::ClearBackground");
    background.Free();
}

} // namespace ZRV::SDK
