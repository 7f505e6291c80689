/*
 * Breaks a working set of sizes in one or two places per case and checks which field FindSizeFault
 * names and with what value. CheckSectorGeometry runs on the same sizes and must agree, except
 * that it also demands at least two sectors.
 */
#include "camera/sizing.h"

#include <gtest/gtest.h>

#include <functional>

namespace ZRV::SDK
{
namespace
{

TEST(Sizing, AFaultIsBlamedOnTheFirstValueThatTheOthersBuildOn)
{
    struct Case
    {
        std::function<void(ICP&, ChannelImage&)> change;
        bool deliversSectors;
        const char* field; ///< Null when the sizes can work.
        int32_t value;
    };
    // Where two values are bad, the one that the other rests on is named: a sector_width of -32
    // hides the width of 0. A sector count of 0 is a fault just when sectors are delivered.
    const Case cases[] = {
        {[](ICP&, ChannelImage&) {}, true, nullptr, 0},
        {[](ICP& icp, ChannelImage&) { icp.sector_count = 0; }, true, "sector_count", 0},
        {[](ICP& icp, ChannelImage&) { icp.sector_count = 0; }, false, nullptr, 0},
        {[](ICP& icp, ChannelImage& image) { icp.sector_count = 1, image.imageHeight = 0; }, true, "height", 0},
        {[](ICP& icp, ChannelImage&) { icp.sector_count = 70000; }, true, "sector_count", 70000},
        {[](ICP& icp, ChannelImage&) { icp.sector_width = -32, icp.width = 0; }, true, "sector_width", -32},
        {[](ICP& icp, ChannelImage&) { icp.sector_height = 0; }, true, "sector_height", 0},
        {[](ICP& icp, ChannelImage&) { icp.width = 0; }, true, "width", 0},
        {[](ICP&, ChannelImage& image) { image.imageWidth = 0; }, true, "display_width", 0},
        {[](ICP& icp, ChannelImage&) { icp.width = 1024; }, true, nullptr, 0},
        {[](ICP& icp, ChannelImage&) { icp.width = 1024, icp.display_width = 600; }, true, "width", 1024},
        {[](ICP& icp, ChannelImage&) { icp.display_count = -1; }, true, "display_count", -1},
    };
    for (const Case& each : cases)
    {
        ICP icp{};
        // The starting sizes fit together, 8 sectors of 64 columns making 512, so a fault can come
        // only from the change applied afterwards.
        icp.sector_width = 64;
        icp.sector_height = icp.height = icp.display_height = 32;
        icp.sector_count = icp.display_count = 8;
        icp.width = icp.display_width = 512;
        ChannelImage image;
        image.SetSize(512, 32);
        each.change(icp, image);

        const SizeFault fault = FindSizeFault(icp, image, each.deliversSectors);
        // The string comparison accepts two null pointers as equal, which covers the cases without
        // a fault.
        EXPECT_STREQ(fault.field, each.field) << &each - cases;
        EXPECT_EQ(fault.value, each.value) << &each - cases;
        EXPECT_EQ(CheckSectorGeometry(icp, image).has_value(), icp.sector_count >= 2 && !fault) << &each - cases;
    }
}

} // namespace
} // namespace ZRV::SDK
