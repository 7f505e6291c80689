/*
 * Runs small images through a CImageChain and reads back the result. Ordinary images are fetched
 * as a frame after each call, which shows the row correction, the turning of the image and the
 * effect of a pause. Staring images are handed to callbacks instead, and the sizes they are given
 * are recorded. The pixels are 1 to 4 and the offsets are multiples of ten, so a result shows both
 * which pixel and which row's correction went into it.
 */
#include "pipeline/image_chain.h"

#include <gmock/gmock.h>

namespace ZRV::SDK
{
namespace
{

using testing::ElementsAre;

/// Images of 1 x 4 pixels, which the pixel map leaves in their order.
struct ImageChain : testing::Test
{
    ImageChain() { chain.Prepare({.imageWidth = 1, .imageHeight = 4, .bitsPerPixel = 8}, true); }

    std::vector<uint16_t> Process()
    {
        std::vector<uint16_t> result(4);
        chain.ProcessImage(pixels, {.width = 1, .height = 4});
        // The size is in bytes: four pixels of two bytes.
        EXPECT_EQ(chain.GetOneFrame(result.data(), 8), QC_OK);
        return result;
    }

    const std::vector<uint16_t> pixels{1, 2, 3, 4};
    // The chain refers to the three members above it, so it comes last and is destroyed first.
    DeviceState owner;
    ChannelImaging imaging{owner, 0};
    CCallbackList callbacks;
    CImageChain chain{owner, 0, imaging, callbacks};
};

TEST_F(ImageChain, RowTablesTurnWithTheImageAndRestDuringAPause)
{
    const std::vector<NucCoefficients> rows{{0, 10}, {0, 20}, {0, 30}, {0, 40}};
    ASSERT_EQ(chain.rowTables.SetNucTable(rows, 8, 4), QC_OK);
    EXPECT_THAT(Process(), ElementsAre(11, 22, 33, 44));
    chain.SetReversed(true, true);
    // Reversing sets a state rather than toggling it, so the second call must not turn the image
    // back.
    chain.SetReversed(true, true);
    // Pixel 4 is now on top and still gets its own offset of 40. Had the table stayed as it was,
    // it would get 10 and come out as 14.
    EXPECT_THAT(Process(), ElementsAre(44, 33, 22, 11));

    // A pause suspends the correction but not the reversal.
    owner.paused = true;
    EXPECT_THAT(Process(), ElementsAre(4, 3, 2, 1));
    owner.paused = false;
    // The table is accepted for a height of 2 but not applied to an image of 4 rows.
    ASSERT_EQ(chain.rowTables.SetNucTable(std::span(rows).first(2), 8, 2), QC_OK);
    EXPECT_THAT(Process(), ElementsAre(4, 3, 2, 1)) << "A table for another height was used";
}

TEST_F(ImageChain, AStaringImageHasItsOwnSizeAndIsHeldBackByAPause)
{
    std::vector<uint64_t> sizes;
    const QC_InfoCallback note = [](void*, uint64_t size, const ImageInfo*, uint32_t, void* seen) {
        static_cast<std::vector<uint64_t>*>(seen)->push_back(size);
    };
    for (const uint32_t code : {EVT_STARING16_INFO, EVT_STARING8_INFO})
        callbacks.Register(code, reinterpret_cast<QC_Callback>(note), &sizes);

    chain.ProcessStaringImage(pixels, {.width = 3, .height = 1});
    chain.ProcessStaringImage(pixels, {.width = 2, .height = 1000});
    owner.paused = true;
    chain.ProcessStaringImage(pixels, {.width = 1, .height = 1});
    // Three pixels take 6 bytes with 16 bits and 3 with 8 bits. The second image claims 1000 rows,
    // but the four pixels given fill only two rows of two, hence 8 and 4. The image during the
    // pause adds nothing.
    EXPECT_THAT(sizes, ElementsAre(6, 3, 8, 4));
}

} // namespace
} // namespace ZRV::SDK
