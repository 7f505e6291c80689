#include "device/profile_file.h"

#include "foundation/file.h"
#include "platform/process.h"

namespace ZRV::SDK
{
namespace
{

constexpr int32_t kMaxScriptSize = 256;
constexpr size_t kMaxLogPathLength = 511;

struct ProfileChunk
{
    ChunkId id;
    uint32_t size;
};

/// The payload of the first chunk with this identifier, as far as the file holds it.
std::optional<Bytes> FindChunk(Bytes file, ChunkId id)
{
    while (file.size() >= sizeof(ProfileChunk))
    {
        const auto chunk = ReadAt<ProfileChunk>(file, 0);
        file = file.subspan(sizeof chunk);
        const Bytes payload = file.first(std::min<size_t>(chunk.size, file.size()));
        if (chunk.id == id && (chunk.size == 0 || !payload.empty()))
            return payload;
        file = file.subspan(payload.size());
    }
    return std::nullopt;
}

template <class T>
std::optional<T> ReadChunk(Bytes file, ChunkId id)
{
    const Bytes payload = FindChunk(file, id).value_or(Bytes());
    return payload.size() >= sizeof(T) ? std::optional(ReadAt<T>(payload, 0)) : std::nullopt;
}

/// A chunk that starts with its number of entries, which follow its head.
template <class Entry>
std::vector<Entry> ReadEntries(Bytes file, ChunkId id, size_t headSize)
{
    const Bytes payload = FindChunk(file, id).value_or(Bytes());
    if (payload.size() < headSize)
        return {};
    const size_t count = ReadAt<uint32_t>(payload, 0);
    std::vector<Entry> entries(count <= (payload.size() - headSize) / sizeof(Entry) ? count : 0);
    for (size_t index = 0; index < entries.size(); ++index)
        entries[index] = ReadAt<Entry>(payload, headSize + index * sizeof(Entry));
    return entries;
}

std::optional<CProfileFile::ImageFormat> ReadImageFormat(Bytes file)
{
    using ImageFormat = CProfileFile::ImageFormat;
    const auto payload = FindChunk(file, ChunkId::ImageFormat);
    if (payload && payload->empty())
        return ImageFormat{};
    // Every file in the field has a fourth value, and one without it is not trusted.
    return payload && payload->size() > sizeof(ImageFormat) ? std::optional(ReadAt<ImageFormat>(*payload, 0))
                                                            : std::nullopt;
}

/// Null when the log is to be skipped.
CHeapStringW GetScriptLogPath()
{
    const auto folder = Platform::GetEnvironmentFolder("TMP");
    const std::u16string path = folder.value_or(u"") + u"\\rs.log";
    return folder && path.size() <= kMaxLogPathLength ? path.c_str() : nullptr;
}

} // namespace

std::optional<CProfileFile> CProfileFile::Load(const char* path)
{
    const auto content = ReadWholeFile(CHeapStringA(path).ToWide());
    return content ? std::optional(Parse(*content)) : std::nullopt;
}

CProfileFile CProfileFile::Parse(Bytes file)
{
    struct NucTableHead
    {
        uint32_t count;
        int32_t bits;
    };

    CProfileFile profile;
    profile.imageFormat = ReadImageFormat(file);
    profile.pixelMapShift = ReadChunk<int32_t>(file, ChunkId::PixelMapShift);
    profile.pixelMapGap = ReadChunk<int32_t>(file, ChunkId::PixelMapGap);
    if (const auto head = ReadChunk<NucTableHead>(file, ChunkId::NucTable); head && head->bits >= 1 && head->bits <= 16)
    {
        profile.nucTable = ReadEntries<NucCoefficients>(file, ChunkId::NucTable, sizeof(NucTableHead));
        profile.nucBits = head->bits;
    }
    profile.serialSettings = ReadChunk<SerialSettings>(file, ChunkId::SerialSettings);
    profile.gain = ReadChunk<int32_t>(file, ChunkId::Gain);
    profile.integrationTime = ReadChunk<int32_t>(file, ChunkId::IntegrationTime);
    profile.rowCopyList = ReadEntries<RowCopy>(file, ChunkId::RowCopyList, sizeof(uint32_t));
    if (const auto script = FindChunk(file, ChunkId::Script); script && script->size() <= kMaxScriptSize)
        profile.script = AsText(*script);
    if (const auto law = ReadChunk<TemperatureLaw>(file, ChunkId::TemperatureLaw); law && law->IsMeaningful())
        profile.temperatureLaw = law;
    return profile;
}

void CProfileFile::ReplaySerialScript(CSerialLink* serial) const
{
    if (script.empty())
        return;
    const CFileHandleW log(GetScriptLogPath(), FileMode::Append);
    for (size_t start = 0, end = 0; (end = script.find('\r', start)) != std::string::npos; start = end + 1)
    {
        // A command is a text, so a zero byte ends it, and the log shows what goes out.
        const std::string_view line = std::string_view(script).substr(start, end + 1 - start);
        const std::string_view command = line.substr(0, line.find('\0'));
        if (serial != nullptr)
            serial->Exchange(command, {.length = kMaxScriptSize});
        log.Write(AsBytes(command));
    }
}

} // namespace ZRV::SDK
