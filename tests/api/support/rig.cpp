#include "api/support/rig.h"

namespace Testing
{
namespace
{

/// The name of the file of the model that each simulated camera's record selects.
std::string GetModelName(const CameraSettings& settings, int32_t channel)
{
    const float field = settings.verticalField;
    // Each limit belongs to the narrower lens: a field of 15 gives "10" and one of 8 gives "5".
    const std::string lens = field > 15 ? "20" : field > 8 ? "10" : "5";
    switch (settings.hardwareType)
    {
    case 3:
        return "QuorvanHD";
    case 4:
        return "KorvexS-" + lens;
    case 5:
        return "KorvexX-" + lens;
    case 7:
        return settings.channels[0].imageType == 'V' ? "Wardline2-VIS" : "Wardline2-IR";
    case 8:
        return "KorvexM-640x512-18";
    case 9:
        return channel == 0 ? "KorvexU-IR512-18" : "KorvexU-VIS1200-18";
    default:
        return "Wardline";
    }
}

} // namespace

CameraSettings SmallCamera(Model model)
{
    const CameraSettings full = SettingsOf(model);
    return Resized(full, 64, 32, full.sectorCount > 1 ? 8 : 1);
}

Rig::Rig(const CameraSettings& settings, Start start, const std::string& moreLines)
    : settings(settings), camera(Simulator::Link().Offer(settings)), device(QCX_newInstance("Rig"))
{
    // A connection string finds the first camera that answers to it, so this one gets an address of its own.
    static std::atomic<int> rigs = 0;
    // The new address goes to the camera only, not to the rig's `settings`, which is why
    // Configure() asks the camera for it.
    if (!settings.address || Simulator::Link().Find(*settings.address) != &camera)
        camera.Change([](CameraSettings& own) { own.address = "198.51.100." + std::to_string(++rigs); });
    if (start == Start::Unconfigured)
        return;

    WriteCorrectionFiles(moreLines);
    EXPECT_EQ(Configure(), QC_OK);
    camera.TakeExchanges();
    if (start == Start::Capturing)
    {
        EXPECT_EQ(QCX_startCapture(device), QC_OK);
    }
}

Rig::~Rig()
{
    QCX_CleanUp(device);
    EXPECT_EQ(QCX_freeInstance(device), QC_OK);
    ExpectNoMisuse();
}

void Rig::WriteCorrectionFiles(const std::string& moreLines) const
{
    // A camera without sectors gets no file, since the condition fails before the first channel.
    for (int32_t channel = 0; settings.sectorCount > 1 && channel < std::ssize(settings.channels); ++channel)
        WriteFile(SdkFolder() / CorrectionFileName(channel), CorrectionFile(settings, channel) + moreLines);
}

int32_t Rig::Configure(QC_Handle instance) const
{
    DeviceConnection* record = nullptr;
    int32_t result = QCX_GetDeviceFromConnectionString(instance, camera.Settings().address->c_str(), &record);
    if (result != QC_OK)
        return result;
    result = QCX_loadConfigDevice(instance, record);
    // Released only after loading has used it, and whether or not loading worked; the caller still
    // gets the result of the loading.
    record->methods->Destroy(record);
    return result;
}

Path Rig::CorrectionFileName(int32_t channel) const
{
    return Path("Corrections") / (GetModelName(settings, channel) + ".csv");
}

void ExpectNoMisuse()
{
    EXPECT_THAT(Simulator::Link().Misuses(), testing::IsEmpty());
    EXPECT_THAT(Simulator::ImageProcessing().Misuses(), testing::IsEmpty());
    EXPECT_THAT(Simulator::Gpu().Misuses(), testing::IsEmpty());
}

} // namespace Testing
