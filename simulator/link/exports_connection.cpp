// The entry points that make contexts, find cameras and connect to them.
#include "link/library.h"
#include "link/records.h"
#include "platform/code_page.h"
#include "platform/file.h"

using namespace Simulator;

namespace
{

bool ConnectTo(Context& context, SimulatedCamera* camera)
{
    if (camera != nullptr)
        context.Connect(camera);
    return camera != nullptr;
}

bool ConnectToChosen(Context& context)
{
    return ConnectTo(context, Library().Chosen());
}

/// A configuration file has to be there to be read, and hold something, whatever that is.
bool IsReadable(const char* path)
{
    if (path == nullptr)
        return false;
    const std::u16string name = ZRV::Platform::Widen(path);
    const auto status = ZRV::Platform::GetFileStatus(name);
    if (!status || status->isFolder || status->size == 0)
        return false;
    const ZRV::Platform::FileHandle file = ZRV::Platform::OpenHandle(name, ZRV::Platform::FileMode::Read);
    if (file == ZRV::Platform::kNoFile)
        return false;
    ZRV::Platform::CloseFile(file);
    return true;
}

} // namespace

extern "C" void* Enter_ZRV_Pleora(uint32_t bufferCount)
{
    return Library().contexts.New(__func__, bufferCount);
}

extern "C" void Leave_ZRV_Pleora(void* handle)
{
    WithContext(__func__, handle, [&](Context& context) {
        context.Connect(nullptr);
        Library().contexts.Forget(handle);
    });
}

extern "C" int32_t InitUsingXML(void* handle, const char* path)
{
    return WithContext(
        __func__, handle, [&](Context& context) { return IsReadable(path) && ConnectToChosen(context); }, path);
}

extern "C" int32_t InitUsingUI(void* handle, void* parentWindow)
{
    return WithContext(__func__, handle, ConnectToChosen, parentWindow);
}

extern "C" uint8_t InitUsingDeviceConnection(void* handle, const DeviceConnection* connection)
{
    const std::string_view function = __func__;
    const auto connect = [&](Context& context) { return ConnectTo(context, CameraOfRecord(function, connection)); };
    return ByteWithContext(__func__, handle, connect, connection);
}

extern "C" void Disconnect(void* handle)
{
    WithContext(__func__, handle, [](Context& context) { context.Connect(nullptr); });
}

extern "C" uint8_t GetAvailableDeviceList(void* handle, DeviceList* list, uintptr_t option1, uintptr_t option2)
{
    const std::string_view function = __func__;
    const auto fill = [&](Context&) { return list == nullptr || FillList(function, list, Library().Offered()); };
    return ByteWithContext(__func__, handle, fill, list, option1, option2);
}

extern "C" uint8_t GetDeviceFromConnectionString(void* handle, const char* text, DeviceConnection** found)
{
    *found = nullptr;
    const auto find = [&](Context&) {
        if (SimulatedCamera* const camera = text != nullptr ? Library().Find(text) : nullptr)
            *found = NewRecord(*camera);
        return *found != nullptr;
    };
    return ByteWithContext(__func__, handle, find, text);
}

extern "C" DeviceList* NewDeviceList()
{
    return Library().Enter(__func__) ? nullptr : NewList();
}

extern "C" void DeleteDeviceList(DeviceList* list)
{
    if (!Library().Enter(__func__, list) && list != nullptr)
        DeleteList(__func__, list);
}
