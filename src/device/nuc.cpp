// The non-uniformity correction: by the camera itself, or here from an image taken behind the shutter.
#include "device/device.h"
#include "foundation/scope_exit.h"
#include "link/serial_commands.h"

namespace ZRV::SDK
{
namespace
{

constexpr Duration kCorrectionLimit = 5min;
constexpr Duration kCorrectionPoll = 500ms;

/// The detector follows the shutter slowly.
constexpr Duration kSettlingAfterClosing = 5s;
constexpr Duration kSettlingAfterOpening = 3s;
constexpr int32_t kRetakesOfBlankImage = 3;

constexpr const char* kCorrectCommand = "ST 85 1\r\n";

ResultCode CorrectAndPoll(CSerialLink& serial, const SerialOptions& options)
{
    ResultCode result = SerialSendEchoed(serial, kCorrectCommand, options);
    const Deadline deadline(kCorrectionLimit);
    for (int32_t running = 1; result == QC_OK && running != 0;)
    {
        if (deadline.HasPassed())
            return QC_ERR_FAILED;
        SleepFor(kCorrectionPoll);
        result = SerialGetST(serial, StVariable::Correction, running, options);
    }
    return result;
}

/// @return Empty unless the chain has made an image since `imagesBefore`.
std::vector<uint16_t> TakeImage(CImageChain& chain, size_t pixelCount, uint64_t imagesBefore)
{
    std::vector<uint16_t> pixels(pixelCount);
    for (int32_t retakes = 0;; ++retakes)
    {
        const bool taken =
            chain.CountImages() > imagesBefore && chain.GetOneFrame(pixels.data(), AsBytes(pixels).size()) == QC_OK;
        if ((taken && pixels.front() != 0) || retakes == kRetakesOfBlankImage)
            return taken ? pixels : std::vector<uint16_t>();
        SleepFor(kCorrectionPoll);
    }
}

} // namespace

ResultCode CDevice::CorrectNonUniformity(int32_t channel, bool smart)
{
    using enum CameraType;
    if (!master)
        return multicast.RequestNucTable(channel);
    const CameraType type = cameraType;
    if (type == Wardline)
        return SerialSendEscCorrection(serial);
    if (type == KorvexUVisible)
        return QC_OK;
    if (!processing.IsCapturing())
        return QC_ERR_NOT_READY;
    const bool inSoftware = IsOneOf(type, Scanning, KorvexSVisible) || (type == KorvexM && smart);
    return inSoftware ? CorrectInSoftware(channel, smart) : CorrectInCamera(channel, smart);
}

ResultCode CDevice::CorrectInCamera(int32_t channel, bool smart)
{
    const CameraType type = cameraType;
    if (IsKorvexSX(type))
        return CorrectAndPoll(serial, smart ? SerialOptions() : SerialOptions{.linkArg1 = 20, .linkArg2 = 100});
    if (!IsModernKorvex(type))
    {
        // The end of an earlier correction may still be signalled.
        processing.channels[0].nucDone = false;
        processing.channels[0].nucDoneEvent.Reset();
        const ResultCode result = SerialSendEchoed(serial, "ST 17 1\r");
        return result == QC_OK && type == CameraType::QuorvanHD ? AwaitCorrectionInFooters() : result;
    }
    if (smart)
    {
        const ResultCode result = SerialSendEchoed(serial, FormatText("ST 189 %d\r\n", channel));
        return result == QC_OK ? CorrectAndPoll(serial, {}) : result;
    }

    if (type == CameraType::KorvexU)
        serial.Exchange(FormatText("ST 189 %d\r\n", channel + 1), kUnansweredCommand);
    serial.Exchange(kCorrectCommand, kUnansweredCommand);
    return QC_OK;
}

ResultCode CDevice::AwaitCorrectionInFooters()
{
    // The thread that reads the footers may be waiting for this callback.
    if (IsInsideCallback())
        return QC_OK;
    const Deadline deadline(kCorrectionLimit);
    CChannelPipeline& channel = processing.channels[0];
    // A signal that some other object was meant to have may also end a wait: the flag says whether it was this.
    while (!channel.nucDone)
        if (!channel.nucDoneEvent.Wait(kCorrectionPoll) && (deadline.HasPassed() || !processing.IsCapturing()))
            return QC_ERR_FAILED;
    return QC_OK;
}

ResultCode CDevice::CorrectInSoftware(int32_t channel, bool smart)
{
    const std::scoped_lock guard(correctionLock);
    const ChannelImage image = channelImage.Get(channel);
    if (image.GetPixelCount() == 0)
        return QC_ERR_FAILED;

    multicast.SendNucStart(channel);
    ++correctionsRunning;
    const ScopeExit resume([&] {
        --correctionsRunning;
        multicast.SendNucEnd(channel);
    });

    const ResultCode result = BuildTableBehindShutter(channel, image, smart);
    // Each shutter command goes twice, in case the camera misses one.
    SerialShutterOpen(serial);
    SerialShutterOpen(serial);
    SleepFor(kSettlingAfterOpening);
    return result;
}

ResultCode CDevice::BuildTableBehindShutter(int32_t channel, const ChannelImage& image, bool smart)
try
{
    const ResultCode closed = SerialShutterClose(serial);
    const ResultCode closedAgain = SerialShutterClose(serial);
    if (closed != QC_OK || closedAgain != QC_OK)
        return closed != QC_OK ? closed : closedAgain;

    CImageChain& chain = processing.channels[channel].chain;
    const uint64_t imagesBefore = chain.CountImages();
    SleepFor(kSettlingAfterClosing);
    const auto means = MeasureRowMeans(TakeImage(chain, image.GetPixelCount(), imagesBefore), image.imageWidth);
    if (means.empty() || !processing.IsCapturing())
        return QC_ERR_FAILED;

    std::vector<NucCoefficients> records = chain.rowTables.GetNucTable(means.size());
    (smart ? LevelRows : CorrectRowDrift)(records, means);
    const ResultCode result =
        chain.rowTables.SetNucTable(records, image.bitsPerPixel, channelImage.Get(channel).imageHeight);
    if (result == QC_OK)
        multicast.SendNucTable(records, channel);
    return result;
}
catch (...)
{
    // The shutter is to be opened again whatever happened.
    return QC_ERR_FAILED;
}

} // namespace ZRV::SDK
