// The entry points that do little more than take note of their arguments, and those that only have to exist.
#include "link/library.h"
#include "platform/code_page.h"
#include "platform/file.h"

using namespace Simulator;

namespace
{

bool IsConnected(const Context& context)
{
    return context.camera != nullptr;
}

void Accept(const Context&) {}

/// The camera takes a table or a list only from a file that is there.
auto FromFile(const char* path)
{
    return [=](const Context&) {
        const auto status = path != nullptr ? ZRV::Platform::GetFileStatus(ZRV::Platform::Widen(path)) : std::nullopt;
        return status && !status->isFolder;
    };
}

} // namespace

extern "C" uint8_t GetDeviceConnection(void* handle, void* connection)
{
    return ByteWithContext(__func__, handle, IsConnected, connection);
}

extern "C" uint8_t GetDeviceConnectionObject(void* handle, void* connection)
{
    return ByteWithContext(__func__, handle, IsConnected, connection);
}

extern "C" uint8_t GetDeviceParameters(void* handle, void* parameters)
{
    return ByteWithContext(__func__, handle, IsConnected, parameters);
}

extern "C" uint8_t GetDeviceParametersObject(void* handle, void* parameters)
{
    return ByteWithContext(__func__, handle, IsConnected, parameters);
}

extern "C" int32_t SetDeviceParameters(void* handle, const void* parameters)
{
    return WithContext(__func__, handle, IsConnected, parameters);
}

extern "C" uint8_t SetDeviceName(void* handle, const char* name)
{
    return ByteWithContext(__func__, handle, Accept, name);
}

extern "C" uint8_t SetIdleTime(void* handle, uintptr_t idleTime)
{
    return ByteWithContext(__func__, handle, Accept, idleTime);
}

extern "C" uint8_t DownLoadNUCTable(void* handle, const char* file, void* null1, void* null2)
{
    return ByteWithContext(__func__, handle, FromFile(file), file, null1, null2);
}

extern "C" uint8_t DownLoadBadPixelsList(void* handle, const char* file, void* null1, void* null2)
{
    return ByteWithContext(__func__, handle, FromFile(file), file, null1, null2);
}

extern "C" uint8_t UpLoadFirmware(void* handle, const char* utf8Path, QC_ProgressCallback progress, void* user)
{
    const auto upload = [&](const Context&) {
        // A camera is given nothing from a file that is missing or empty.
        const auto file = ZRV::Platform::GetFileStatus(
            ZRV::Platform::Widen(utf8Path != nullptr ? utf8Path : "", ZRV::Platform::CodePage::Utf8));
        if (!file || file->isFolder || file->size == 0)
            return 0;
        constexpr int32_t kTotal = 100;
        for (int32_t done = 0; progress != nullptr && done <= kTotal; done += kTotal / 2)
            progress(user, kTotal, done);
        return 1;
    };
    return ByteWithContext(__func__, handle, upload, utf8Path, progress, user);
}

extern "C" uint8_t SetDeviceIPConfiguration(void* handle, const void* configuration)
{
    return ByteWithContext(__func__, handle, Accept, configuration);
}

extern "C" uint8_t SetPvField(void* handle, const char* field, uintptr_t value)
{
    return ByteWithContext(__func__, handle, Accept, field, value);
}

extern "C" uint8_t SynchronizeWithSystemTime(void* handle)
{
    return ByteWithContext(__func__, handle, Accept);
}

extern "C" uint8_t SetRequestTimeout(void* handle, uintptr_t timeout)
{
    const auto store = [&](Context& context) { context.requestTimeout = static_cast<uint8_t>(timeout); };
    return ByteWithContext(__func__, handle, store, timeout);
}

extern "C" uint8_t GetRequestTimeout(void* handle, uint8_t* timeout)
{
    const auto load = [&](const Context& context) { *timeout = context.requestTimeout; };
    return ByteWithContext(__func__, handle, load, timeout);
}

/// A client binds these, but nobody knows their arguments, so it has no business calling them.
#define SIMULATOR_NEVER_CALLED(name)                                                                                   \
    extern "C" int32_t name()                                                                                          \
    {                                                                                                                  \
        Library().ReportMisuse(__func__, "not to be called");                                                          \
        return 0;                                                                                                      \
    }

SIMULATOR_NEVER_CALLED(SendSerialCom)
SIMULATOR_NEVER_CALLED(IsScanLine)
SIMULATOR_NEVER_CALLED(GetImageInfos)
SIMULATOR_NEVER_CALLED(GetImageDestBPP)
SIMULATOR_NEVER_CALLED(GetImageFPS)
SIMULATOR_NEVER_CALLED(GetFramesAcquired)
SIMULATOR_NEVER_CALLED(GetFramesTrashed)
SIMULATOR_NEVER_CALLED(GrabOneFrame)
SIMULATOR_NEVER_CALLED(Draw)
SIMULATOR_NEVER_CALLED(GetDrawBuffer)
SIMULATOR_NEVER_CALLED(GrabOneFrameEx1)
