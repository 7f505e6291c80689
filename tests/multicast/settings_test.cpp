/*
 * Resolves a multicast request together with the configuration file and compares each field of the
 * result. A failure shows in the first field, which otherwise holds the mode, and leaves the
 * remaining fields at one fixed set of values. To make reading the file fail, the program's
 * allocation functions are replaced by ones that a flag can switch off for the current thread.
 */
#include "multicast/settings.h"
#include "support/files.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace
{

/// While it is set, allocations on this thread fail.
thread_local bool allocationsFail = false;

} // namespace

void* operator new(size_t size)
{
    // At least one byte is asked for, because malloc may return null for a size of zero and that
    // would look like a failure.
    void* const block = allocationsFail ? nullptr : std::malloc(std::max<size_t>(size, 1));
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void operator delete(void* block) noexcept
{
    // Has to be replaced together with operator new, since the blocks come from malloc.
    std::free(block);
}

void operator delete(void* block, size_t /*size*/) noexcept
{
    std::free(block);
}

namespace ZRV::SDK
{
namespace
{

using Platform::Ipv4Address;
using testing::FieldsAre;

MulticastSettings ResolveSlave(int32_t mode, const std::string& group, const std::string& config)
{
    // Written even when the text is empty, so nothing from an earlier case remains in force.
    Testing::WriteFile(Testing::SdkFolder() / "config.csv", config);
    return MulticastSettings::Resolve({mode, false, group});
}

TEST(MulticastSettings, TheFileCompletesAndOverridesTheRequest)
{
    EXPECT_THAT(MulticastSettings::Resolve({1, false, "[[239.1.2.3]"}),
                FieldsAre(1, false, Ipv4Address{239, 1, 2, 3}, Ipv4Address{}, 12345));
    // The empty group is filled in from the file, and brackets around an address are ignored. The
    // port keeps its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_THAT(ResolveSlave(1, "",
                             "Multicast;group_addr;[224.0.0.9];\nMulticast;interface_addr;10.0.0.2;\n"
                             "Multicast;group_port;70000;\n"),
                FieldsAre(1, false, Ipv4Address{224, 0, 0, 9}, Ipv4Address{10, 0, 0, 2}, 4464));
    EXPECT_TRUE(ResolveSlave(1, "255.255.255.255", "").IsOn());
}

TEST(MulticastSettings, AFailureLeavesAMasterWithoutAGroup)
{
    struct Case
    {
        int32_t mode;
        const char* group;
        const char* config;
        int32_t status;
    };
    // Mode 0 is no error but gives the same fields with status 0. The master flag comes out true
    // although the request said false. An interface must be given as an address, so a name like
    // eth0 fails, and a group must not lie below the multicast range.
    for (const auto [mode, group, config, status] :
         {Case{0, "239.1.2.3", "", 0},
          {2, "239.1.2.3", "", QC_ERR_UNSUPPORTED},
          {1, "239.1.2.3", "Multicast;interface_addr;eth0;\n", QC_ERR_FAILED},
          {1, "223.255.255.255", "", QC_ERR_ARGUMENT},
          {1, "", "", QC_ERR_ARGUMENT},
          {1, "[]", "", QC_ERR_ARGUMENT},
          {1, "239.1.2.300", "", QC_ERR_ARGUMENT}})
        EXPECT_THAT(ResolveSlave(mode, group, config), FieldsAre(status, true, Ipv4Address{}, Ipv4Address{}, 0))
            << group;
}

TEST(MulticastSettings, AFileThatCannotBeReadIsAFailure)
{
    Testing::WriteFile(Testing::SdkFolder() / "config.csv", "Multicast;group_port;1000;\n");
    // Set only around the call, because writing the file before it and matching the result after
    // it both need memory. Making the request is no obstacle: common string implementations keep a
    // text this short inside the object.
    allocationsFail = true;
    const MulticastSettings settings = MulticastSettings::Resolve({1, false, "239.1.2.3"});
    allocationsFail = false;
    EXPECT_THAT(settings, FieldsAre(QC_ERR_FAILED, true, Ipv4Address{}, Ipv4Address{}, 0));
}

} // namespace
} // namespace ZRV::SDK
