/*
 * Runs the fuzz targets on tiny simulated cameras and a temporary SDK folder, and aborts when a
 * set-up step or a checked rule fails. LLVMFuzzerInitialize() has to come first, since it creates
 * the folder that WriteSdkFile() fills. Instance::Of() builds an instance on a model's first use
 * and resets it on each call, so that one input's geometry, orientation and faults do not reach
 * the next. Feed() pushes a frame straight into its processing, while PlaceSectors() needs no
 * instance.
 */
#include "support.h"

#include "foundation/process_wide.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Fuzzing
{
namespace
{

/// The all-users folder. It has no folder for logs, so none are written.
std::string allUsers = std::filesystem::temp_directory_path() / "quorvan-fuzz-XXXXXX";

std::filesystem::path SdkFolder()
{
    return allUsers + "/ZRV/Tirano/SDK/";
}

Simulator::Camera& OfferSmallCamera(Model model)
{
    const Simulator::CameraSettings full = SettingsOf(model);
    Simulator::CameraSettings small =
        Resized(full, kSectorWidth, kSectorHeight, full.sectorCount > 1 ? kSectorCount : 1);
    small.address = "Small" + *full.name;
    return Simulator::Link().Offer(small);
}

} // namespace

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string WriteSdkFile(std::string_view name, std::string_view content)
{
    std::string path = SdkFolder();
    // A name such as "Corrections\a.csv" is written with a slash on the host, and the path handed
    // back has backslashes throughout. The folder must exist already.
    std::ranges::replace_copy(name, std::back_inserter(path), '\\', '/');
    // Some file systems flush a file that is overwritten.
    std::filesystem::remove(path);
    Require(std::ofstream(path, std::ios::binary).write(content.data(), std::ssize(content)).good());
    std::ranges::replace(path, '/', '\\');
    return "Z:" + path;
}

Model ChooseModel(FuzzedDataProvider& input)
{
    return static_cast<Model>(input.ConsumeIntegralInRange(0, static_cast<int>(Model::Count) - 1));
}

bool IsSmall(int64_t width, int64_t height)
{
    constexpr int64_t kMaxPixels = 4096;
    // Sizes that IsUsableSize() turns down pass, so that the code refusing them runs too. Of the
    // usable ones, 64 by 64 is just small enough and 65 by 64 is not.
    return !IsUsableSize(width, height) || width * height <= kMaxPixels;
}

/// A placement writes nothing outside the extent that it reports, which is all that its buffer's recycling restores.
template <class Place>
void PlaceWithinItsExtent(std::span<uint16_t> panorama, const Place& place)
{
    // PlaceSectors() passes a sector of zeros, so a pixel copied from it differs from this marker.
    // The extent is half-open: for 16 to 32, pixel 31 may change and pixel 32 may not.
    constexpr uint16_t kUntouched = 0xFFFF;
    std::ranges::fill(panorama, kUntouched);
    const PixelExtent written = place().Within(panorama.size());
    for (size_t index = 0; index < panorama.size(); ++index)
        Require((index >= written.first && index < written.last) || panorama[index] == kUntouched);
}

void PlaceSectors(const ICP& icp, const ChannelImage& image)
{
    const auto plan = ChannelPlan::Make(icp, image, false);
    if (!plan || !plan->HasSectors() || !IsSmall(image.imageWidth, image.imageHeight) ||
        !IsSmall(icp.sector_width, icp.sector_height))
        return;

    const CSectorPlacer placer(plan->icp, image.GetPixelMask());
    std::vector<uint16_t> sector(plan->CountSectorPixels());
    std::vector<uint16_t> panorama(image.GetPixelCount());
    for (const bool other : {false, true})
    {
        const Placement placement{sector, panorama, other, other};
        // Goes one step past the count at both ends: a display_count of 4 gives the positions -1
        // to 4.
        for (int32_t position = -1; position <= plan->icp.display_count; ++position)
            PlaceWithinItsExtent(panorama,
                                 [&] { return placer.PlaceSector(placement, position, PlacementMethod::Serial); });
        PlaceWithinItsExtent(panorama, [&] { return placer.PlaceStaringSector(placement, PlacementMethod::Serial); });
    }
}

Instance& Instance::Of(Model model)
{
    static ProcessWide<std::map<Model, Instance>> instances;
    // Constructs only when the model has no entry yet. Map nodes never move, so references handed
    // out earlier survive later insertions.
    Instance& instance = instances->try_emplace(model, model).first->second;
    instance.Reset();
    return instance;
}

Instance::Instance(Model model) : camera(OfferSmallCamera(model))
{
    std::generate_n(std::back_inserter(turn), camera.Settings().sectorCount, [&] { return camera.TakeFrame(); });
    SetUp("");
    // Reset() restores from these copies, so they are taken after SetUp() and before an input can
    // change the device.
    firstType = device.cameraType;
    firstChannelCount = device.channelCount;
    for (int32_t channel = 0; channel < kMaxChannels; ++channel)
        firstGeometry[channel] = {device.icpSlot[channel].Get(), device.channelImage.Get(channel)};
}

void Instance::Reset()
{
    camera.ClearFaults();
    device.processing.FreeMemory();
    device.cameraType = firstType;
    device.channelCount = firstChannelCount;
    device.orientationRequested = false;
    for (int32_t channel = 0; channel < kMaxChannels; ++channel)
    {
        device.icpSlot[channel].Set(&firstGeometry[channel].first);
        device.channelImage.Change(channel, [&](ChannelImage& image) { image = firstGeometry[channel].second; });
        device.stare[channel].Reset();

        CChannelPipeline& pipeline = device.processing.channels[channel];
        pipeline.AbandonTurn();
        pipeline.sectorProcessingOnly = false;
        pipeline.chain.rowTables.RemoveNucTable();
        pipeline.chain.rowTables.SetRowCopyList({});
    }
    // Comes last, so that it works on the cleared orientation flag and the restored geometry.
    device.processing.ApplyOrientation();
}

void Instance::SetUp(std::string_view moreLines)
{
    const Simulator::CameraSettings settings = camera.Settings();
    const auto context = device.OpenLink();
    DeviceConnection* record = nullptr;
    // Asked of the link itself, so that the hardware mask hides no camera.
    Require(CameraLink().GetDeviceFromConnectionString(context->handle, settings.address->c_str(), &record) != 0);

    // The files have to be in place before LoadConfigDevice() sets the device up. A model without
    // a file name gets none.
    for (int32_t channel = 0; channel < CountChannels(*record); ++channel)
        if (const char* const name = FindModel(SelectCameraModelIndex(record, channel))->fileName; *name != '\0')
            WriteSdkFile(name, CorrectionFile(settings, channel).append(moreLines));
    Require(device.LoadConfigDevice(*record) == QC_OK);
    record->methods->Destroy(record);
}

void Instance::Feed(Simulator::Frame frame)
{
    // The link would object to getting a frame back that it never sent.
    const auto context = device.linkContext.Get();
    device.linkContext.Set(nullptr);

    Processing::FrameDetails details;
    if (frame.height != 0)
        details.footer = FooterPosition::InLastRow(frame.width, frame.height);
    // The frame is a copy, so the caller's stays as it was. Without spare capacity, a read past
    // the last byte leaves the heap block, where the address sanitizer can notice it.
    frame.bytes.shrink_to_fit();
    int32_t result = 0;
    device.processing.OnFrame({frame.bytes, 0, details}, &result);
    device.linkContext.Set(context);
}

} // namespace Fuzzing

extern "C" int LLVMFuzzerInitialize(int* /*count*/, char*** /*arguments*/)
{
    using namespace Fuzzing;
    Require(mkdtemp(allUsers.data()) != nullptr);
    // Registered after allUsers was constructed, so it runs before that string is destroyed.
    // std::abort() skips exit handlers, so a failed Require() leaves the folder in place.
    std::atexit([] { std::filesystem::remove_all(allUsers); });
    std::filesystem::create_directories(SdkFolder() / "Corrections");
    setenv("ALLUSERSPROFILE", allUsers.c_str(), 1);
    unsetenv("TMP");
    return 0;
}

/// An input needs little memory, and fetching it afresh from the system would take most of the time.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=8:allocator_release_to_os_interval_ms=-1:malloc_context_size=8:use_sigaltstack=0";
}

/// The product's pauses between two polls of a camera. The simulated ones move by polls, and not by the clock.
extern "C" int __wrap_nanosleep(const timespec* /*duration*/, timespec* /*remaining*/)
{
    // The yield lets other threads go on, and the zero below reports a completed sleep, so no
    // caller waits for a remainder.
    std::this_thread::yield();
    return 0;
}
