#include "device/icp_store.h"

#include "device/correction_file.h"
#include "foundation/file.h"
#include "foundation/path.h"
#include "imaging/filters.h"

namespace ZRV::SDK
{

CHeapStringW GetDevicesFolder(bool alternate)
{
    return alternate ? CHeapStringW::CombinePath(GetExecutableFolderW(), u"xml_prof\\")
                     : GetAllUsersPath(u"ZRV\\Tirano\\Devices\\");
}

CHeapStringW FindDeviceFolder(HardwareType type, uint32_t serialNumber)
{
    const FolderPrefixes* const prefixes = HardwareTypeAliases(type);
    if (prefixes == nullptr)
        return {};
    const std::u16string suffix = Platform::Widen(FormatText("_SN%d", serialNumber));
    for (const bool alternate : {false, true})
        for (const char16_t* const prefix : *prefixes)
            if (auto folder = GetDevicesFolder(alternate).Append(prefix).Append(suffix.c_str()); PathExistsW(folder))
                return folder;
    return {};
}

CHeapStringA CICPStore::Source::GetFilePath() const
{
    return model != nullptr ? CHeapStringA::CombinePath(baseFolder, model->fileName) : nullptr;
}

CHeapStringA CICPStore::Source::GetBackupPath() const
{
    const CHeapStringA file = GetFilePath();
    return CHeapStringA::CombinePath(CHeapStringA::CombinePath(file.DirName(), "backup"), file.FileName());
}

ResultCode CICPStore::Source::CheckBackup() const
{
    if (model == nullptr)
        return QC_ERR_NO_MODEL;
    return *model->fileName != '\0' && PathExistsA(GetBackupPath()) ? QC_OK : QC_ERR_NO_BACKUP;
}

ICP CICPStore::LoadForCamera(const DeviceConnection& record, int32_t channel)
{
    Source source{FindModel(SelectCameraModelIndex(&record, channel)),
                  FindDeviceFolder(GetHardwareType(record), record.serialNumber).ToNarrow()};
    if (source.baseFolder.IsEmpty() || !PathExistsA(source.GetFilePath()))
        source.baseFolder = GetSDKFolder().ToNarrow();
    sources[channel].Set(source);
    return Reload(channel);
}

ICP CICPStore::LoadModelDefaults(int32_t modelIndex, int32_t channel)
{
    sources[channel].Set({FindModel(modelIndex), GetSDKFolder().ToNarrow()});
    return Reload(channel);
}

ICP CICPStore::Reload(int32_t channel)
{
    const Source source = sources[channel].Get();
    if (source.model == nullptr)
        return {};
    ICP icp = source.model->icp;
    ReadFile(icp, source.GetFilePath(), channel);
    return icp;
}

ResultCode CICPStore::ReadFile(ICP& icp, const CHeapStringA& path, int32_t channel)
{
    if (icp.display_count == 0)
        icp.display_count = icp.sector_count;
    const auto file = CConfig::Open(path.Get());
    if (!file)
        return QC_ERR_UNAVAILABLE;

    const CorrectionExtras extras = ReadCorrections(*file, icp);
    if (extras.pixelRatio)
        owner.channelImage.Change(channel, [&](ChannelImage& image) { image.pixelRatio = *extras.pixelRatio; });
    if (extras.deadPixelsThreshold)
        DefaultDeadPixelsThreshold = *extras.deadPixelsThreshold;
    if (extras.threadPriority)
        threadPriority = *extras.threadPriority;
    return QC_OK;
}

bool CICPStore::DeliversSectors(int32_t channel) const
{
    const CameraModel* const model = sources[channel].Get().model;
    return model != nullptr && SDK::DeliversSectors(model->icp);
}

std::optional<std::string> CICPStore::FindText(int32_t channel, const char* section, const char* key) const
{
    const auto file = CConfig::Open(GetFilePath(channel).Get());
    const CSection* const found = file ? file->GetSection(section) : nullptr;
    if (std::string text; found != nullptr && found->GetValue(key, text))
        return text;
    return std::nullopt;
}

ResultCode CICPStore::UpdateFile(const ICP& icp, int32_t channel, bool backup) const
{
    const Source source = sources[channel].Get();
    const auto file = CConfig::Open(source.GetFilePath().Get());
    if (!file)
        return QC_ERR_FAILED;
    const CHeapStringW path = CHeapStringA(file->GetPath()).ToWide();
    const auto before = ReadWholeFile(path);
    if (!before)
        return QC_ERR_FAILED;
    WriteCorrections(*file, icp);
    const std::string text = file->Format();
    CFileDraft draft(path, AsBytes(text));
    if (!draft.IsWritten())
        return QC_ERR_FAILED;

    // The older backup stays until both new contents are written; then the file goes first, and is put back when the
    // backup cannot follow, since a file held open elsewhere refuses to be replaced more often than its backup does.
    std::optional<CFileDraft> copy;
    if (backup)
    {
        CreateDirectoryTree(source.GetBackupPath().DirName().Get());
        if (!copy.emplace(source.GetBackupPath().ToWide(), *before).IsWritten())
            return QC_ERR_BACKUP;
    }
    if (!draft.Replace())
        return QC_ERR_FAILED;
    if (copy && !copy->Replace())
        return WriteWholeFile(path, *before) ? QC_ERR_BACKUP : QC_ERR_FAILED;
    return QC_OK;
}

ResultCode CICPStore::BackupFile(int32_t channel) const
{
    const Source source = sources[channel].Get();
    if (source.model == nullptr)
        return QC_ERR_NO_MODEL;
    CreateDirectoryTree(source.GetBackupPath().DirName().Get());
    return CopyWholeFile(source.GetFilePath(), source.GetBackupPath()) ? QC_OK : QC_ERR_BACKUP;
}

ResultCode CICPStore::RestoreBackup(int32_t channel) const
{
    const Source source = sources[channel].Get();
    if (const ResultCode found = source.CheckBackup(); found != QC_OK)
        return found;
    return CopyWholeFile(source.GetBackupPath(), source.GetFilePath()) ? QC_OK : QC_ERR_RESTORE;
}

ResultCode CICPStore::ReadBackup(ICP& icp, int32_t channel)
{
    const Source source = sources[channel].Get();
    if (const ResultCode found = source.CheckBackup(); found != QC_OK)
        return found;
    icp = source.model->icp;
    return ReadFile(icp, source.GetBackupPath(), channel);
}

} // namespace ZRV::SDK
