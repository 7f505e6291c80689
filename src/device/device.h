// One camera device with everything that belongs to it. Each group of operations has a source file of its own.
#pragma once

#include "camera/tilt_calibration.h"
#include "device/camera_lens.h"
#include "device/icp_store.h"
#include "device/profile_file.h"
#include "firmware/uploader.h"
#include "link/camera_link.h"
#include "multicast/multicast.h"

#include <quorvan/alarms.h>
#include <quorvan/commands.h>

namespace ZRV::SDK
{

/// Any thread may use it; the public headers say what each operation does and answers. Pointers are not null and
/// channels are 0 or 1 unless said otherwise.
///
/// Lock order: configuration; then correction or tilt; then capture; then link; then those of the members.
/// Only the configuration lock is held while callbacks are waited for, and a callback never waits for that one.
class CDevice : public DeviceState
{
public:
    explicit CDevice(const char* name);

    /// Ends every thread, but leaves the camera and the context as they are. Not for one of its own callbacks.
    ~CDevice();

    /// The oldest instance, which is built on first use and never destroyed.
    static CDevice& DefaultInstance();

    /// Whether an instance lives at the address now, the default instance included once it is built. Cheap.
    static bool IsLive(const void* address);

    bool IsInsideCallback() const { return processing.callbacks.IsInsideCallback(); }

    // connection.cpp

    /// Binds the library and opens a context when there is none. @return Null when that fails.
    std::shared_ptr<LinkContext> OpenLink();
    ResultCode Connect();
    ResultCode GetAvailableDeviceList(DeviceList* list, uintptr_t option1, uintptr_t option2);
    ResultCode GetDeviceFromConnectionString(const char* text, DeviceConnection*& found);
    ResultCode LoadConfig(const char* xmlPath);
    ResultCode LoadConfigUI(void* parentWindow);
    ResultCode LoadConfigDevice(const DeviceConnection& record);
    ResultCode FindDevice();
    int32_t SetDeviceParameters(const void* parameters);
    ResultCode Disconnect();
    ResultCode CleanUp();

    // setup.cpp

    ResultCode ForgetHardwareType();

    // capture.cpp

    int32_t RegisterCallback(uint32_t mask, QC_Callback function, void* user, int32_t mode);
    ResultCode UnregisterCallback(int32_t id) { return processing.callbacks.Unregister(id); }
    ResultCode StartCapture();
    ResultCode StopCapture();
    ResultCode GetOneFrame(void* buffer, uint64_t size, int32_t channel);

    // profiles.cpp

    ResultCode LoadProfile(const char* text);

    // geometry.cpp

    ResultCode SetSectorProcessingOnly(uint8_t flag, int32_t channel);
    ResultCode BackupICPFiles();
    ResultCode RestoreICPBackup(int32_t channel);
    ResultCode UpdateICPFile(const ICP& icp, bool backup, int32_t channel);
    int32_t GetPanoramicCorrectionMode(int32_t channel);
    ResultCode SetPanoramicCorrectionMode(uint32_t mode, int32_t channel);
    ResultCode GetCSVfile(uint32_t* length, char* buffer, int32_t channel); ///< Both pointers may be null.

    // settings.cpp

    ResultCode SetTint(int32_t value);
    int32_t GetTint();
    ResultCode SetGain(int32_t value);
    int32_t GetGain();
    ResultCode SetWeather(int32_t mode);
    ResultCode SetCoolerState(bool on);
    int32_t GetCoolerState();
    ResultCode GetHardwareVariable(CameraVariablesRecord& record);
    ResultCode StartPeriphericsCalibration(bool wait);

    // bearing.cpp

    ResultCode SetBearing(double degrees);
    ResultCode GetBearing(double& degrees);
    ResultCode SetBearingMovement(uint8_t mode);
    ResultCode GetBearingMovement(uint8_t& mode);

    // tilt.cpp

    ResultCode SetTilt(double degrees);
    double GetTilt() { return ReadTilt().value_or(0); }
    TiltRange GetTiltRange() const;
    ResultCode SetTiltMovement(uint8_t command);
    int32_t GetTiltMovement();
    ResultCode TiltUpdateCorrection();

    // staring.cpp

    ResultCode StareAt(Direction direction);
    ResultCode StareAtPixel(int32_t column, int32_t row);
    ResultCode MoveStaring(Direction offset);
    ResultCode MoveStaringPixels(int32_t columns, int32_t rows);
    ResultCode MoveStaringSpeed(double columns, double rows);
    ResultCode StopStaring(bool restoreTilt);

    // nuc.cpp

    ResultCode ComputeNUC(int32_t channel) { return CorrectNonUniformity(channel, false); }
    ResultCode ComputeSmartNUC(int32_t channel) { return CorrectNonUniformity(channel, true); }

    // alarms.cpp

    ResultCode GetAlarmStatus(AlarmStatusRecord& record);
    ResultCode GetMicroAlarmStatus(AlarmStatusRecord& record);
    ResultCode GetAlarms(AlarmsRecord& record);
    ResultCode ResetAlarmStatus();
    ResultCode GetHardwareStatus(HardwareStatusRecord& record);
    ResultCode SetHardwareStatus(const HardwareStatusValue& value);

    // firmware.cpp

    /// The callback may be null.
    ResultCode UploadFirmware(const CHeapStringW& path, QC_ProgressCallback progress, void* user, bool skipBootEntry);

    const CHeapStringA instanceName;
    CSerialLink serial{*this};
    std::array<ChannelImaging, kMaxChannels> imaging{{{*this, 0}, {*this, 1}}};
    CPRO processing{*this, serial, imaging};
    CICPStore icpStore{*this, processing.threadPriority};

private:
    /// A gain or an integration time, which each kind of camera keeps in its own place.
    struct DetectorSetting;

    /// Runs a change that may wait for callbacks, one at a time. One of those callbacks gets QC_ERR_BUSY.
    template <class Function>
    ResultCode Reconfigure(Function&& change)
    {
        if (IsInsideCallback())
            return QC_ERR_BUSY;
        const std::scoped_lock guard(configurationLock);
        return change();
    }

    /// Runs a command on the serial channel of the oldest infrared half of a split Korvex U.
    /// @return Its result, or QC_ERR_ABSENT.
    static ResultCode OnIRChannelInstance(const std::function<ResultCode(CSerialLink&)>& command);

    // connection.cpp
    void CloseLink();
    void TakeLinkGeometry();
    void JoinMulticast(const MulticastRequest& request);
    void ConfigureMulticast(const MulticastRequest& request);

    // capture.cpp. These two are for Reconfigure(), and answer whether capture was running.
    bool HaltCapture();
    bool HaltAndFreeBuffers();

    // setup.cpp
    ResultCode SetupDevice(const DeviceConnection& record);
    ResultCode SetupCamera(const DeviceConnection& record, CameraType type);
    void SetupChannel(const DeviceConnection& record, int32_t channel, const LinkFormat& link);
    /// Logs each channel whose record no image can be made with. @return Whether every channel's can.
    bool ReportUnusableRecords() const;
    void SetupScanningCamera(int32_t gain);
    void KeepHardwareRecord(DeviceConnection* clone);
    void InstallICP(const ICP& icp, int32_t channel, const LinkFormat& link);
    ResultCode SetFields();
    void ReadLostSectorValue();
    void ReadTiltCalibration();

    // profiles.cpp
    ResultCode LoadCameraKeyword(ModelIndex model, CameraType type);
    ResultCode LoadPlainProfile(const char* text);
    void ApplyProfileFile(const CProfileFile& profile, const char* path);

    // geometry.cpp
    void FitToCamera(ICP& icp, int32_t channel);
    void Apply(ICP icp, int32_t channel);
    void ResumeWith(const ICP& icp, int32_t channel);

    // settings.cpp
    ResultCode SetDetector(const DetectorSetting& setting, int32_t value);
    int32_t GetDetector(const DetectorSetting& setting);
    int32_t ReadCoolerFirmware();

    // bearing.cpp
    ResultCode FixBearingOfQuorvanHD();

    // staring.cpp
    ResultCode StareAtBearing(double bearing); ///< Leaves the tilt alone.

    // tilt.cpp
    std::optional<double> ReadTilt();
    std::optional<int32_t> ReadMotorPosition();
    int32_t ReadKorvexMovement();
    ResultCode MoveKorvexTo(int32_t target);
    ResultCode DriveMotorTo(int32_t target);
    std::optional<ResultCode> DriveMotorOneStep(int32_t target, int32_t& position);
    MasterTiltState DescribeTilt(int32_t movementCode);
    void AnnounceTilt(int32_t movementCode) { multicast.SendTiltCommand(DescribeTilt(movementCode)); }

    // nuc.cpp
    ResultCode CorrectNonUniformity(int32_t channel, bool smart);
    ResultCode CorrectInCamera(int32_t channel, bool smart);
    ResultCode AwaitCorrectionInFooters();
    ResultCode CorrectInSoftware(int32_t channel, bool smart);
    ResultCode BuildTableBehindShutter(int32_t channel, const ChannelImage& image, bool smart);

    CCameraLens cameraLens{*this, serial};
    CFWUploader uploader{serial};
    Guarded<TiltCalibration> tiltCalibration;

    Platform::CriticalSection configurationLock; ///< Guards the hardware record, and all that needs capture halted.
    Platform::CriticalSection correctionLock;    ///< Held for a whole software correction.
    Platform::CriticalSection tiltLock;          ///< Held for a whole tilt command.
    Platform::CriticalSection captureLock;       ///< Held while the link is told to start or stop.
    Platform::CriticalSection linkLock;          ///< Held while a context is opened or given up.
    DeviceConnection* hardwareRecord = nullptr;  ///< The instance's own clone.
    Guarded<std::string> cameraAddress;          ///< The record's address, or its name: which camera it is.

    CMulticast multicast{*this, processing,
                         [this](bool withMovement) { return DescribeTilt(withMovement ? GetTiltMovement() : 0); }};
};

} // namespace ZRV::SDK
