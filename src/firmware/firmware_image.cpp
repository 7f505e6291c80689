#include "firmware/firmware_image.h"

#include "foundation/file.h"

#include <charconv>
#include <numeric>

namespace ZRV::SDK
{
namespace
{

constexpr uint8_t kErased = 0xFF;

/// A record starts with its byte count, its address (high byte first) and its type.
constexpr size_t kAddressOffset = 1;
constexpr size_t kTypeOffset = 3;
constexpr size_t kRecordHeadSize = 4;

bool ConsumeByte(std::string_view& text, std::vector<uint8_t>& bytes)
{
    constexpr size_t kDigits = 2;
    uint8_t byte = 0;
    if (text.size() < kDigits ||
        std::from_chars(text.data(), text.data() + kDigits, byte, 16).ptr != text.data() + kDigits)
        return false;
    bytes.push_back(byte);
    text.remove_prefix(kDigits);
    return true;
}

std::optional<std::vector<CFWRecord>> SplitRecords(const CByteBuffer& file)
{
    std::vector<CFWRecord> records;
    for (int32_t mark = file.Find(":", 0); mark >= 0;)
    {
        const size_t start = mark + size_t{1};
        mark = file.Find(":", start);
        auto record = CFWRecord::Parse(AsText(file).substr(start, mark >= 0 ? mark - start : std::string_view::npos));
        if (!record)
            return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

/// @return Empty when the records overlap, descend or do not fit the flash, and for a file cut short: only the
///         end-of-file record tells a whole file from one that stops at the end of a record.
std::vector<uint8_t> BuildImage(std::span<const CFWRecord> records)
{
    std::vector<uint8_t> image;
    std::optional<uint64_t> origin;
    uint64_t baseAddress = 0;
    bool ended = false;
    for (const CFWRecord& record : records)
    {
        ended = ended || record.type == CFWRecord::Type::EndOfFile;
        if (record.type == CFWRecord::Type::SegmentAddress)
            baseAddress = uint64_t{record.GetDataValue()} << 4;
        if (record.type == CFWRecord::Type::LinearAddress)
            baseAddress = uint64_t{record.GetDataValue()} << 16;
        if (record.type != CFWRecord::Type::Data)
            continue;

        const uint64_t address = baseAddress + record.address;
        origin = origin.value_or(address);
        if (!ended && address < *origin + image.size())
            return {};
        // Data after the end-of-file record follows on, whatever its address.
        const uint64_t offset = ended ? image.size() : address - *origin;
        if (offset + record.data.size() > CFWBuffer::kFlashSize)
            return {};
        image.resize(offset, kErased);
        image.insert(image.end(), record.data.begin(), record.data.end());
    }
    const bool hasData = std::ranges::any_of(
        records, [](const CFWRecord& record) { return record.type == CFWRecord::Type::Data && !record.data.empty(); });
    return hasData && ended ? image : std::vector<uint8_t>();
}

} // namespace

std::optional<CFWRecord> CFWRecord::Parse(std::string_view text)
{
    std::vector<uint8_t> bytes;
    while (bytes.empty() || bytes.size() < kRecordHeadSize + bytes.front())
        if (!ConsumeByte(text, bytes))
            return std::nullopt;
    CFWRecord record{Type{bytes[kTypeOffset]},
                     static_cast<uint16_t>(bytes[kAddressOffset] << 8 | bytes[kAddressOffset + 1]),
                     {bytes.begin() + kRecordHeadSize, bytes.end()}};

    const bool hasChecksum = !text.empty() && static_cast<uint8_t>(text.front()) > ' ';
    if (hasChecksum && (!ConsumeByte(text, bytes) || std::accumulate(bytes.begin(), bytes.end(), 0) % 256 != 0))
        return std::nullopt;
    return record;
}

uint32_t CFWRecord::GetDataValue() const
{
    return std::accumulate(data.begin(), data.end(), 0U,
                           [](uint32_t value, uint8_t byte) { return value << 8 | byte; });
}

bool CFWBuffer::Load(const CHeapStringW& path)
{
    return Parse(ReadWholeFile(path).value_or(CByteBuffer()));
}

bool CFWBuffer::Parse(const CByteBuffer& file)
{
    const auto records = SplitRecords(file);
    const CLockGuard guard(lock);
    image = records ? BuildImage(*records) : std::vector<uint8_t>();
    return !image.empty();
}

size_t CFWBuffer::CountBlocks() const
{
    const CLockGuard guard(lock);
    return (image.size() + kBlockSize - 1) / kBlockSize;
}

CFWBuffer::Block CFWBuffer::GetBlock(size_t index) const
{
    const CLockGuard guard(lock);
    Block block;
    block.fill(kErased);
    const size_t start = std::min(index * kBlockSize, image.size());
    std::copy_n(image.begin() + start, std::min(kBlockSize, image.size() - start), block.begin());
    return block;
}

uint16_t CFWBuffer::GetCRC16() const
{
    constexpr uint16_t kReflectedPolynomial = 0xA001;
    const CLockGuard guard(lock, "CFWBuffer::GetCRC16");
    uint32_t crc = 0;
    for (size_t offset = 0; offset < kFlashSize; ++offset)
    {
        crc ^= offset < image.size() ? image[offset] : kErased;
        for (int32_t bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? crc >> 1 ^ kReflectedPolynomial : crc >> 1;
    }
    return static_cast<uint16_t>(crc);
}

} // namespace ZRV::SDK
