// Profile files: their temperatures, and the images of a camera that has loaded one before and during capture.
#include "support.h"

using namespace Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes file(data, size);
    if (const auto law = CProfileFile::Parse(file).temperatureLaw)
        for (const int32_t temperature : {law->minimum, law->median, law->maximum})
            law->ToTemperature(law->ToPixel(temperature));

    const std::string path = WriteSdkFile("camera.profile", AsText(file));
    Instance& instance = Instance::Of(Model::Scanning);
    Require(instance.device.LoadProfile(path.c_str()) == QC_OK);

    // The frame is made to fit, or it would be dropped.
    const ChannelImage image = instance.device.channelImage.Get(0);
    if (!IsSmall(image.imageWidth, image.imageHeight))
        return 0;
    Simulator::Frame frame;
    frame.bytes.assign(image.GetPixelCount() * sizeof(uint16_t), 0xFF);
    instance.Feed(frame);
    instance.device.orientationRequested = true;
    instance.device.processing.ApplyOrientation();
    instance.device.LoadProfile(path.c_str());
    instance.Feed(frame);
    return 0;
}
