// What every export promises, whatever it does.
#include "api/support/rig.h"

#include <array>

namespace Testing
{
namespace
{

using Simulator::Link;

// Fills the scratch memory before each call, so that a byte written by the export stands out. A
// write of this same value would go unnoticed.
constexpr uint8_t kUntouched = 0x5A;

/// What every pointer argument points to.
alignas(16) std::array<uint8_t, 512> scratch;

// Gives callback arguments a valid address. It is cast to other function types, so it must never
// actually be called through them.
void Ignore() {}

// Function pointers have to be sorted out first, because they are pointers too and would otherwise
// get the address of plain data. Everything that is no pointer becomes 1.
template <class T>
T GoodArgument()
{
    if constexpr (std::is_function_v<std::remove_pointer_t<T>>)
        return reinterpret_cast<T>(Ignore);
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(scratch.data());
    else
        return T{1};
}

// Hides the signature of an export behind one callable, so that functions with different arguments
// fit into the same table and can be refused by the same check. The handle stays separate, since
// it is tested on its own.
struct Export
{
    // Both the argument types and the pointer flags are deduced from the function itself, so a
    // table entry needs no more than the name and the function.
    template <class Result, class... Arguments>
    Export(const char* name, Result (*function)(QC_Handle, Arguments...))
        : name(name), isPointer{std::is_pointer_v<Arguments>...}
    {
        // A double holds every 32-bit integer exactly, so -7 compares equal whichever signed type
        // the export returns. An unsigned -7 would arrive as 4294967289, which is why such exports
        // are checked by hand.
        call = [function](QC_Handle device, size_t spoiled, [[maybe_unused]] int32_t value) -> double {
            size_t index = 0;
            // Counts as a side effect, so it must run exactly once for each argument. An index
            // past the last one, such as SIZE_MAX, spoils nothing.
            [[maybe_unused]] const auto isNextSpoiled = [&] { return index++ == spoiled; };
            // The braces are needed: they guarantee evaluation from left to right, so the count
            // matches the position. In an ordinary function call the order would be unspecified
            // and the wrong argument could be spoiled.
            const std::tuple<QC_Handle, Arguments...> arguments{device, isNextSpoiled() ? BadArgument<Arguments>(value)
                                                                                        : GoodArgument<Arguments>()...};
            return std::apply(function, arguments);
        };
    }

    // A pointer becomes null and ignores the value; any other argument takes the value, converted
    // to its own type.
    template <class T>
    static T BadArgument(int32_t value)
    {
        if constexpr (std::is_pointer_v<T>)
            return nullptr;
        else
            return static_cast<T>(value);
    }

    const char* name;
    std::vector<bool> isPointer; ///< For each argument after the handle.

    /// One of those arguments is null, or has the value.
    std::function<double(QC_Handle, size_t spoiled, int32_t value)> call;
};

// clang-format off
#define X(name) Export(#name, QCX_##name)

/// They need every pointer, and their last argument is a channel.
const std::vector<Export> kWithPointersAndChannel{
    X(getOneFrame), X(getPixelRatio), X(getSectorSize), X(GetSectorProcessingOnly), X(GetICP), X(UpdateICPFile),
    X(getImageStatus), X(Denoise_getSettings), X(Denoise_setSettings)};

// For these, each pointer is set to null in turn, but the last argument is not tried as a channel.
// An export whose pointers may be null does not belong here.
const std::vector<Export> kWithPointers{
    X(newDeviceList), X(GetAvailableDeviceList), X(GetDeviceFromConnectionString), X(loadConfigDevice), X(loadConfig),
    X(GetRequestTimeout), X(getIndexFromProfileName), X(loadProfile), X(getNbSectors), X(GetCameraMode),
    X(getHardwareVariable),
    X(getBearingEx), X(getBearing), X(getBearingMovement), X(StareAt), X(StareAtPxl), X(MoveStaring),
    X(MoveStaringPxl), X(MoveStaringSpeed), X(getAlarmStatus), X(getMicroAlarmStatus), X(getAlarms),
    X(getHardwareStatus), X(setHardwareStatus)};

// Only the last argument is spoiled for these, so the channel has to come last. The QSIX functions
// are written out because the macro puts QCX_ before each name.
const std::vector<Export> kWithChannel{
    X(SetSectorProcessingOnly), X(RestoreICPBackup), X(GetPanoramicCorrectionMode), X(SetPanoramicCorrectionMode),
    X(GetCSVfile), X(autoLUT), X(manualLUT), X(Denoise_setActivation), X(Denoise_getActivation), X(Denoise_getStatus),
    X(set_EnhPreprocessing), X(get_EnhPreprocessing), X(set_GPUDeadPixelsThreshold), X(get_GPUDeadPixelsThreshold),
    X(computeNUC), X(computeSmartNUC), {"QSIX_getState", QSIX_getState}, {"QSIX_setState", QSIX_setState},
    {"QSIX_getSettings", QSIX_getSettings}, {"QSIX_setSettings", QSIX_setSettings}};

// These are tested with a bad handle only. Some of them accept null pointers, so their arguments
// cannot be spoiled one after the other.
const std::vector<Export> kOthers{
    X(connect), X(deleteDeviceList), X(loadConfigUI), X(findDevice), X(disconnect),
    X(GetDeviceConnection), X(GetDeviceConnectionObject), X(GetDeviceParameters), X(GetDeviceParametersObject),
    X(SetDeviceParameters), X(SetDeviceName), X(SetIdleTime), X(DownLoadNUCTable), X(DownLoadBadPixelsList),
    X(SetDeviceIPConfiguration), X(SetRequestTimeout), X(SetPvField), X(SynchronizeWithSystemTime),
    X(setHardwareType), X(getAvailableProfile), X(getAvailableCameraType), X(registerCallback),
    X(registerImageCallback), X(unregisterCallback), X(unregisterImageCallback), X(startCapture), X(stopCapture),
    X(pauseCapture), X(resumeCapture), X(getFields), X(BackupICPFile), X(Denoise_CleanUp), X(SendRSOrder), X(setTint),
    X(getTint), X(setGain), X(getGain), X(setCoolerState), X(getCoolerState), X(getCoolingEvolution),
    X(startRotation), X(stopRotation), X(GetChangeModeResult), X(StartPeriphericsCalibration), X(setBearingEx),
    X(setBearing), X(setBearingMovement), X(setTiltEx), X(setTiltExAsync), X(setTilt), X(getTiltEx), X(getTilt),
    X(getTiltRangeEx), X(getTiltRange), X(setTiltMovement), X(getTiltMovement), X(TiltUpdateCorrection),
    X(setTiltImageQualityImprovement), X(StopStaring), X(SetSectorScanSettings), X(SetSectorScan), X(SetKorvexMode),
    X(resetAlarmStatus), X(setSurveillanceConfiguration), X(uploadFirmware), X(uploadFirmwareW)};

#undef X
// clang-format on

void ExpectRefusal(const Export& function, QC_Handle device, size_t spoiled = SIZE_MAX, int32_t value = 0)
{
    SCOPED_TRACE(std::string(function.name) + ", argument " + std::to_string(spoiled));
    scratch.fill(kUntouched);
    Link().ClearCalls();
    Simulator::ImageProcessing().ClearCalls();
    EXPECT_EQ(function.call(device, spoiled, value), -7);
    EXPECT_EQ(std::ranges::count(scratch, kUntouched), std::ssize(scratch));
    EXPECT_THAT(ToStrings(Simulator::MergedCalls({&Link(), &Simulator::ImageProcessing()})), testing::IsEmpty());
}

// A freed handle is not null, so a null check alone would not pass: the library has to know which
// handles are alive.
TEST(Conventions, ANullOrFreedHandleIsRefusedWithoutEffect)
{
    const QC_Handle freed = QCX_newInstance("Freed");
    ASSERT_EQ(QCX_freeInstance(freed), QC_OK);
    for (const QC_Handle device : {QC_Handle{}, freed})
    {
        SCOPED_TRACE(device == nullptr ? "null" : "freed");
        for (const auto& group : {kWithPointersAndChannel, kWithPointers, kWithChannel, kOthers})
            for (const Export& function : group)
                ExpectRefusal(function, device);

        // These return an unsigned number, in which -7 reads as 0xFFFFFFF9.
        EXPECT_EQ(QCX_getVersion(device), 0xFFFFFFF9);
        EXPECT_EQ(QCX_getHardwareType(device), 0xFFFFFFF9);
        // The answers from here on have no room for an error code, so a bad handle gets a fixed
        // value, and the functions without a result merely have to return.
        EXPECT_EQ(QCX_isMaster(device), 1);
        EXPECT_EQ(QCX_IsStaring(device), 1);
        EXPECT_EQ(QCX_getOrientation(device), 0);
        QCX_CleanUp(device);
        QCX_setOrientation(device, 1);
        QCX_setSurveillanceActive(device, 1);
    }
    EXPECT_EQ(QCX_freeInstance(nullptr), QC_OK);
    // Freeing null succeeds, but freeing the same instance twice is an error.
    EXPECT_EQ(QCX_freeInstance(freed), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_newInstance(nullptr), nullptr);
    // The orientation was set to 1 through both bad handles above. A 0 here shows that a null
    // handle does not fall back to the default instance.
    EXPECT_EQ(QC_getOrientation(), 0);
}

TEST(Conventions, ANullPointerOrABadChannelIsRefusedWithoutEffect)
{
    const Rig rig(SmallCamera(Model::KorvexU));
    for (const auto& group : {kWithPointersAndChannel, kWithPointers})
        for (const Export& function : group)
            for (size_t index = 0; index < function.isPointer.size(); ++index)
                if (function.isPointer[index])
                    ExpectRefusal(function, rig, index);

    // The other pointers of these may be null.
    ExpectRefusal({"getAvailableProfile", QCX_getAvailableProfile}, rig, 1);
    ExpectRefusal({"SendRSOrder", QCX_SendRSOrder}, rig, 0);
    ExpectRefusal({"uploadFirmware", QCX_uploadFirmware}, rig, 0);
    ExpectRefusal({"uploadFirmwareW", QCX_uploadFirmwareW}, rig, 0);

    for (const auto& group : {kWithPointersAndChannel, kWithChannel})
        for (const Export& function : group)
            for (const int32_t channel : {2, -2, 256, INT32_MIN})
                ExpectRefusal(function, rig, function.isPointer.size() - 1, channel);
}

TEST(Conventions, AnExceptionFromTheLinkNeverReachesTheApplication)
{
    const Rig rig(SmallCamera(Model::Scanning), Rig::Start::Configured);
    // The handler takes the place of the previous one, so one function throws at a time. It holds
    // its own copy of the name because it outlives this call.
    const auto throwAt = [](std::string function) {
        Link().OnCall([function](const Simulator::Call& call) {
            if (call.function == function)
                throw std::runtime_error("The link is upset");
        });
    };

    throwAt("SetIdleTime");
    EXPECT_EQ(QCX_SetIdleTime(rig, 1), -1);
    throwAt("InitUsingXML");
    WriteFile("camera.xml", "<configuration/>");
    EXPECT_EQ(QCX_loadConfig(rig, "camera.xml"), -1);
    // A start that fails halfway has to take back the callbacks it has already registered. Raising
    // an error from the camera finds one that was left behind.
    for (const char* const step : {"RegisterCallBack", "RegisterCallBackInfo", "StartGrabContinuous"})
    {
        throwAt(step);
        EXPECT_EQ(QCX_startCapture(rig), -1) << step;
        EXPECT_FALSE(rig.camera.RaiseError(1, 1)) << step << " left a callback registered";
    }

    throwAt("SignalBufferCB");
    const Recorder images(rig, EVT_IMAGE16);
    ASSERT_EQ(QCX_startCapture(rig), 0);
    // The second image is the point: the exception met on the first frame must not end the
    // delivery. Each image is awaited before the next frame goes out.
    for (size_t image = 0; image < 2; ++image)
    {
        ASSERT_TRUE(rig.camera.Push(rig.camera.TakeFrame()));
        images.Await(image);
    }

    throwAt("Leave_ZRV_Pleora");
    // The clean-up has no result to report the exception with. The -4 below shows that the context
    // counts as closed all the same.
    QCX_CleanUp(rig);
    EXPECT_EQ(QCX_startCapture(rig), -4);
    Link().OnCall({});
}

// The functions without a handle work on an instance of their own. The other rig has to keep its
// type, its orientation and its link objects throughout.
TEST(Conventions, TheDefaultInstanceDrivesACameraOfItsOwn)
{
    const Rig other(SmallCamera(Model::KorvexM));
    const CameraSettings settings = SmallCamera(Model::KorvexSVisible);
    Simulator::Camera& camera = Link().OfferOnly(settings);
    EXPECT_EQ(QC_startCapture(), -4);

    DeviceConnection* record = nullptr;
    ASSERT_EQ(QC_GetDeviceFromConnectionString(settings.name->c_str(), &record), 0);
    EXPECT_EQ(QC_loadConfigDevice(record), 0);
    // The record belongs to the caller and is destroyed right after the configuration, so the
    // instance must not depend on it during the capture below.
    record->methods->Destroy(record);
    EXPECT_EQ(QC_getHardwareType(), 0x8U);
    EXPECT_EQ(QCX_getHardwareType(other), 0x200U);
    QC_setOrientation(1);
    EXPECT_EQ(QC_getOrientation(), 1);
    EXPECT_EQ(QCX_getOrientation(other), 0);
    // Upright again, so that the first pixel is the frame's own.
    QC_setOrientation(0);

    // Static, so that the lambda captures nothing and converts to a function pointer; atomic,
    // because the callback may run on another thread.
    static std::atomic<int> images = 0;
    const QC_PlainCallback count = [](void*, uint64_t, int32_t, uint32_t) { ++images; };
    QC_registerCallback(EVT_IMAGE16, reinterpret_cast<QC_Callback>(count), 0);
    // The same function is registered a second time and that registration alone is removed. One
    // frame then counts once: 0 would mean that both went, 2 that both stayed.
    EXPECT_EQ(QC_unregisterCallback(QC_registerCallback(EVT_IMAGE16, reinterpret_cast<QC_Callback>(count), 0)), 0);
    ASSERT_EQ(QC_startCapture(), 0);
    ASSERT_TRUE(camera.SendFrames());
    EXPECT_EQ(images, 1);

    uint16_t pixel = 0;
    // The buffer has room for a single pixel, so the copy has to respect the given size of two
    // bytes.
    EXPECT_EQ(QC_getOneFrame(&pixel, sizeof pixel, 0), 0);
    EXPECT_EQ(pixel, settings.PatternPixel(0, 0));
    QC_CleanUp();
    // What is left belongs to the other rig.
    EXPECT_EQ(Link().Live(), (Simulator::LiveObjects{.contexts = 1, .records = 1}));
}

} // namespace
} // namespace Testing
