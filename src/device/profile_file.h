// Profile files: tagged chunks that describe a scanning camera, and the law of its temperatures.
#pragma once

#include "camera/temperature_law.h"
#include "foundation/bytes.h"
#include "link/serial_link.h"
#include "pipeline/row_tables.h"

namespace ZRV::SDK
{

/// The identifiers of a profile file's chunks.
enum class ChunkId : uint32_t
{
    ImageFormat = 1,
    PixelMapShift = 2,
    PixelMapGap = 3,
    NucTable = 4,
    Gain = 5,
    IntegrationTime = 6,
    SerialSettings = 7,
    RowCopyList = 8,
    Script = 10,
    TemperatureLaw = 11
};

/// What a file holds. A chunk that is missing, or shorter than its contents, leaves its member empty, and so does a
/// temperature law that means nothing.
/// It does not change once loaded, so any thread may read it.
struct CProfileFile
{
    struct ImageFormat
    {
        bool IsValid() const { return width > 0 && height > 0 && bitsPerPixel > 8 && bitsPerPixel <= 16; }

        int32_t width;
        int32_t height;
        int32_t bitsPerPixel;
    };

    /// @return Nothing when the file cannot be read.
    static std::optional<CProfileFile> Load(const char* path);
    static CProfileFile Parse(Bytes file);

    /// Appends each command to rs.log in the folder that TMP names, and sends it when there is a channel.
    void ReplaySerialScript(CSerialLink* serial) const;

    std::optional<ImageFormat> imageFormat; ///< A valid one, once taken, says that the camera has no sectors.
    std::optional<int32_t> pixelMapShift;
    std::optional<int32_t> pixelMapGap;
    std::vector<NucCoefficients> nucTable;
    int32_t nucBits = 0;
    std::optional<SerialSettings> serialSettings;
    std::optional<int32_t> gain;
    std::optional<int32_t> integrationTime;
    std::vector<RowCopy> rowCopyList;
    std::string script;
    std::optional<TemperatureLaw> temperatureLaw;
};

} // namespace ZRV::SDK
