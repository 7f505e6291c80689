// The library as a host sees it that loads it at run time.
#include "support/child_process.h"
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
    EXPECT_EQ(EXPORT(Library(), QC_getVersion)(), kVersion);
    EXPECT_THAT(ReadLoggerLines(), ElementsAre());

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
    cycle();
    const size_t threads = CountThreads();
    const size_t handles = CountHandles();
    for (int i = 0; i < kManyTimes; ++i)
        cycle();
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threads && CountHandles() <= handles + kHandleSlack; }))
        << CountThreads() << " threads after " << threads << ", " << CountHandles() << " handles after " << handles;
}

const Role kExitsAfterUnloading("exits after unloading", [] { UseInstances(Library()); });
const Role kExitsWhileLoaded("exits while loaded", [] {
    const Library library;
    UseInstances(library);
    std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
});

TEST(Host, ExitsWithInstancesAlive)
{
    for (const Role* role : {&kExitsAfterUnloading, &kExitsWhileLoaded})
        EXPECT_TRUE(ChildProcess(*role, {.environment = LoggingAt(5)}).Succeeds()) << role->name;
}

} // namespace
} // namespace Testing
