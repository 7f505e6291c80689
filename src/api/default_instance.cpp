// The QC_ form of each export: its QCX_ form on the default instance.
#include "api/export.h"

using ZRV::SDK::DefaultHandle;

// clang-format off

// instance.h
uint8_t QC_isMaster() { return QCX_isMaster(DefaultHandle()); }

// connection.h
int32_t QC_connect() { return QCX_connect(DefaultHandle()); }
// When the default instance could not be built, DefaultHandle() gives null and the QCX_ form
// answers QC_ERR_ARGUMENT. The caller sees the same code as for a null list.
int32_t QC_newDeviceList(DeviceList** list) { return QCX_newDeviceList(DefaultHandle(), list); }
// Releasing a list can also answer QC_ERR_NO_LINK, so the result matters even though nothing is
// handed back.
int32_t QC_deleteDeviceList(DeviceList* list) { return QCX_deleteDeviceList(DefaultHandle(), list); }
// The list must not be null, while option1 and option2 travel unchanged to the device and are not
// checked on the way.
int32_t QC_GetAvailableDeviceList(DeviceList* list, uintptr_t option1, uintptr_t option2) { return QCX_GetAvailableDeviceList(DefaultHandle(), list, option1, option2); }
// Both pointers are required. If either is null, the device never sees the text and *connection is
// not written.
int32_t QC_GetDeviceFromConnectionString(const char* text, DeviceConnection** connection) { return QCX_GetDeviceFromConnectionString(DefaultHandle(), text, connection); }
// The device receives a reference to the caller's object, so it has to stay alive until the call
// returns.
int32_t QC_loadConfigDevice(const DeviceConnection* connection) { return QCX_loadConfigDevice(DefaultHandle(), connection); }
int32_t QC_loadConfig(const char* xmlPath) { return QCX_loadConfig(DefaultHandle(), xmlPath); }
// A null parentWindow is not refused here, unlike a null path in QC_loadConfig; it is passed on to
// the device.
int32_t QC_loadConfigUI(void* parentWindow) { return QCX_loadConfigUI(DefaultHandle(), parentWindow); }
int32_t QC_findDevice() { return QCX_findDevice(DefaultHandle()); }
int32_t QC_disconnect() { return QCX_disconnect(DefaultHandle()); }
// Returns nothing, so the caller cannot tell a completed clean-up from one that threw or from a
// default instance that does not exist.
void QC_CleanUp() { QCX_CleanUp(DefaultHandle()); }

// link_settings.h
int32_t QC_GetDeviceConnection(void* connection) { return QCX_GetDeviceConnection(DefaultHandle(), connection); }
// This call and its neighbours for connections and parameters take void pointers. The compiler
// accepts a pointer to any object type, so mixing up the plain and the Object forms would still
// build.
int32_t QC_GetDeviceConnectionObject(void* connection) { return QCX_GetDeviceConnectionObject(DefaultHandle(), connection); }
int32_t QC_GetDeviceParameters(void* parameters) { return QCX_GetDeviceParameters(DefaultHandle(), parameters); }
int32_t QC_GetDeviceParametersObject(void* parameters) { return QCX_GetDeviceParametersObject(DefaultHandle(), parameters); }
int32_t QC_SetDeviceParameters(const void* parameters) { return QCX_SetDeviceParameters(DefaultHandle(), parameters); }
int32_t QC_SetDeviceName(const char* name) { return QCX_SetDeviceName(DefaultHandle(), name); }
int32_t QC_SetIdleTime(uintptr_t idleTime) { return QCX_SetIdleTime(DefaultHandle(), idleTime); }
int32_t QC_DownLoadNUCTable(const char* file) { return QCX_DownLoadNUCTable(DefaultHandle(), file); }
int32_t QC_DownLoadBadPixelsList(const char* file) { return QCX_DownLoadBadPixelsList(DefaultHandle(), file); }
int32_t QC_SetDeviceIPConfiguration(const void* configuration) { return QCX_SetDeviceIPConfiguration(DefaultHandle(), configuration); }
int32_t QC_SetRequestTimeout(uintptr_t timeout) { return QCX_SetRequestTimeout(DefaultHandle(), timeout); }
int32_t QC_GetRequestTimeout(uint8_t* timeout) { return QCX_GetRequestTimeout(DefaultHandle(), timeout); }
// The value is an integer wide enough to hold a pointer, but a caller who has a pointer must cast
// it explicitly.
int32_t QC_SetPvField(const char* field, uintptr_t value) { return QCX_SetPvField(DefaultHandle(), field, value); }
int32_t QC_SynchronizeWithSystemTime() { return QCX_SynchronizeWithSystemTime(DefaultHandle()); }

// profiles.h
uint32_t QC_getHardwareType() { return QCX_getHardwareType(DefaultHandle()); }
// Takes no value from the caller, despite being a setter: the handle is the sole argument that is
// passed on.
int32_t QC_setHardwareType() { return QCX_setHardwareType(DefaultHandle()); }
// Each text buffer is followed by its own size. Both sizes are int32_t, so swapping them would
// compile and describe the wrong buffer.
int32_t QC_getAvailableProfile(int32_t index, char* keyword, int32_t keywordSize, char* text, int32_t textSize, uint32_t* mask) { return QCX_getAvailableProfile(DefaultHandle(), index, keyword, keywordSize, text, textSize, mask); }
int32_t QC_getAvailableCameraType(uint32_t n, char* text, int32_t textSize, uint32_t* mask) { return QCX_getAvailableCameraType(DefaultHandle(), n, text, textSize, mask); }
int32_t QC_loadProfile(const char* text) { return QCX_loadProfile(DefaultHandle(), text); }

// events.h
int32_t QC_registerCallback(uint32_t mask, QC_Callback function, int32_t mode) { return QCX_registerCallback(DefaultHandle(), mask, function, mode); }
// The user pointer comes between function and mode. QC_registerCallback ends in the same
// registration with a null user, so use this form when the callback needs context.
int32_t QC_registerImageCallback(uint32_t mask, QC_Callback function, void* user, int32_t mode) { return QCX_registerImageCallback(DefaultHandle(), mask, function, user, mode); }
int32_t QC_unregisterCallback(int32_t id) { return QCX_unregisterCallback(DefaultHandle(), id); }
// Leads to the same device call as QC_unregisterCallback, so an id may be given to either of them.
int32_t QC_unregisterImageCallback(int32_t id) { return QCX_unregisterImageCallback(DefaultHandle(), id); }

// capture.h
int32_t QC_startCapture() { return QCX_startCapture(DefaultHandle()); }
int32_t QC_stopCapture() { return QCX_stopCapture(DefaultHandle()); }
int32_t QC_pauseCapture() { return QCX_pauseCapture(DefaultHandle()); }
// Pauses are not counted: two calls to QC_pauseCapture are undone by one resume, and resuming a
// device that is not paused still gives QC_OK.
int32_t QC_resumeCapture() { return QCX_resumeCapture(DefaultHandle()); }
// A null buffer or a bad channel is refused before the device is asked for a frame; size is not
// examined until the device method receives it.
int32_t QC_getOneFrame(void* buffer, uint64_t size, int32_t channel) { return QCX_getOneFrame(DefaultHandle(), buffer, size, channel); }
// With no result to return, a request made while there is no default instance is dropped without
// notice.
void QC_setOrientation(uint8_t inverted) { QCX_setOrientation(DefaultHandle(), inverted); }
// Answers 0 when the orientation is not inverted and also when there is no default instance, so 0
// alone does not show that an instance exists.
uint8_t QC_getOrientation() { return QCX_getOrientation(DefaultHandle()); }

// geometry.h
int32_t QC_getPixelRatio(double* ratio, int32_t channel) { return QCX_getPixelRatio(DefaultHandle(), ratio, channel); }
// Either pointer may be null when that field is not wanted; the other is still filled in.
int32_t QC_getFields(double* horizontal, double* vertical) { return QCX_getFields(DefaultHandle(), horizontal, vertical); }
int32_t QC_getNbSectors(uint32_t* count) { return QCX_getNbSectors(DefaultHandle(), count); }
// The channel is unsigned here but signed in several neighbours. A caller passing -1 sends
// 4294967295 to the channel check.
int32_t QC_getSectorSize(uint32_t* width, uint32_t* height, uint32_t channel) { return QCX_getSectorSize(DefaultHandle(), width, height, channel); }
int32_t QC_SetSectorProcessingOnly(uint8_t on, int32_t channel) { return QCX_SetSectorProcessingOnly(DefaultHandle(), on, channel); }
int32_t QC_GetSectorProcessingOnly(uint8_t* on, uint32_t channel) { return QCX_GetSectorProcessingOnly(DefaultHandle(), on, channel); }
// A missing default instance or a null icp gives QC_ERR_ARGUMENT whatever the source is, because
// those checks come before the source is looked at.
int32_t QC_GetICP(ICP* icp, int32_t source, uint32_t channel) { return QCX_GetICP(DefaultHandle(), icp, source, channel); }
// Any nonzero backup means true, so 2 acts like 1. The icp is read and not changed.
int32_t QC_UpdateICPFile(const ICP* icp, uint8_t backup, uint32_t channel) { return QCX_UpdateICPFile(DefaultHandle(), icp, backup, channel); }
int32_t QC_BackupICPFile() { return QCX_BackupICPFile(DefaultHandle()); }
int32_t QC_RestoreICPBackup(uint32_t channel) { return QCX_RestoreICPBackup(DefaultHandle(), channel); }
int32_t QC_GetPanoramicCorrectionMode(int32_t channel) { return QCX_GetPanoramicCorrectionMode(DefaultHandle(), channel); }
// The mode comes first and the channel second. Both are 32-bit integers, so reversed arguments
// would compile.
int32_t QC_SetPanoramicCorrectionMode(uint32_t mode, int32_t channel) { return QCX_SetPanoramicCorrectionMode(DefaultHandle(), mode, channel); }
// The length comes before the buffer, the reverse of QC_getOneFrame, and it is a pointer rather
// than a value.
int32_t QC_GetCSVfile(uint32_t* length, char* buffer, int32_t channel) { return QCX_GetCSVfile(DefaultHandle(), length, buffer, channel); }

// processing.h
int32_t QC_autoLUT(uint8_t method, int32_t channel) { return QCX_autoLUT(DefaultHandle(), method, channel); }
// Both limits are 16 bits wide, so a larger integer wraps on the way in: 65536 arrives as 0 and
// 65537 as 1.
int32_t QC_manualLUT(uint16_t lower, uint16_t upper, int32_t channel) { return QCX_manualLUT(DefaultHandle(), lower, upper, channel); }
int32_t QC_getImageStatus(ImageStatusRecord* record, int32_t channel) { return QCX_getImageStatus(DefaultHandle(), record, channel); }
int32_t QC_Denoise_setActivation(uint8_t on, int32_t channel) { return QCX_Denoise_setActivation(DefaultHandle(), on, channel); }
int32_t QC_Denoise_getActivation(int32_t channel) { return QCX_Denoise_getActivation(DefaultHandle(), channel); }
int32_t QC_Denoise_getStatus(int32_t channel) { return QCX_Denoise_getStatus(DefaultHandle(), channel); }
int32_t QC_Denoise_getSettings(DenoiseSettings* settings, int32_t channel) { return QCX_Denoise_getSettings(DefaultHandle(), settings, channel); }
// The settings pointer is not const although this is a setter, so a caller cannot pass a const
// object without a cast.
int32_t QC_Denoise_setSettings(DenoiseSettings* settings, int32_t channel) { return QCX_Denoise_setSettings(DefaultHandle(), settings, channel); }
int32_t QC_Denoise_CleanUp() { return QCX_Denoise_CleanUp(DefaultHandle()); }
int32_t QC_set_EnhPreprocessing(uint8_t on, double strength, int32_t channel) { return QCX_set_EnhPreprocessing(DefaultHandle(), on, strength, channel); }
int32_t QC_get_EnhPreprocessing(int32_t channel) { return QCX_get_EnhPreprocessing(DefaultHandle(), channel); }
int32_t QC_set_GPUDeadPixelsThreshold(double threshold, int32_t channel) { return QCX_set_GPUDeadPixelsThreshold(DefaultHandle(), threshold, channel); }
// The threshold is the return value itself, which leaves no separate status code for the caller to
// test.
double QC_get_GPUDeadPixelsThreshold(int32_t channel) { return QCX_get_GPUDeadPixelsThreshold(DefaultHandle(), channel); }

// commands.h
int32_t QC_SendRSOrder(char* buffer, int32_t length, int32_t linkArg1, int32_t linkArg2, const char* replyTerminator, uint8_t textMode) { return QCX_SendRSOrder(DefaultHandle(), buffer, length, linkArg1, linkArg2, replyTerminator, textMode); }
int32_t QC_setTint(int32_t value) { return QCX_setTint(DefaultHandle(), value); }
// The argument keeps the signature in step with QCX_getTint, which ignores it; any value gives the
// same reading.
int32_t QC_getTint(uint32_t unused) { return QCX_getTint(DefaultHandle(), unused); }
// The gain comes first and the ignored argument last. Reversing them would compile and send the
// wrong number as the gain.
int32_t QC_setGain(int32_t value, uint32_t unused) { return QCX_setGain(DefaultHandle(), value, unused); }
int32_t QC_getGain(uint32_t unused) { return QCX_getGain(DefaultHandle(), unused); }
// Any nonzero value switches the cooler on, including -1; 0 switches it off.
int32_t QC_setCoolerState(int32_t on) { return QCX_setCoolerState(DefaultHandle(), on); }
int32_t QC_getCoolerState() { return QCX_getCoolerState(DefaultHandle()); }
// Success gives a percentage instead of QC_OK, so compare the result with the error codes before
// treating it as progress.
int32_t QC_getCoolingEvolution() { return QCX_getCoolingEvolution(DefaultHandle()); }
int32_t QC_startRotation() { return QCX_startRotation(DefaultHandle()); }
int32_t QC_stopRotation() { return QCX_stopRotation(DefaultHandle()); }
int32_t QC_GetCameraMode(int32_t* mode) { return QCX_GetCameraMode(DefaultHandle(), mode); }
// Unlike QC_GetCameraMode, which separates status from value, this returns the value that was
// read.
int32_t QC_GetChangeModeResult() { return QCX_GetChangeModeResult(DefaultHandle()); }
int32_t QC_getHardwareVariable(CameraVariablesRecord* record) { return QCX_getHardwareVariable(DefaultHandle(), record); }
// The first argument is ignored further down and the second decides whether to wait, so a lone
// flag put in the first place has no effect.
int32_t QC_StartPeriphericsCalibration(uint8_t unused, uint8_t wait) { return QCX_StartPeriphericsCalibration(DefaultHandle(), unused, wait); }
int32_t QC_computeNUC(uint32_t channel) { return QCX_computeNUC(DefaultHandle(), channel); }
int32_t QC_computeSmartNUC(uint32_t channel) { return QCX_computeSmartNUC(DefaultHandle(), channel); }

// motion.h
int32_t QC_setBearingEx(double degrees) { return QCX_setBearingEx(DefaultHandle(), degrees); }
// An integer parameter drops fractions: a caller passing 12.75 sends 12. QC_setBearingEx takes a
// double and keeps the fraction.
int32_t QC_setBearing(int32_t hundredths) { return QCX_setBearing(DefaultHandle(), hundredths); }
int32_t QC_getBearingEx(double* degrees) { return QCX_getBearingEx(DefaultHandle(), degrees); }
int32_t QC_getBearing(int32_t* hundredths) { return QCX_getBearing(DefaultHandle(), hundredths); }
int32_t QC_setBearingMovement(uint8_t mode) { return QCX_setBearingMovement(DefaultHandle(), mode); }
int32_t QC_getBearingMovement(uint8_t* mode) { return QCX_getBearingMovement(DefaultHandle(), mode); }
int32_t QC_setTiltEx(double degrees) { return QCX_setTiltEx(DefaultHandle(), degrees); }
int32_t QC_setTiltExAsync(double degrees) { return QCX_setTiltExAsync(DefaultHandle(), degrees); }
int32_t QC_setTilt(int32_t hundredths) { return QCX_setTilt(DefaultHandle(), hundredths); }
// Hands its value back directly, whereas QC_getBearingEx writes through a pointer and returns an
// integer.
double QC_getTiltEx() { return QCX_getTiltEx(DefaultHandle()); }
int32_t QC_getTilt() { return QCX_getTilt(DefaultHandle()); }
int32_t QC_getTiltRangeEx(double* lowest, double* highest) { return QCX_getTiltRangeEx(DefaultHandle(), lowest, highest); }
int32_t QC_getTiltRange(int32_t* lowest, int32_t* highest) { return QCX_getTiltRange(DefaultHandle(), lowest, highest); }
int32_t QC_setTiltMovement(uint8_t command) { return QCX_setTiltMovement(DefaultHandle(), command); }
int32_t QC_getTiltMovement() { return QCX_getTiltMovement(DefaultHandle()); }
int32_t QC_TiltUpdateCorrection() { return QCX_TiltUpdateCorrection(DefaultHandle()); }
int32_t QC_setTiltImageQualityImprovement() { return QCX_setTiltImageQualityImprovement(DefaultHandle()); }

// staring.h
int32_t QC_StareAt(const double angles[2]) { return QCX_StareAt(DefaultHandle(), angles); }
// The [2] in this and the neighbouring declarations is not enforced, because an array parameter is
// a plain pointer in C++. The caller must supply both elements; a shorter array would still
// compile.
int32_t QC_StareAtPxl(const int32_t pixel[2]) { return QCX_StareAtPxl(DefaultHandle(), pixel); }
int32_t QC_MoveStaring(const double offsets[2]) { return QCX_MoveStaring(DefaultHandle(), offsets); }
int32_t QC_MoveStaringPxl(const int32_t offsets[2]) { return QCX_MoveStaringPxl(DefaultHandle(), offsets); }
int32_t QC_MoveStaringSpeed(const double speeds[2]) { return QCX_MoveStaringSpeed(DefaultHandle(), speeds); }
uint8_t QC_IsStaring() { return QCX_IsStaring(DefaultHandle()); }
int32_t QC_StopStaring(uint8_t restoreTilt) { return QCX_StopStaring(DefaultHandle(), restoreTilt); }

// sector_scan.h
int32_t QC_SetSectorScanSettings(const SectorScanSettings* settings) { return QCX_SetSectorScanSettings(DefaultHandle(), settings); }
// The flag is a signed 8-bit value, so a wider integer is narrowed before the call: 256 arrives as
// 0.
int32_t QC_SetSectorScan(int8_t on) { return QCX_SetSectorScan(DefaultHandle(), on); }
int32_t QC_SetKorvexMode(uint32_t mode) { return QCX_SetKorvexMode(DefaultHandle(), mode); }

// alarms.h
int32_t QC_getAlarmStatus(AlarmStatusRecord* record) { return QCX_getAlarmStatus(DefaultHandle(), record); }
int32_t QC_getMicroAlarmStatus(AlarmStatusRecord* record) { return QCX_getMicroAlarmStatus(DefaultHandle(), record); }
int32_t QC_getAlarms(AlarmsRecord* record) { return QCX_getAlarms(DefaultHandle(), record); }
int32_t QC_resetAlarmStatus() { return QCX_resetAlarmStatus(DefaultHandle()); }
int32_t QC_getHardwareStatus(HardwareStatusRecord* record) { return QCX_getHardwareStatus(DefaultHandle(), record); }
// Takes a different declared type from the record that QC_getHardwareStatus fills in, and it only
// reads the value.
int32_t QC_setHardwareStatus(const HardwareStatusValue* value) { return QCX_setHardwareStatus(DefaultHandle(), value); }

// surveillance.h
int32_t QC_setSurveillanceConfiguration(const char* path) { return QCX_setSurveillanceConfiguration(DefaultHandle(), path); }
// Gives no result, so the caller gets no sign here of whether the change took effect.
void QC_setSurveillanceActive(uint8_t on) { QCX_setSurveillanceActive(DefaultHandle(), on); }

// firmware.h
int32_t QC_uploadFirmware(const char* path, QC_ProgressCallback progress, void* user) { return QCX_uploadFirmware(DefaultHandle(), path, progress, user); }
// Callers who need skipBootEntry must use this wide form, since QC_uploadFirmware always ends up
// with false for it.
int32_t QC_uploadFirmwareW(const QC_WideChar* path, QC_ProgressCallback progress, void* user, uint8_t skipBootEntry) { return QCX_uploadFirmwareW(DefaultHandle(), path, progress, user, skipBootEntry); }

// processing.h, for the stabiliser
int32_t QSI_getState(int32_t channel) { return QSIX_getState(DefaultHandle(), channel); }
// The stabiliser calls pair QSI_ with QSIX_ instead of QC_ with QCX_. Keep that pairing when
// adding one; as elsewhere, the channel comes last.
int32_t QSI_setState(int32_t state, int32_t channel) { return QSIX_setState(DefaultHandle(), state, channel); }
int32_t QSI_getSettings(StabSettings* settings, int32_t channel) { return QSIX_getSettings(DefaultHandle(), settings, channel); }
int32_t QSI_setSettings(StabSettings* settings, int32_t channel) { return QSIX_setSettings(DefaultHandle(), settings, channel); }

// clang-format on
