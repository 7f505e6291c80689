// Setting an instance up for the camera that a record describes.
#include "device/device.h"
#include "foundation/config.h"
#include "foundation/logger.h"
#include "link/serial_commands.h"

namespace ZRV::SDK
{
namespace
{

using enum CameraType;

constexpr uint64_t kScanningPixelMapShift = 16;
constexpr double kScanningPixelRatio = 2;
constexpr int32_t kScanningIntegrationTime = 6;
constexpr int32_t kScanningStartGain = 3;
constexpr uint32_t kRevisionOfUnknownHardware = 3;

/// The vertical fields of the scanning cameras' lenses, in degrees.
constexpr std::array kScanningFields{20.137, 10.0619, 5.0215};

void SetScanningExposure(CSerialLink& serial, int32_t gain)
{
    SerialSetGain(serial, gain);
    SerialSetIntegrationTime(serial, kScanningIntegrationTime);
}

bool HasNameMarker(const DeviceConnection& record)
{
    const std::string_view name = TextOrEmpty(record.name);
    return GetHardwareType(record) == HardwareType::KorvexU && name.size() >= 3 && name[2] == '#';
}

/// The two channels of a Korvex U share a frame, but not its depth.
int32_t GetBitsPerPixel(const DeviceConnection& record, int32_t channel, const LinkFormat& link)
{
    const uint32_t mode = GetHardwareType(record) == HardwareType::KorvexU ? DescribeChannel(record, channel).mode : 0;
    return IsOneOf(mode, 1, 2, 3) ? 14 : IsOneOf(mode, 4, 5) ? 10 : link.bitsPerPixel;
}

} // namespace

ResultCode CDevice::ForgetHardwareType()
{
    return Reconfigure([&]() -> ResultCode {
        if (hardwareRecord == nullptr)
            return QC_ERR_ARGUMENT;
        hardwareRecord->hardwareType = static_cast<uint32_t>(HardwareType::None);
        hardwareRecord->revision = kRevisionOfUnknownHardware;
        hardwareRecord->flag = 0;
        return SetupDevice(*hardwareRecord);
    });
}

ResultCode CDevice::SetupDevice(const DeviceConnection& record)
{
    DeviceConnection* const clone = record.methods->Clone(&record);
    const int32_t type = CameraTypeFromHardware(clone);
    // A camera of whole images goes on capturing through a set-up for itself, unless that changes its geometry.
    const bool mayStayLive = IsOneOf(type, Scanning, KorvexSVisible) && CameraType{type} == cameraType &&
                             processing.IsCapturing() && processing.IsPrepared();
    bool restart = false;
    if (mayStayLive)
        processing.ThawGeometry();
    else if (type >= 0)
        restart = HaltAndFreeBuffers();

    KeepHardwareRecord(clone);
    ReadLostSectorValue();
    for (int32_t channel = 0; channel < kMaxChannels; ++channel)
        icpStore.Forget(channel);
    const ResultCode result = type >= 0 ? SetupCamera(*clone, CameraType{type}) : QC_ERR_UNSUPPORTED;
    const bool usable = type < 0 || ReportUnusableRecords();
    ReadTiltCalibration();
    if (mayStayLive && !processing.KeepGeometryIfUnchanged())
        restart = HaltAndFreeBuffers();
    const ResultCode outcome = restart ? StartCapture() : result;
    // Capture would run, and not one image come.
    return outcome == QC_OK && !usable ? QC_ERR_UNAVAILABLE : outcome;
}

ResultCode CDevice::SetupCamera(const DeviceConnection& record, CameraType type)
{
    cameraType = type;
    channelCount = CountChannels(record);
    nameMarker = HasNameMarker(record);

    const LinkFormat link = ReadLinkFormat(*this);
    for (int32_t channel = 0; channel < channelCount; ++channel)
        SetupChannel(record, channel, link);
    if (!IsOneOf(type, Scanning, KorvexU))
        processing.ApplyOrientation();
    const ResultCode result = type == Wardline ? SerialSendEscInitSequence(serial) : QC_OK;

    for (ChannelImaging& channel : imaging)
        channel.SetupChannelProcessing();
    return result;
}

void CDevice::SetupChannel(const DeviceConnection& record, int32_t channel, const LinkFormat& link)
{
    const CameraType type = cameraType;
    ICP icp = icpStore.LoadForCamera(record, channel);
    if (icpStore.HasModel(channel))
        cameraLens.AgreeWithCamera(icp, record, channel);
    TakeFieldFromRecord(icp, record, type);
    const bool isTrueToScale = IsOneOf(type, Wardline, QuorvanHD, KorvexSVisible);
    const double pixelRatio = isTrueToScale ? 1 : ComputePixelRatio(icp);
    ApplySizeRules(icp, type, link, processing.channels[channel].IsSectorProcessingOnly());
    InstallICP(icp, channel, link);

    if (type == Scanning)
    {
        TakeLinkGeometry();
        SetupScanningCamera(kScanningStartGain);
        SetScanningExposure(serial, record.verticalField > 15 ? 3 : record.verticalField > 10 ? 1 : 0);
        return;
    }

    fields.Set({kFullTurn, ToDegrees(icp.field)});
    channelImage.Change(channel, [&](ChannelImage& image) {
        image.pixelRatio = pixelRatio;
        image.bitsPerPixel = GetBitsPerPixel(record, channel, link);
        if (type == QuorvanHD || IsModernKorvex(type))
            image.pixelMapShift = image.pixelMapGap = 0;
    });
    if (!isTrueToScale)
        imaging[channel].sfaInstance.SetShape({icp.sector_count, icp.width, icp.height});
}

bool CDevice::ReportUnusableRecords() const
{
    bool usable = true;
    for (int32_t channel = 0; channel < channelCount; ++channel)
    {
        // Without a model there is no file to blame.
        const SizeFault fault =
            icpStore.HasModel(channel)
                ? FindSizeFault(icpSlot[channel].Get(), channelImage.Get(channel), icpStore.DeliversSectors(channel))
                : SizeFault{};
        if (!fault)
            continue;
        usable = false;
        const CHeapStringA file = icpStore.GetFilePath(channel);
        const auto text = icpStore.FindText(channel, "image", fault.field);
        // The value comes from the file as it stands, and is kept within its line of the log.
        const std::string value = text ? FormatText("\"image;%s;%s\"", fault.field, EscapeControls(*text))
                                       : FormatText("%s %d", fault.field, fault.value);
        Logger().Log(LogLevel::Failure, "Correction file %s: %s cannot be processed, channel %d makes no image",
                     file.Get(), value.c_str(), channel);
    }
    return usable;
}

void CDevice::SetupScanningCamera(int32_t gain)
{
    channelImage.Change(0, [](ChannelImage& image) {
        image.pixelMapShift = kScanningPixelMapShift;
        image.pixelRatio = kScanningPixelRatio;
    });
    SetScanningExposure(serial, gain);
    SetFields();
}

void CDevice::KeepHardwareRecord(DeviceConnection* clone)
{
    hardware.Set(clone != nullptr ? std::optional(*clone) : std::nullopt);
    const std::string_view address = clone != nullptr ? TextOrEmpty(clone->address) : "";
    cameraAddress.Set(std::string(!address.empty() || clone == nullptr ? address : TextOrEmpty(clone->name)));
    if (DeviceConnection* const old = std::exchange(hardwareRecord, clone))
        old->methods->Destroy(old);
}

void CDevice::InstallICP(const ICP& icp, int32_t channel, const LinkFormat& link)
{
    icpSlot[channel].Set(&icp);
    channelImage.Change(channel, [&](ChannelImage& image) { SizeImageFor(image, icp, cameraType); });
    processing.SetFooterPosition(GetFooterPosition(icp, cameraType, link));

    // In a frame of two channels the second comes first, even once a profile has left the instance with one.
    const ICP second = icpSlot[1].Get();
    channelOffset[0] = icpStore.HasModel(1) ? int64_t{second.sector_width} * second.sector_height : 0;
}

ResultCode CDevice::SetFields()
{
    const ChannelImage image = channelImage.Get(0);
    if (image.pixelRatio <= 0)
        return QC_ERR_NOT_READY;
    const double field =
        image.imageWidth != 0 ? image.pixelRatio * kFullTurn * image.imageHeight / image.imageWidth : 0;
    fields.Set({kFullTurn, std::ranges::min(kScanningFields, {}, [&](double lens) { return std::abs(lens - field); })});
    return QC_OK;
}

void CDevice::ReadLostSectorValue()
{
    int32_t value = kMarkLostSectors;
    ReadConfigSection("hardware").GetInt("lost_sector_value", &value);
    processing.lostSectorValue = value;
}

void CDevice::ReadTiltCalibration()
{
    const bool korvex = IsKorvexSX(cameraType);
    TiltCalibration calibration = korvex ? kKorvexTiltCalibration : TiltCalibration();
    const CSection section = ReadConfigSection(korvex ? "tilt_korvex" : "tilt");

    double value = 0;
    if (section.GetDouble("gain", &value) && std::isnormal(value))
        calibration.tiltGain = value;
    if (section.GetDouble("offset", &value) && std::isfinite(value))
        calibration.tiltOffset = value;
    if (section.GetDouble("min", &value))
        calibration.tiltMinSteps = Truncate(static_cast<double>(calibration.ToSteps(value)));
    if (section.GetDouble("max", &value))
        calibration.tiltMaxSteps = Truncate(static_cast<double>(calibration.ToSteps(value)));
    tiltCalibration.Set(calibration);
    // Degrees of another calibration, or of another camera.
    knownTilt = kUnknownTilt;
}

} // namespace ZRV::SDK
