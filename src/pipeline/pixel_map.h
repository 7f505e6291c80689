// Putting the pixels of a scanning camera, which reads its detector out column by column, in their places.
#pragma once

#include "camera/channel_image.h"
#include "pipeline/row_tables.h"

namespace ZRV::SDK
{

/// Gives each pixel of the upright image its index in the frame. Every entry is set, and lies inside the frame.
void BuildPixelMap(std::span<uint32_t> map, const ChannelImage& image, std::span<const RowCopy> rowCopyList);

/// One thread at a time.
class CPixelMap
{
public:
    /// For an image of a usable size.
    CPixelMap(const ChannelImage& image, std::span<const RowCopy> rowCopyList);

    void Rebuild(std::span<const RowCopy> rowCopyList) { BuildPixelMap(pixelMap, image, rowCopyList); }

    /// Frame and work image have the image's size. Without row tables the pixels stay uncorrected.
    void Apply(std::span<const uint16_t> frame, std::span<uint16_t> work, bool reversed, const RowLookup* rowTables);

private:
    void MapRow(size_t row, const uint16_t* frame, uint16_t* work, bool reversed, const RowLookup* rowTables) const;
    void SwapLaggingPixels(std::span<uint16_t> work, const RowLookup* rowTables);

    const ChannelImage image;
    CHeapVector<uint32_t> pixelMap;

    /// The odd rows lag, so their first pixels belong to the next image, and wait here for it.
    size_t laggingColumns;
    CHeapVector<uint16_t> swapValues;
    bool swapValuesAreCorrected = false;
};

} // namespace ZRV::SDK
