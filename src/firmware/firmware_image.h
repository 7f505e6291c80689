// A firmware image for the Korvex M, read from an Intel HEX file.
#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/locks.h"

#include <optional>
#include <vector>

namespace ZRV::SDK
{

/// One line of the file.
struct CFWRecord
{
    enum class Type : uint8_t
    {
        Data = 0,
        EndOfFile = 1,
        SegmentAddress = 2,
        LinearAddress = 4
    };

    /// Takes the text after the colon. The checksum may be missing, but not wrong.
    /// @return Nothing for a record that is cut short or not hexadecimal.
    static std::optional<CFWRecord> Parse(std::string_view text);

    /// The data as one number, high byte first.
    uint32_t GetDataValue() const;

    Type type;
    uint16_t address;
    std::vector<uint8_t> data;
};

/// Any thread may use it.
class CFWBuffer
{
public:
    static constexpr size_t kFlashSize = 0x20000;
    static constexpr size_t kBlockSize = 512;
    using Block = std::array<uint8_t, kBlockSize>;

    /// The image starts at its first record, and its gaps hold what erased flash does.
    /// @return False, leaving it empty, unless the whole file is sound, holds data, fits the flash and has its
    ///         end-of-file record.
    bool Load(const CHeapStringW& path);
    bool Parse(const CByteBuffer& file);

    size_t CountBlocks() const;

    /// The last one is filled up like a gap.
    Block GetBlock(size_t index) const;

    /// The CRC-16/ARC of the whole flash once it holds this image.
    uint16_t GetCRC16() const;

private:
    mutable Threading::CCriticalSection lock;
    std::vector<uint8_t> image;
};

} // namespace ZRV::SDK
