// The library as a host sees it that loads it at run time.
#include "simulator/camera_link.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/logs.h"
#include "support/wait.h"

#include <quorvan/quorvan_sdk.h>

#include <gmock/gmock.h>

namespace Testing
{
namespace
{

using testing::ElementsAre;

constexpr uint32_t kVersion = 0x00060006;
constexpr int kManyTimes = 50;

Path LibraryFile()
{
    return ExecutablePath().parent_path() / QUORVAN_LIBRARY_FILE;
}

// Keeps the library loaded for as long as the object lives. A copy would unload the same module
// twice, so there is none. Functions and handles obtained through it must not be used once the
// module is gone.
class Library
{
public:
    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    ~Library()
    {
        if (module != nullptr)
            UnloadModule(module);
    }

    // A library that did not load and a name that is not exported both end in the same exception,
    // so callers need not check for null.
    template <class Function>
    Function* Find(const char* name) const
    {
        const AnyFunction function = module != nullptr ? FindFunction(module, name) : nullptr;
        if (function == nullptr)
            throw std::runtime_error(std::string("Cannot load ") + name);
        return reinterpret_cast<Function*>(function);
    }

private:
    void* module = LoadModule(LibraryFile());
};

// Takes the function's type from the SDK header and its address from the loaded module. The name
// inside decltype is not evaluated, so the test needs no link to the library.
#define EXPORT(library, name) (library).Find<decltype(name)>(#name)

void SwitchLoggingOn()
{
    SetVariable("ZRVLOG_SDK", "1");
}

/// Leaves the default instance and another one alive.
void UseInstances(const Library& library)
{
    static QC_Handle kept = nullptr;
    kept = EXPORT(library, QCX_newInstance)("kept");
    EXPECT_NE(kept, nullptr);
    EXPECT_EQ(EXPORT(library, QC_isMaster)(), 1);
}

TEST(Host, ReadsTheVersionAndMakesAndFreesInstances)
{
    const Library library;
    EXPECT_EQ(EXPORT(library, QC_getVersion)(), kVersion);
    EXPECT_EQ(EXPORT(library, QCX_getVersion)(nullptr), 0xFFFFFFF9);
    EXPECT_EQ(EXPORT(library, QCX_newInstance)(nullptr), nullptr);
    EXPECT_EQ(EXPORT(library, QCX_freeInstance)(nullptr), 0);

    // The name does not identify an instance: the same one given twice has to yield two handles.
    const QC_Handle first = EXPORT(library, QCX_newInstance)("twin");
    const QC_Handle second = EXPORT(library, QCX_newInstance)("twin");
    EXPECT_NE(first, second);
    for (const QC_Handle device : {first, second})
    {
        EXPECT_EQ(EXPORT(library, QCX_getVersion)(device), kVersion);
        EXPECT_EQ(EXPORT(library, QCX_freeInstance)(device), 0);
    }
}

TEST(Host, FindsTheLoadInTheLogOnlyWhenLoggingIsOn)
{
    // The temporary library lives until the end of this statement, so it has been loaded and
    // unloaded by the time the log is read.
    EXPECT_EQ(EXPORT(Library(), QC_getVersion)(), kVersion);
    EXPECT_THAT(ReadLoggerLines(), ElementsAre());

    // Comes before the load, because the line is written while the library loads.
    SwitchLoggingOn();
    const Library library;
    EXPECT_THAT(ReadLoggerLines(), ElementsAre("SDK loaded"));
}

TEST(Host, LoadingStartsNoThreadAndUnloadingIsReal)
{
    SwitchLoggingOn();
    const size_t threads = CountThreads();
    for (int i = 0; i < kManyTimes; ++i)
    {
        {
            // The inner scope ends before the check below, which needs the library to be unloaded.
            const Library library;
            ASSERT_EQ(EXPORT(library, QC_getVersion)(), kVersion);
            ASSERT_EQ(CountThreads(), threads);
        }
        ASSERT_FALSE(IsModuleLoaded(LibraryFile()));
    }
    EXPECT_EQ(ReadLoggerLines(), Lines(kManyTimes, "SDK loaded"));
}

TEST(Host, ReloadsManyTimesWithInstancesAndKeepsNoThreads)
{
    const auto cycle = [] {
        const Library library;
        ASSERT_EQ(EXPORT(library, QC_isMaster)(), 1);
        const QC_Handle device = EXPORT(library, QCX_newInstance)("passing");
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(EXPORT(library, QCX_freeInstance)(device), 0);
    };
    // The first cycle may leave threads or handles that are set up once per process, so the counts
    // are taken after it.
    cycle();
    const size_t threads = CountThreads();
    const size_t handles = CountHandles();
    for (int i = 0; i < kManyTimes; ++i)
        cycle();
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threads && CountHandles() <= handles + kHandleSlack; }))
        << CountThreads() << " threads after " << threads << ", " << CountHandles() << " handles after " << handles;
}

// The temporary library goes at the end of the statement, so the process ends with the instances
// alive but the library let go.
const Role kExitsAfterUnloading("exits after unloading", [] { UseInstances(Library()); });
const Role kExitsWhileLoaded("exits while loaded", [] {
    const Library library;
    UseInstances(library);
    // std::exit does not destroy local objects, so the library is still loaded when the process
    // ends. The exit code has to carry the failures, because the role never returns to report
    // them.
    std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
});

TEST(Host, ExitsWithInstancesAlive)
{
    for (const Role* role : {&kExitsAfterUnloading, &kExitsWhileLoaded})
        EXPECT_TRUE(ChildProcess(*role, {.environment = LoggingAt(5)}).Succeeds()) << role->name;
}

constexpr int kEnoughImages = 3;
// These are global because the callback is a plain function that cannot capture anything, and
// atomic because it runs on the library's threads.
std::atomic<int> images = 0;
std::atomic<bool> exitInCallback = false;

void OnImage(void* /*data*/, uint64_t /*size*/, int32_t /*imageNumber*/, uint32_t /*id*/)
{
    ++images;
    // The exchange lets a single callback through even when two arrive together, as calling
    // std::exit from two threads at once is undefined.
    if (exitInCallback.exchange(false))
        std::exit(EXIT_SUCCESS);
}

void AwaitImages()
{
    // Counts from the present value, so that images from before the call do not satisfy it. With 5
    // images already there, it waits for 8.
    const int wanted = images + kEnoughImages;
    ASSERT_TRUE(WaitUntil([&] { return images >= wanted; }));
}

/// Has the default instance capture as fast as it can, so that the end finds its threads at work.
void Capture(const Library& library)
{
    using namespace Simulator;
    CameraSettings settings = Resized(SettingsOf(Model::KorvexM), 64, 32, 8);
    settings.pace = Pace::Lockstep;
    settings.framesAhead = 4;
    Link().OfferOnly(settings);
    // The file has to be there before the configuration is loaded. METHOD comes from the
    // environment that the parent test gave this process.
    WriteFile(SdkFolder() / "Corrections" / "KorvexM-640x512-18.csv",
              CorrectionFile(settings) + "correction;num_threads;4;\ncorrection;method;" + GetVariable("METHOD") +
                  ";\n");

    DeviceConnection* record = nullptr;
    ASSERT_EQ(EXPORT(library, QC_GetDeviceFromConnectionString)(settings.name->c_str(), &record), QC_OK);
    ASSERT_EQ(EXPORT(library, QC_loadConfigDevice)(record), QC_OK);
    record->methods->Destroy(record);
    for (const uint32_t event : {EVT_IMAGE16, EVT_IMAGE8})
        ASSERT_GE(EXPORT(library, QC_registerCallback)(event, reinterpret_cast<QC_Callback>(OnImage), 0), 2);
    ASSERT_EQ(EXPORT(library, QC_startCapture)(), QC_OK);
    // Returns only when images are arriving, so that whatever the role does next falls into a
    // running capture.
    AwaitImages();
}

const Role kExitsWhileCapturing("exits while capturing", [] {
    const Library library;
    Capture(library);
    std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
});
const Role kUnloadsWhileCapturing("unloads while capturing", [] {
    // The library object is destroyed as soon as Capture returns, while the capture is still going
    // on.
    Capture(Library());
    // The library stays for its threads' sake.
    AwaitImages();
});
const Role kExitsFromCallback("exits from a callback", [] {
    Capture(Library());
    // Set only when the capture was set up without failure. Otherwise no callback exits, the sleep
    // runs out and the role reports its failures.
    exitInCallback = !testing::Test::HasFailure();
    std::this_thread::sleep_for(kPatience);
    ADD_FAILURE() << "The process is still there";
});

TEST(Host, ExitsOrUnloadsInTheMiddleOfACapture)
{
    // Method 7 keeps a team of threads, and method 8 starts and ends threads all the time.
    for (const char* method : {"7", "8"})
        for (const Role* role : {&kExitsWhileCapturing, &kUnloadsWhileCapturing, &kExitsFromCallback})
        {
            Environment environment = LoggingAt(1);
            environment["METHOD"] = method;
            // An exit in mid-sector catches workers that have ended and are about to be joined. Races still count.
            environment["TSAN_OPTIONS"] = "report_thread_leaks=0";
            EXPECT_TRUE(ChildProcess(*role, {.environment = environment}).Succeeds()) << role->name << ", " << method;
        }
}

} // namespace
} // namespace Testing
