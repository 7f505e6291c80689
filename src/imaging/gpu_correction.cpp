/*
 * Drives one channel's correction in the graphics library, from creation to the finished panorama.
 * Create makes the handle and polls until the status is 0; Setup then hands over the lens values
 * and calls the library's prepare step, after which sectors go in through Apply and GetImage reads
 * the assembled result. One lock guards the handle and `usable` together, and apart from Create
 * and Delete the public methods do nothing while `usable` is false.
 */
#include "imaging/gpu_correction.h"

#include "camera/channel_image.h"
#include "foundation/file.h"
#include "foundation/logger.h"
#include "foundation/numeric.h"
#include "foundation/path.h"
#include "imaging/gpu_imports.h"

namespace ZRV::SDK
{
namespace
{

constexpr Duration kSetupPoll = 10ms;

struct MapDump
{
    void (*read)(void* correction, int32_t side, void* map);
    int32_t side;
    const char* nameFormat;
};

float Single(double value)
{
    return static_cast<float>(value);
}

} // namespace

bool CGpuCorrection::Create(const CHeapStringA& instanceName, const ICP& icp, const std::function<bool()>& cancelled)
{
    std::unique_lock guard(lock);
    if (handle == nullptr)
        handle = GPU_NewCorrection(Platform::Widen(FormatText("%s_GPUCorr", instanceName.Text())).c_str());
    if (handle == nullptr)
        return false;
    GPU_Correction_InitImageSize(handle, icp.sector_width, icp.sector_height, icp.display_count, icp.display_width,
                                 icp.display_height);
    // Rounds a sector's share up, so that the buffer in DumpMaps has room for a remainder: 1000
    // pixels over 3 sectors give 1 + 333 = 334 columns, times the height. An exact division leaves
    // one column to spare.
    mapPixels = (size_t{1} + icp.display_width / icp.display_count) * icp.display_height;

    const Deadline deadline(setupLimit);
    int32_t status = 0;
    // The lock is let go for each pause, so other threads can get in while the library works. The
    // last status read decides: after a timeout or a cancellation the busy bit is still in it, so
    // the answer is false, as it is for any other non-zero status.
    do
    {
        status = GPU_GetStatus(handle);
        guard.unlock();
        SleepFor(kSetupPoll);
        guard.lock();
    } while ((status & kGpuStatusBusy) != 0 && !deadline.HasPassed() && !cancelled());
    return usable = status == 0;
}

void CGpuCorrection::Delete()
{
    const std::scoped_lock guard(lock);
    // The exchange leaves null behind, so a second call passes null, which the library accepts,
    // and a later Create asks for a new handle.
    GPU_Delete(std::exchange(handle, nullptr));
    usable = false;
}

void CGpuCorrection::Setup(const CICPSlot& slot)
{
    const std::scoped_lock guard(lock);
    if (!usable)
        return;

    const ICP icp = slot.Get();
    Logger().Log(LogLevel::Detail, "Correction Common Parameters %g %g %g %d", icp.field, icp.tilt,
                 icp.sector_pixelRatio, icp.compensationType);
    GPU_Correction_SetCommonParameters(handle, Single(icp.field), Single(icp.tilt), Single(GetSectorScale(icp)),
                                       icp.compensationType);
    for (const int32_t side : {0, 1})
    {
        const auto [r, s, t, lensAxis, x, y] = icp.side[side];
        const double axis = lensAxis - kPi / 2;
        Logger().Log(LogLevel::Detail, "Correction Side %d Parameters %g %g %g %g %g %g", side, r, s, t, axis, x, y);
        GPU_Correction_SetSideParameters(handle, side, Single(r), Single(s), Single(t), Single(axis), Single(x),
                                         Single(y));
    }
    GPU_Correction_Prepare(handle);
    if (Logger().Wants(LogLevel::Dump))
        DumpMaps(icp);
}

void CGpuCorrection::Apply(int32_t sectorIndex, uint16_t* pixels, void* graphicsBuffer)
{
    const std::scoped_lock guard(lock);
    if (usable && graphicsBuffer != nullptr)
        GPU_Correction_ApplyGPU(handle, sectorIndex, graphicsBuffer);
    else if (usable)
        GPU_Correction_Apply(handle, sectorIndex, pixels);
}

void CGpuCorrection::GetImage(uint16_t* panorama)
{
    const std::scoped_lock guard(lock);
    if (usable)
        GPU_Correction_GetImage(handle, panorama);
}

void CGpuCorrection::ClearImage(uint16_t value)
{
    const std::scoped_lock guard(lock);
    if (usable)
        GPU_Correction_ClearImageGPU(handle, value);
}

// Runs inside Setup's lock and takes none itself. It uses `handle` unchecked, so the correction
// must be usable.
void CGpuCorrection::DumpMaps(const ICP& icp) const
{
    constexpr size_t kBytesPerPixel = 4;
    const std::array<MapDump, 4> dumps{{
        {GPU_Correction_GetMapX, 0, "MapX-Channel%d-%dx%d.raw"},
        {GPU_Correction_GetMapY, 0, "MapY-Channel%d-%dx%d.raw"},
        {GPU_Correction_GetMapX, 1, "MapX-Channel%d-%dx%d-Side1.raw"},
        {GPU_Correction_GetMapY, 1, "MapY-Channel%d-%dx%d-Side1.raw"},
    }};

    const CHeapStringA folder = CHeapStringA::CombinePath(Logger().GetFileName().DirName(), Logger().GetName());
    CreateDirectoryTree(folder.Get());

    const int32_t width = icp.width / std::max(icp.sector_count, 1);
    if (!IsUsableSize(width, icp.height))
        return;
    const size_t fileSize = kBytesPerPixel * width * icp.height;
    // The library fills the map of the displayed panorama, which may be the larger.
    CByteBuffer map;
    // With a 500 x 100 share for the file and 601 x 100 pixels in `mapPixels`, 240400 bytes are
    // allocated and the first 200000 are written.
    map.Alloc(std::max(fileSize, kBytesPerPixel * mapPixels));
    if (map.size() == 0)
        return;

    for (const MapDump& dump : dumps)
    {
        dump.read(handle, dump.side, map.data());
        const CHeapStringA name(FormatText(dump.nameFormat, channel, width, icp.height));
        CFileHandleA(MakeTimestampedFileName(CHeapStringA::CombinePath(folder, name)), FileMode::Replace)
            .Write({map.data(), fileSize});
    }
}

} // namespace ZRV::SDK
