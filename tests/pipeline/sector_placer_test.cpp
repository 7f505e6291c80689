#include "pipeline/sector_placer.h"

#include "camera/models.h"

#include <gmock/gmock.h>

namespace ZRV::SDK
{
namespace
{

using Image = std::vector<uint16_t>;
using testing::ElementsAre;

constexpr uint16_t kMask = 0x3FFF;
constexpr uint16_t kUnwritten = 0xFFFF;

/// Five sectors of 20 x 14, whose shares of 13 x 11 pixels divide evenly among no number of threads below 11.
ICP SmallRecord()
{
    ICP icp = FindModel(12)->icp;
    icp.sector_width = 20;
    icp.sector_height = 14;
    icp.width = icp.display_width = 65;
    icp.height = icp.display_height = 11;
    icp.sector_count = icp.display_count = 5;
    icp.field = 0.9;
    icp.side[0].t = 12;
    icp.side[1] = {0, 0, 11, 0.2, 1, -1};
    return icp;
}

/// Each pixel tells where it came from, and has a bit beyond the mask.
Image MakeSector(const ICP& icp, int32_t position)
{
    Image sector(icp.sector_width * icp.sector_height);
    std::iota(sector.begin(), sector.end(), 0x8000 + position * 1000);
    return sector;
}

/// Also offers a sector for each side of the panorama.
Image Assemble(const ICP& icp, int32_t method, bool reversed = false)
{
    const CSectorPlacer placer(icp, kMask);
    Image panorama(icp.display_width * icp.display_height, kUnwritten);
    for (int32_t position = icp.display_count; position >= -1; --position)
    {
        Image sector = MakeSector(icp, position);
        placer.PlaceSector({sector, panorama, position & 1, reversed}, position, PlacementMethod{method});
    }
    return panorama;
}

Image ComputePanorama(const ICP& icp, bool reversed)
{
    Image panorama;
    for (int32_t row = 0; row < 11; ++row)
        for (int32_t column = 0; column < 65; ++column)
        {
            const int32_t position = column / 13;
            const double inSector = column % 13;
            const PixelPoint shown =
                reversed ? PixelPoint{52 + inSector, 10.0 - row} : PixelPoint{64 - inSector, 1.0 * row};
            const PixelPoint source = CICPSlot::PanoramaToSector(icp, shown, position & 1);
            panorama.push_back(position * 1000 + static_cast<int>(13 - source.row) * 20 +
                               static_cast<int>(19 - source.column));
        }
    return panorama;
}

TEST(SectorPlacer, EveryMethodGivesThePanoramaOfTheLensModel)
{
    ICP icp = SmallRecord();
    for (const bool reversed : {false, true})
    {
        const Image expected = ComputePanorama(icp, reversed);
        for (const int32_t method : {0, 1, 2, 3, 4, 5, 6, 10})
            EXPECT_EQ(Assemble(icp, method, reversed), expected) << "method " << method;
        for (const int32_t method : {7, 8})
            for (const int32_t threads : {-1, 0, 20, 3})
            {
                icp.num_threads = threads;
                EXPECT_EQ(Assemble(icp, method, reversed), expected) << "method " << method << " with " << threads;
            }
    }
}

TEST(SectorPlacer, ALensThatGivesNoNumberStillReadsInsideTheSector)
{
    const std::function<void(ICP&)> spoilers[] = {
        [](ICP& icp) { icp.tilt = std::nan(""); },
        [](ICP& icp) { icp.side[0].t = icp.side[1].x = HUGE_VAL; },
        [](ICP& icp) { icp.height = 1; },
    };
    for (const auto& spoil : spoilers)
    {
        ICP icp = SmallRecord();
        spoil(icp);
        const Image panorama = Assemble(icp, 2);
        EXPECT_TRUE(std::ranges::all_of(panorama, [](uint16_t pixel) { return pixel < 5000 && pixel % 1000 < 280; }));
    }
}

TEST(SectorPlacer, CopiedRowsAreUnmaskedAndClippedToThePanorama)
{
    ICP icp{.sector_width = 3, .sector_height = 3, .display_count = 2, .display_width = 4, .display_height = 2};
    EXPECT_THAT(Assemble(icp, 2),
                ElementsAre(0x8000, 0x8001, 0x8002, 0x8000 + 1001, 0x8003, 0x8004, 0x8005, 0x8000 + 1004));
    icp.enabled = -1;
    EXPECT_THAT(Assemble(icp, 2), testing::Each(kUnwritten));
}

TEST(SectorPlacer, AStaringSectorFillsTheStartOfTheBufferAsFarAsItFits)
{
    ICP icp = SmallRecord();
    const Image panorama = ComputePanorama(icp, false);
    Image sector = MakeSector(icp, 0);
    for (const size_t room : {143, 20})
    {
        Image image(room);
        icp.enabled = 1;
        icp.num_threads = 3;
        for (const int32_t method : {2, 1, 7, 8})
        {
            CSectorPlacer(icp, kMask).PlaceStaringSector({sector, image}, PlacementMethod{method});
            for (size_t index = 0; index < room; ++index)
                ASSERT_EQ(image[index], panorama[index / 13 * 65 + index % 13]) << "method " << method;
            std::ranges::fill(image, 0);
        }

        icp.enabled = 0;
        CSectorPlacer(icp, kMask).PlaceStaringSector({sector, image}, PlacementMethod::Serial);
        EXPECT_EQ(image, Image(sector.begin(), sector.begin() + room));
    }
}

/// Whether the extent holds every written pixel and starts and ends with one.
testing::AssertionResult IsWhereItWrote(PixelExtent extent, const Image& image)
{
    const auto written = [&](size_t index) { return index < image.size() && image[index] != kUnwritten; };
    for (size_t index = 0; index < image.size(); ++index)
        if (written(index) && (index < extent.first || index >= extent.last))
            return testing::AssertionFailure() << index << " lies outside " << extent.first << " to " << extent.last;
    if (!extent.IsEmpty() && !(written(extent.first) && written(extent.last - 1)))
        return testing::AssertionFailure()
               << extent.first << " to " << extent.last << " is wider than what was written";
    return testing::AssertionSuccess();
}

TEST(SectorPlacer, SaysWhereItWrote)
{
    ICP icp = SmallRecord();
    for (const int32_t enabled : {1, 0, -1})
    {
        icp.enabled = enabled;
        const CSectorPlacer placer(icp, kMask);
        for (int32_t position = -1; position <= icp.display_count; ++position)
            for (const int32_t method : {2, 7})
            {
                Image sector = MakeSector(icp, position);
                Image panorama(icp.display_width * icp.display_height, kUnwritten);
                const PixelExtent extent = placer.PlaceSector({sector, panorama}, position, PlacementMethod{method});
                EXPECT_TRUE(IsWhereItWrote(extent, panorama)) << enabled << ", " << position << ", " << method;
            }
        for (const size_t room : {143, 20})
            for (const int32_t method : {2, 7})
            {
                Image sector = MakeSector(icp, 0);
                Image image(room, kUnwritten);
                EXPECT_TRUE(IsWhereItWrote(placer.PlaceStaringSector({sector, image}, PlacementMethod{method}), image))
                    << enabled << ", " << room << ", " << method;
            }
    }
}

} // namespace
} // namespace ZRV::SDK
