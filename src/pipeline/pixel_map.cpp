/*
 * Works out where in the frame each pixel of the upright image lies, and gathers the pixels by
 * that map. BuildPixelMap() follows the readout order and then the row copies. Apply() fills the
 * rows in parallel and, once all are done, exchanges the lagging pixels with those kept from the
 * frame before, so frames have to come in their order.
 */
#include "pipeline/pixel_map.h"

#include "foundation/parallel.h"

#include <numeric>

namespace ZRV::SDK
{

void BuildPixelMap(std::span<uint32_t> map, const ChannelImage& image, std::span<const RowCopy> rowCopyList)
{
    const size_t width = image.imageWidth;
    const size_t height = image.imageHeight;
    const size_t half = height / 2;
    const size_t shift = image.pixelMapShift % width;
    const size_t columnLength = std::min<uint64_t>(image.pixelMapGap, map.size()) + height;
    // Rows past the end are dropped: a height of 6 has halves of 3, and its row 2 would also feed
    // row 6.
    const auto set = [&](size_t row, size_t column, size_t source) {
        if (row < height)
            map[row * width + column] = static_cast<uint32_t>(std::min(source, map.size() - 1));
    };

    // This stays only in the last row of an odd height.
    std::iota(map.begin(), map.end(), 0);
    for (size_t column = 0; column < width; ++column)
    {
        // Four values at a time feed two rows of the top half and two of the bottom half.
        const size_t shifted = (shift + column) % width;
        for (size_t row = 0; row < half; row += 2)
        {
            // With a height of 8, column 0 sends its values 0 to 3 to rows 0, 1, 4 and 5, and its
            // values 4 to 7 to rows 2, 3, 6 and 7.
            const size_t source = columnLength * column + 2 * row;
            set(row, column, source);
            set(row + 1, shifted, source + 1);
            set(half + row, column, source + 2);
            set(half + row + 1, shifted, source + 3);
        }
    }

    // The list's order counts: a later copy may take over a row that an earlier one replaced.
    for (const RowCopy copy : rowCopyList)
        if (copy.FitsIn(height) && copy.destinationRow != copy.sourceRow)
            std::ranges::copy(map.subspan(copy.sourceRow * width, width), &map[copy.destinationRow * width]);
}

CPixelMap::CPixelMap(const ChannelImage& image, std::span<const RowCopy> rowCopyList)
    : image(image), laggingColumns(std::min<uint64_t>(image.pixelMapShift, image.imageWidth))
{
    pixelMap.Resize(image.GetPixelCount());
    swapValues.Resize(laggingColumns * image.imageHeight / 2);
    Rebuild(rowCopyList);
}

void CPixelMap::Apply(std::span<const uint16_t> frame, std::span<uint16_t> work, bool reversed,
                      const RowLookup* rowTables)
{
    ParallelFor(image.imageHeight, [&](size_t first, size_t last) {
        for (size_t row = first; row < last; ++row)
            MapRow(row, frame.data(), work.data(), reversed, rowTables);
    });
    SwapLaggingPixels(work, rowTables);
}

void CPixelMap::MapRow(size_t row, const uint16_t* frame, uint16_t* work, bool reversed,
                       const RowLookup* rowTables) const
{
    const uint16_t mask = image.GetPixelMask();
    const size_t width = image.imageWidth;
    for (size_t index = row * width; index < (row + 1) * width; ++index)
    {
        const uint16_t value = frame[pixelMap[reversed ? pixelMap.size() - 1 - index : index]] & mask;
        work[index] = rowTables != nullptr ? rowTables->Correct(row, value) : value;
    }
}

void CPixelMap::SwapLaggingPixels(std::span<uint16_t> work, const RowLookup* rowTables)
{
    const size_t width = image.imageWidth;
    for (size_t entry = 0; entry < swapValues.size(); ++entry)
    {
        // With 3 lagging columns, entry 4 stands for row 3, column 1.
        const size_t row = (entry / laggingColumns * 2 + 1) % image.imageHeight;
        uint16_t& pixel = work[row * width + entry % laggingColumns];
        std::swap(pixel, swapValues[entry]);
        // The pixel that comes out was stored by the previous call, and correcting it a second
        // time would falsify it. The flag therefore changes only after the loop, when it describes
        // the values just put in.
        if (rowTables != nullptr && !swapValuesAreCorrected)
            pixel = rowTables->Correct(row, pixel);
    }
    swapValuesAreCorrected = rowTables != nullptr;
}

} // namespace ZRV::SDK
