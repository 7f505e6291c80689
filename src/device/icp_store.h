// Finding, reading, writing and backing up the correction files of an instance's channels.
#pragma once

#include "camera/device_state.h"
#include "camera/models.h"

namespace ZRV::SDK
{

/// Where cameras have folders of their own: under the all-users folder, or else beside the host.
CHeapStringW GetDevicesFolder(bool alternate);

/// @return Null when the camera has no folder.
CHeapStringW FindDeviceFolder(HardwareType type, uint32_t serialNumber);

/// Each channel works on the model and the folder of its last load. Any thread may use it.
class CICPStore
{
public:
    /// Correction files also set the priority of the transit thread.
    CICPStore(DeviceState& owner, std::atomic<int32_t>& threadPriority) : owner(owner), threadPriority(threadPriority)
    {
    }

    /// The model's defaults under its correction file, from the camera's folder when that has one.
    /// All zero for a channel without a model.
    ICP LoadForCamera(const DeviceConnection& record, int32_t channel);

    /// The same from the SDK folder.
    ICP LoadModelDefaults(int32_t modelIndex, int32_t channel);
    ICP Reload(int32_t channel);
    void Forget(int32_t channel) { sources[channel].Set({}); }

    bool HasModel(int32_t channel) const { return sources[channel].Get().model != nullptr; }
    /// Whether the channel's model makes a turn of sectors.
    bool DeliversSectors(int32_t channel) const;
    CHeapStringA GetFilePath(int32_t channel) const { return sources[channel].Get().GetFilePath(); }

    /// The text of one value in the channel's correction file; nothing when the file or the key is not there.
    std::optional<std::string> FindText(int32_t channel, const char* section, const char* key) const;

    /// Writes the record's values into the channel's correction file and, when asked, the file as it was into its
    /// backup. Neither is replaced before both are written, and the file is put back when the backup cannot follow.
    /// @return QC_OK; QC_ERR_FAILED when the file cannot be read or replaced, QC_ERR_BACKUP when the backup cannot be
    ///         written, both with the file and the backup as they were.
    ResultCode UpdateFile(const ICP& icp, int32_t channel, bool backup) const;

    /// These answer QC_OK, QC_ERR_NO_MODEL, or their own failure.
    ResultCode BackupFile(int32_t channel) const;
    ResultCode RestoreBackup(int32_t channel) const;
    ResultCode ReadBackup(ICP& icp, int32_t channel);

private:
    struct Source
    {
        CHeapStringA GetFilePath() const;
        CHeapStringA GetBackupPath() const;
        ResultCode CheckBackup() const;

        const CameraModel* model = nullptr;
        CHeapStringA baseFolder;
    };

    ResultCode ReadFile(ICP& icp, const CHeapStringA& path, int32_t channel);

    DeviceState& owner;
    std::atomic<int32_t>& threadPriority;
    std::array<Guarded<Source>, kMaxChannels> sources;
};

} // namespace ZRV::SDK
