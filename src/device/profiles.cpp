// Telling an instance which camera it drives by a keyword or a profile file.
#include "device/device.h"
#include "foundation/logger.h"
#include "link/serial_commands.h"

namespace ZRV::SDK
{
namespace
{

struct ScanningKeyword
{
    std::string_view keyword;
    int32_t gain;
    bool fastSerial = false;
};

struct CameraKeyword
{
    std::string_view keyword;
    ModelIndex model;
    CameraType type;
};

constexpr std::array<ScanningKeyword, 7> kScanningKeywords{{
    {"*QUORVAN_20", 3, true},
    {"*QUORVAN_LEGACY", 3, true},
    {"*QUORVAN_10", 3},
    {"*QUORVAN_II", 3},
    {"*QUORVAN_II_20", 3},
    {"*QUORVAN_II_10", 1},
    {"*QUORVAN_II_5", 0},
}};

constexpr std::array<CameraKeyword, 6> kCameraKeywords{{
    {"*WARDLINE", kWardlineModel, CameraType::Wardline},
    {"*QUORVAN_HD", kQuorvanHDModel, CameraType::QuorvanHD},
    {"*KORVEX-S", kKorvexSModel, CameraType::KorvexS},
    {"*KORVEX-X", kKorvexXModel, CameraType::KorvexX},
    {"*WARDLINE_2-IR", kKorvexUInfraredModel, CameraType::KorvexUInfrared},
    {"*WARDLINE_2-VIS", kKorvexUVisibleModel, CameraType::KorvexUVisible},
}};

template <class Entry, size_t Count>
const Entry* FindKeyword(const std::array<Entry, Count>& table, std::string_view text)
{
    const auto found = std::ranges::find(table, text, &Entry::keyword);
    return found != table.end() ? &*found : nullptr;
}

/// @return 0 for a weather that has no such name; nothing for a text that is not about the weather.
std::optional<int32_t> ParseWeather(std::string_view text)
{
    constexpr std::string_view kPrefix = "*WEATHER ";
    constexpr std::array<std::pair<std::string_view, int32_t>, 6> kNames{
        {{"NORMAL", 1}, {"MR", 1}, {"COLD", 2}, {"LR", 2}, {"HOT", 3}, {"HR", 3}}};

    if (int32_t mode = 0; ScanText(text, "*WEATHER %d", mode))
        return mode;
    if (!EqualsIgnoringCase(text.substr(0, kPrefix.size()), kPrefix))
        return std::nullopt;
    for (const auto& [name, mode] : kNames)
        if (EqualsIgnoringCase(text.substr(kPrefix.size()), name))
            return mode;
    return 0;
}

void ApplyKeywordSizeRules(ICP& icp, CameraType type, const LinkFormat& link, bool sectorProcessingOnly)
{
    if (!IsOneOf(type, CameraType::Wardline, CameraType::QuorvanHD))
        DefaultMaximumCount(icp);
    TakeSectorSize(icp, link);
    if (!IsKorvexSX(type))
        return;

    DecideWhoCorrects(icp);
    if (icp.enabled != 0 && !sectorProcessingOnly)
        return;
    LaySectorsSideBySide(icp);
    icp.display_height = icp.height;
    icp.display_width = sectorProcessingOnly ? icp.width : MultiplySizes(icp.display_count, icp.sector_width);
}

/// Logs the chunks that would change an image whose buffers hold it as it is.
void ReportFrozenImageChunks(const CProfileFile& profile, const char* path)
{
    const auto report = [&](ChunkId chunk, const char* holds) {
        Logger().Log(LogLevel::Failure,
                     "Profile file %s: chunk %d (%s) refused, channel 0's image cannot change while buffers are "
                     "prepared for it, from a start of capture to the next set-up or clean-up",
                     path, static_cast<int32_t>(chunk), holds);
    };
    if (profile.imageFormat && profile.imageFormat->IsValid())
        report(ChunkId::ImageFormat, "image size");
    if (profile.pixelMapShift)
        report(ChunkId::PixelMapShift, "lag of the odd rows");
    if (profile.pixelMapGap)
        report(ChunkId::PixelMapGap, "values between columns");
}

} // namespace

ResultCode CDevice::LoadProfile(const char* text)
{
    const CameraKeyword* const camera = FindKeyword(kCameraKeywords, text);
    const ResultCode result = camera != nullptr
                                  ? Reconfigure([&] { return LoadCameraKeyword(camera->model, camera->type); })
                                  : LoadPlainProfile(text);
    ReadTiltCalibration();
    return result;
}

ResultCode CDevice::LoadCameraKeyword(ModelIndex model, CameraType type)
{
    if (!linkContext.Get())
        return QC_ERR_NOT_READY;
    const bool restart = HaltAndFreeBuffers();
    channelCount = 1;
    cameraType = type;
    icpStore.Forget(1);

    // The correction file may have a ratio of its own.
    channelImage.Change(0, [](ChannelImage& image) { image.pixelRatio = 1; });
    ICP icp = icpStore.LoadModelDefaults(model, 0);
    fields.Set({kFullTurn, ToDegrees(icp.field)});

    const LinkFormat link = ReadLinkFormat(*this);
    ApplyKeywordSizeRules(icp, type, link, processing.channels[0].IsSectorProcessingOnly());
    InstallICP(icp, 0, link);
    channelImage.Change(0, [&](ChannelImage& image) {
        image.bitsPerPixel = link.bitsPerPixel;
        if (type == CameraType::QuorvanHD || IsKorvexSX(type))
            image.pixelMapShift = image.pixelMapGap = 0;
    });

    const ResultCode result = type == CameraType::Wardline ? SerialSendEscInitSequence(serial) : QC_OK;
    return restart ? StartCapture() : result;
}

ResultCode CDevice::LoadPlainProfile(const char* text)
{
    channelCount = 1;
    CImageChain& chain = processing.channels[0].chain;
    if (const ScanningKeyword* const scanning = FindKeyword(kScanningKeywords, text))
    {
        for (CICPSlot& slot : icpSlot)
            slot.Set(nullptr);
        if (scanning->fastSerial)
            serial.SetSettings({.baudRate = 19200});
        SetupScanningCamera(scanning->gain);
        cameraType = CameraType::Scanning;
        return QC_OK;
    }
    if (std::string_view(text) == "*NO_NUC")
    {
        chain.rowTables.RemoveNucTable();
        return QC_OK;
    }
    if (const auto weather = ParseWeather(text))
        return SetWeather(*weather);
    if (*text == '>')
        return QC_ERR_UNSUPPORTED;

    const auto profile = CProfileFile::Load(text);
    if (profile)
        ApplyProfileFile(*profile, text);
    chain.RebuildPixelMap();
    return profile ? QC_OK : QC_ERR_FAILED;
}

void CDevice::ApplyProfileFile(const CProfileFile& profile, const char* path)
{
    const auto& format = profile.imageFormat;
    const bool imageChanged = channelImage.Change(0, [&](ChannelImage& image) {
        if (format && format->IsValid())
        {
            image.SetSize(format->width, format->height);
            image.bitsPerPixel = format->bitsPerPixel;
        }
        image.pixelMapShift = profile.pixelMapShift ? *profile.pixelMapShift : image.pixelMapShift;
        image.pixelMapGap = profile.pixelMapGap ? *profile.pixelMapGap : image.pixelMapGap;
    });
    // The sectors are forgotten only for a format that is taken: values that change nothing change nothing.
    if (format && format->IsValid() && imageChanged)
        icpSlot[0].Set(nullptr);
    if (!imageChanged)
        ReportFrozenImageChunks(profile, path);

    CRowTables& rowTables = processing.channels[0].chain.rowTables;
    if (std::vector records = profile.nucTable; !records.empty())
    {
        if (orientationRequested)
            std::ranges::reverse(records);
        rowTables.SetNucTable(records, profile.nucBits, channelImage.Get(0).imageHeight);
    }
    if (profile.serialSettings)
        serial.SetSettings(*profile.serialSettings);
    if (profile.gain)
        SerialSetGain(serial, *profile.gain);
    if (profile.integrationTime)
        SerialSetIntegrationTime(serial, *profile.integrationTime);
    if (!profile.rowCopyList.empty())
        rowTables.SetRowCopyList(profile.rowCopyList);
    profile.ReplaySerialScript(&serial);
    SetFields();
}

} // namespace ZRV::SDK
