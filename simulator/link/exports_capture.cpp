// The entry points for frames and for the serial line.
#include "link/library.h"

using namespace Simulator;
using namespace ZRV::SDK;

namespace
{

/// The body of an entry point that reads something of the camera's settings; 0 without a camera.
template <class Read>
int32_t Describe(std::string_view function, void* handle, Read read)
{
    return WithContext(function, handle, [&](Context& context) {
        SimulatedCamera* const camera = context.camera;
        return camera != nullptr ? read(camera->Settings()) : 0;
    });
}

/// The reply replaces the command. It is terminated only when the buffer has room to spare.
bool Converse(Context& context, std::span<char> buffer, std::string_view command)
{
    SimulatedCamera* const camera = context.camera;
    const auto reply = camera != nullptr && context.serialOpen ? camera->Converse(command) : std::nullopt;
    if (reply)
        std::copy_n(reply->c_str(), std::min(reply->size() + 1, buffer.size()), buffer.begin());
    return reply.has_value();
}

size_t ToSize(int32_t size)
{
    return std::max(size, 0);
}

} // namespace

extern "C" int32_t RegisterCallBack(void* handle, LinkFrameCallback* callback, void* user)
{
    const auto set = [&](Context& context) { context.receiver->SetFrameCallback(callback, user); };
    return WithContext(__func__, handle, set, callback, user);
}

extern "C" void RegisterCallBackError(void* handle, int32_t one, LinkErrorCallback* callback, void* user)
{
    const auto set = [&](Context& context) { context.receiver->SetErrorCallback(callback, user); };
    WithContext(__func__, handle, set, one, callback, user);
}

extern "C" void RegisterCallBackInfo(void* handle, LinkInfoCallback* callback, void* user)
{
    const auto set = [&](Context& context) { context.receiver->SetInfoCallback(callback, user); };
    WithContext(__func__, handle, set, callback, user);
}

extern "C" void UnRegisterCallBack(void* handle)
{
    WithContext(__func__, handle, [](Context& context) { context.receiver->SetFrameCallback(nullptr, nullptr); });
}

extern "C" void UnRegisterCallBackError(void* handle)
{
    WithContext(__func__, handle, [](Context& context) { context.receiver->SetErrorCallback(nullptr, nullptr); });
}

extern "C" void UnRegisterCallBackInfo(void* handle)
{
    WithContext(__func__, handle, [](Context& context) { context.receiver->SetInfoCallback(nullptr, nullptr); });
}

extern "C" void SignalBufferCB(void* handle, char* handledFrame)
{
    const auto signal = [](Context& context) {
        if (SimulatedCamera* const camera = context.camera)
            camera->CountSignalledBack();
        context.receiver->SignalBack();
    };
    WithContext(__func__, handle, signal, static_cast<void*>(handledFrame));
}

extern "C" int32_t StartGrabContinuous(void* handle)
{
    return WithContext(__func__, handle, [](Context& context) { return context.SetGrabbing(true); });
}

extern "C" void StopGrabContinuous(void* handle)
{
    WithContext(__func__, handle, [](Context& context) { return context.SetGrabbing(false); });
}

extern "C" int32_t GetImageSizeX(void* handle)
{
    return Describe(__func__, handle, [](const CameraSettings& settings) { return FrameShape(settings).width; });
}

extern "C" int32_t GetImageSizeY(void* handle)
{
    return Describe(__func__, handle, [](const CameraSettings& settings) { return FrameShape(settings).height; });
}

extern "C" int32_t GetImageSourceBPP(void* handle)
{
    return Describe(__func__, handle, [](const CameraSettings& settings) { return settings.channels.front().bits; });
}

extern "C" int32_t InitSerialCom(void* handle, int32_t zero, const char* settings)
{
    const auto open = [](Context& context) { return context.serialOpen = context.camera != nullptr; };
    return WithContext(__func__, handle, open, zero, settings);
}

extern "C" int32_t SendSerialComFixedSize(void* handle, uint8_t* buffer, int32_t size1, int32_t size2, int32_t size3,
                                          int32_t linkArg)
{
    const std::span bytes(reinterpret_cast<char*>(buffer), ToSize(size1));
    const std::string command(bytes.begin(), bytes.end());
    const auto send = [&](Context& context) { return Converse(context, bytes, command); };
    return WithContext(__func__, handle, send, command, size1, size2, size3, linkArg);
}

extern "C" int32_t SendSerialComVariableSize(void* handle, char* buffer, int32_t commandLength, int32_t bufferSize,
                                             const char* replyTerminator, int32_t linkArg1, int32_t linkArg2)
{
    const std::string command(buffer, ToSize(commandLength));
    const auto send = [&](Context& context) { return Converse(context, {buffer, ToSize(bufferSize)}, command); };
    return WithContext(__func__, handle, send, command, commandLength, bufferSize, replyTerminator, linkArg1, linkArg2);
}
