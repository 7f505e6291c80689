/*
 * Exports firmware upload for an explicit handle, turning a narrow or wide path into the text that
 * the device's upload method takes.
 */
#include "api/export.h"

using namespace ZRV;
using namespace ZRV::SDK;

int32_t QCX_uploadFirmware(QC_Handle handle, const char* path, QC_ProgressCallback progress, void* user)
{
    return WithDeviceIf(path != nullptr, handle, [&](CDevice& device) {
        // The path is read as UTF-8. Converting inside the lambda means that an exception there
        // becomes QC_ERR_FAILED.
        return device.UploadFirmware(CHeapStringA(path).ToWide(CodePage::Utf8), progress, user, false);
    });
}

int32_t QCX_uploadFirmwareW(QC_Handle handle, const QC_WideChar* path, QC_ProgressCallback progress, void* user,
                            uint8_t skipBootEntry)
{
    return WithDeviceIf(path != nullptr, handle, [&](CDevice& device) {
        std::u16string text;
        // Copies up to the terminating zero, one char16_t per unit.
        while (*path != 0)
            text += static_cast<char16_t>(*path++);
        return device.UploadFirmware(text.c_str(), progress, user, skipBootEntry != 0);
    });
}
