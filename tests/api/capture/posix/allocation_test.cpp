// Watches the C library's allocator, which everything else ends in. The sanitizers have an allocator of their own.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include "api/support/rig.h"

#include <atomic>

#include <dlfcn.h>
#include <execinfo.h>

namespace
{

std::atomic<bool> watching = false;
std::atomic<int> allocations = 0;

/// The stand-ins allocate for their call logs, also when the library calls them.
bool IsCalledByLibrary()
{
    void* frames[32];
    for (void* const frame : std::span(frames, backtrace(frames, std::size(frames))))
    {
        Dl_info module{};
        const std::string_view path = dladdr(frame, &module) != 0 ? module.dli_fname : "";
        if (path.ends_with("ZRV_Pleora.so") || path.ends_with("ImageProcessing.so") || path.ends_with("libGPU.so"))
            return false;
        if (path.ends_with("libQuorvanSDK.so"))
            return true;
    }
    return false;
}

void NoteAllocation()
{
    thread_local bool noting = false;
    if (!watching || std::exchange(noting, true))
        return;
    allocations += IsCalledByLibrary() ? 1 : 0;
    noting = false;
}

} // namespace

#define WATCH(name, parameters, arguments)                                                                             \
    extern "C" void* __libc_##name parameters;                                                                         \
    extern "C" void* name parameters noexcept                                                                          \
    {                                                                                                                  \
        NoteAllocation();                                                                                              \
        return __libc_##name arguments;                                                                                \
    }

WATCH(malloc, (size_t size), (size))
WATCH(calloc, (size_t count, size_t size), (count, size))
WATCH(realloc, (void* block, size_t size), (block, size))
WATCH(memalign, (size_t alignment, size_t size), (alignment, size))

extern "C" void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    return memalign(alignment, size);
}

namespace Testing
{
namespace
{

std::atomic<int> images = 0;

int CountAllocationsInTurns(const Rig& rig, int turns)
{
    allocations = 0;
    watching = true;
    for (int turn = 0; turn < turns; ++turn)
    {
        const int before = images;
        EXPECT_TRUE(rig.camera.SendTurns());
        EXPECT_TRUE(WaitUntil([&] { return images > before; }));
    }
    watching = false;
    return allocations;
}

TEST(FramePath, AllocatesNothingForItselfOnceEveryTransitSlotHasBeenUsed)
{
    void* frame = nullptr;
    backtrace(&frame, 1); // Its first call loads a library.
    WriteFile(SdkFolder() / "transit_buffers.xml", "<a><MaxBuffersCount>3</MaxBuffersCount></a>");

    // Left out, because they start threads: the placement by workers, and cameras that send a status block.
    const std::pair<Model, std::string> cases[] = {{Model::Scanning, ""},
                                                   {Model::Demonstrator, ""},
                                                   {Model::KorvexM, kSerialPlacement},
                                                   {Model::KorvexM, kNoCorrection},
                                                   {Model::KorvexM, "correction;method;9;\n"}};
    for (const auto& [model, lines] : cases)
    {
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, lines);
        SCOPED_TRACE(*rig.settings.name + " " + lines);
        const QC_PlainCallback count = [](void*, uint64_t, int32_t, uint32_t) { ++images; };
        const QC_PlainCallback ignore = [](void*, uint64_t, int32_t, uint32_t) {};
        QCX_registerCallback(rig, EVT_IMAGE8, reinterpret_cast<QC_Callback>(count), 0);
        for (const uint32_t code : {EVT_IMAGE16, EVT_RAW_SECTOR, EVT_FRAME_FOOTER})
            QCX_registerCallback(rig, code, reinterpret_cast<QC_Callback>(ignore), 0);

        // The conversion to 8 bits is two calls, and the library that does it frees the name that each hands over.
        constexpr int kNamesPerImage = 2;
        EXPECT_GT(CountAllocationsInTurns(rig, 3), 3 * kNamesPerImage);
        EXPECT_EQ(CountAllocationsInTurns(rig, 20), 20 * kNamesPerImage);
    }
}

} // namespace
} // namespace Testing

#endif
