// Changing how the panoramas of a camera that is already set up are corrected.
#include "device/device.h"
#include "link/serial_commands.h"

namespace ZRV::SDK
{
namespace
{

void ChooseCorrection(ICP& icp, uint32_t mode, CameraType type)
{
    constexpr auto kOnProcessor = static_cast<int32_t>(PlacementMethod::Serial);
    constexpr auto kOnGpu = static_cast<int32_t>(PlacementMethod::Gpu);
    const bool cameraCorrects = mode == QC_CORRECTION_CAMERA && IsKorvexSX(type);
    icp.enabled = mode == QC_CORRECTION_NONE || cameraCorrects ? 0 : 1;

    constexpr std::array kMethods{0, -kOnProcessor, -kOnGpu, kOnProcessor, kOnGpu};
    icp.method = kMethods[mode < kMethods.size() ? mode : uint32_t{QC_CORRECTION_GPU_CAMERA}];
}

int32_t ReadIntegratedCorrectionMode(CSerialLink& serial)
{
    int32_t state = 0;
    SerialGetVA(serial, VaVariable::IntegratedCorrection, state);
    if (state == kIntegratedCorrectionOff)
        return QC_CORRECTION_NONE;
    return state == kIntegratedCorrectionOn ? ResultCode{QC_CORRECTION_CAMERA} : ResultCode{QC_ERR_NOT_OBTAINED};
}

} // namespace

ResultCode CDevice::SetSectorProcessingOnly(uint8_t flag, int32_t channel)
{
    return Reconfigure([&] {
        if (processing.IsCapturing())
            return QC_ERR_BUSY;
        if ((processing.channels[channel].sectorProcessingOnly.exchange(flag) != 0) != (flag != 0))
            HaltAndFreeBuffers();
        return QC_OK;
    });
}

ResultCode CDevice::BackupICPFiles()
{
    // After a clean-up the model of the last set-up is still known, but no camera is there to use its files.
    if (hardwareRecord == nullptr)
        return QC_ERR_NO_MODEL;
    const ResultCode result = icpStore.BackupFile(0);
    if (!icpStore.HasModel(1))
        return result;
    const ResultCode second = icpStore.BackupFile(1);
    return result != QC_OK ? result : second;
}

ResultCode CDevice::RestoreICPBackup(int32_t channel)
{
    return Reconfigure([&] {
        if (hardwareRecord == nullptr)
            return ResultCode{QC_ERR_NO_MODEL};
        const ResultCode result = icpStore.RestoreBackup(channel);
        if (IsOneOf(result, QC_OK, QC_ERR_RESTORE))
        {
            ICP icp = icpStore.Reload(channel);
            FitToCamera(icp, channel);
            Apply(icp, channel);
        }
        return result;
    });
}

ResultCode CDevice::UpdateICPFile(const ICP& icp, bool backup, int32_t channel)
{
    return Reconfigure([&]() -> ResultCode {
        if (!icpStore.HasModel(channel) || hardwareRecord == nullptr)
            return QC_ERR_NO_MODEL;
        ChannelImage image = channelImage.Get(channel);
        SizeImageFor(image, icp, cameraType);
        // As a set-up checks a correction file: a camera that sends sectors makes no image of a record without them.
        if (!HasFiniteValues(icp) || FindSizeFault(icp, image, icpStore.DeliversSectors(channel)))
            return QC_ERR_ARGUMENT;

        if (const ResultCode written = icpStore.UpdateFile(icp, channel, backup); written != QC_OK)
            return written;
        cameraLens.WriteToCamera(icp, channel);
        Apply(icp, channel);
        return QC_OK;
    });
}

int32_t CDevice::GetPanoramicCorrectionMode(int32_t channel)
{
    if (channel >= channelCount)
        return QC_ERR_ARGUMENT;
    const ICP icp = icpSlot[channel].Get();
    const CameraType type = cameraType;
    // Whole images are never placed, whatever the record says.
    if (type == CameraType::Scanning)
        return QC_ERR_UNSUPPORTED;
    if (type == CameraType::KorvexSVisible)
        return QC_ERR_FAILED;
    if (IsCorrectedOnGpu(icp))
        return TakesLensFromCamera(icp) ? QC_CORRECTION_GPU_CAMERA : QC_CORRECTION_GPU_FILE;
    if (IsKorvexSX(type))
        return icp.enabled != 0 ? QC_CORRECTION_FILE : ReadIntegratedCorrectionMode(serial);
    if (icp.enabled == 0)
        return QC_CORRECTION_NONE;
    return TakesLensFromCamera(icp) ? QC_CORRECTION_CAMERA : QC_CORRECTION_FILE;
}

ResultCode CDevice::SetPanoramicCorrectionMode(uint32_t mode, int32_t channel)
{
    return Reconfigure([&] {
        if (channel >= channelCount || hardwareRecord == nullptr)
            return QC_ERR_ARGUMENT;
        if (IsOneOf(cameraType.load(), CameraType::Scanning, CameraType::KorvexSVisible))
            return QC_ERR_UNSUPPORTED;
        HaltAndFreeBuffers();

        ICP icp = icpStore.LoadForCamera(*hardwareRecord, channel);
        ChooseCorrection(icp, mode, cameraType);
        FitToCamera(icp, channel);
        // The sizes depend on the choice, but the choice is to be read back whatever the sizes are.
        ChooseCorrection(icp, mode, cameraType);

        if (IsKorvexSX(cameraType))
            serial.Exchange(FormatText("VA 159 %d\r\n", mode == QC_CORRECTION_CAMERA ? kIntegratedCorrectionOn
                                                                                     : kIntegratedCorrectionOff));
        if (TakesLensFromCamera(icp) && icp.enabled != 0)
            cameraLens.PatchFromCamera(icp, CCameraLens::GetFullRequest(cameraType, channel));
        ResumeWith(icp, channel);
        return QC_OK;
    });
}

ResultCode CDevice::GetCSVfile(uint32_t* length, char* buffer, int32_t channel)
{
    const auto record = hardware.Get();
    if (channel >= channelCount || !record)
        return QC_ERR_ARGUMENT;
    ICP scratch = icpStore.LoadForCamera(*record, channel);
    const CHeapStringA path = icpStore.GetFilePath(channel);
    if (path.IsNull())
        return QC_ERR_NO_MODEL;
    cameraLens.AgreeWithCamera(scratch, *record, channel);

    if (length == nullptr)
        return QC_ERR_FAILED;
    if (buffer == nullptr)
        *length = static_cast<uint32_t>(path.Text().size());
    else
        std::fill(buffer + path.Text().copy(buffer, *length), buffer + *length + 1, '\0');
    return path.Text().size() <= *length ? QC_OK : QC_ERR_BUFFER_SIZE;
}

void CDevice::FitToCamera(ICP& icp, int32_t channel)
{
    const LinkFormat link = ReadLinkFormat(*this);
    if (hardwareRecord != nullptr)
        TakeFieldFromRecord(icp, *hardwareRecord, cameraType);
    else
        TakeSectorSize(icp, link); // As a keyword does for every kind of camera.
    ApplySizeRules(icp, cameraType, link, processing.channels[channel].IsSectorProcessingOnly());
}

void CDevice::Apply(ICP icp, int32_t channel)
{
    HaltAndFreeBuffers();
    const uint32_t request = kPatchFirstSide | (channel != 0 ? kPatchSecondChannel : 0U);
    if (TakesLensFromCamera(icp) && cameraLens.PatchFromCamera(icp, request) == QC_OK)
        serial.Exchange("SVCF 1\r\n");
    ResumeWith(icp, channel);
}

void CDevice::ResumeWith(const ICP& icp, int32_t channel)
{
    const ICP old = icpSlot[channel].Get();
    InstallICP(icp, channel, ReadLinkFormat(*this));
    if (icp.sector_width != old.sector_width || icp.sector_height != old.sector_height ||
        SectorsPerTurn(icp) != SectorsPerTurn(old))
        imaging[channel].SetupChannelProcessing();
    processing.PrepareProcessing();
    StartCapture();
}

} // namespace ZRV::SDK
