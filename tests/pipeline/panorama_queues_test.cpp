/*
 * Checks that a recycled panorama buffer ends up as if it had been refilled as a whole, although
 * only the extent noted as written is restored. The expected content comes from a plain loop over
 * all pixels, computed from a copy before the buffer is recycled. A second test covers the
 * arithmetic of the extents that the shortcut relies on.
 */
#include "pipeline/panorama_queues.h"

#include <gmock/gmock.h>

#include <numeric>

namespace ZRV::SDK
{
namespace
{

using Image = std::vector<uint16_t>;

constexpr size_t kPixels = 1000;

/// What every pixel of a buffer holds after it has been refilled as a whole.
Image RefillWhole(Image pixels, int32_t lostSectorValue)
{
    // A value from 0 up puts its low byte into both halves of the pixel, so 0x12 gives 0x1212.
    // With -1 the top two bits are set and the rest is kept; with -2 the pixel stays as it is.
    for (uint16_t& pixel : pixels)
        if (lostSectorValue >= 0)
            pixel = static_cast<uint16_t>((lostSectorValue & 0xFF) * 0x101);
        else if (lostSectorValue == -1)
            pixel |= 0xC000;
    return pixels;
}

Image Copy(const PanoramaBuffer& buffer)
{
    return {buffer.pixels.begin(), buffer.pixels.end()};
}

TEST(PanoramaQueues, RestoringWhatWasWrittenGivesWhatAWholeRefillGives)
{
    for (const int32_t lostSectorValue : {0x12, -1, -2})
    {
        SCOPED_TRACE(lostSectorValue);
        CPanoramaQueues queues(kPixels, lostSectorValue);
        PanoramaBuffer& buffer = *queues.PopFreeBuffer();
        EXPECT_EQ(Copy(buffer), RefillWhole(Image(kPixels), lostSectorValue)) << "a new buffer";

        // An image, then two that are recycled together, the second running past the end of the buffer.
        std::iota(buffer.pixels.begin() + 100, buffer.pixels.begin() + 400, uint16_t{1});
        // Whoever writes into a buffer has to note the extent, since pixels changed outside it
        // would not be restored. The end is exclusive.
        buffer.written = {100, 400};
        // Must be taken before recycling, which changes the buffer itself.
        Image expected = RefillWhole(Copy(buffer), lostSectorValue);
        queues.RecycleBuffer(buffer);
        EXPECT_EQ(Copy(buffer), expected);
        EXPECT_TRUE(buffer.written.IsEmpty());

        // The recycled buffer went behind the other free one, so that one has to be taken out
        // first.
        queues.PopFreeBuffer();
        ASSERT_EQ(queues.PopFreeBuffer(), &buffer);
        std::iota(buffer.pixels.begin(), buffer.pixels.begin() + 50, uint16_t{7});
        buffer.written = {0, 50};
        std::iota(buffer.pixels.begin() + 900, buffer.pixels.end(), uint16_t{1});
        // The joined extent runs from 0 to 2000 and so covers the untouched middle as well as 1000
        // pixels that do not exist. Recycling has to stop at the end of the buffer.
        buffer.written = buffer.written.Join({900, 2 * kPixels});
        expected = RefillWhole(Copy(buffer), lostSectorValue);
        queues.RecycleBuffer(buffer);
        EXPECT_EQ(Copy(buffer), expected);
    }
}

TEST(PixelExtent, HoldsWhatEitherHolds)
{
    // Three rows of 4 pixels, 10 apart: the last row starts at 5 + 2 * 10 = 25 and ends before 29.
    EXPECT_EQ(PixelExtent::OfRows(5, 3, 4, 10), PixelExtent({5, 29}));
    EXPECT_TRUE(PixelExtent::OfRows(5, 0, 4, 10).IsEmpty());
    // One extent cannot leave out the gap from 9 to 20, so that is included.
    EXPECT_EQ(PixelExtent({5, 9}).Join({20, 30}), PixelExtent({5, 30}));
    // An empty extent adds nothing; its position must not pull the start down to 0.
    EXPECT_EQ(PixelExtent({20, 30}).Join({}), PixelExtent({20, 30}));
    EXPECT_EQ(PixelExtent().Join({20, 30}), PixelExtent({20, 30}));
    EXPECT_EQ(PixelExtent({20, 30}).Within(25), PixelExtent({20, 25}));
}

} // namespace
} // namespace ZRV::SDK
