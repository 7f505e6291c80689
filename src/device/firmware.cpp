// Choosing who replaces a camera's firmware: the camera-link library, or our own uploader.
#include "device/device.h"

namespace ZRV::SDK
{

ResultCode CDevice::UploadFirmware(const CHeapStringW& path, QC_ProgressCallback progress, void* user,
                                   bool skipBootEntry)
{
    if (!master)
        return QC_OK;
    // The progress function must not take the instance away from under the upload.
    const CCallbackList::CallbackScope scope(processing.callbacks);

    const CameraType type = cameraType;
    if (IsKorvexSX(type) || type == CameraType::KorvexU || path.Extension() == u".rbf")
    {
        const auto context = linkContext.Get();
        if (!context)
            return QC_ERR_NO_LINK;
        const CHeapStringA utf8Path = path.ToNarrow(CodePage::Utf8);
        return CameraLink().UpLoadFirmware(context->handle, utf8Path.Get(), progress, user) != 0 ? QC_OK
                                                                                                 : QC_ERR_FAILED;
    }

    if (type != CameraType::KorvexM)
        return QC_OK;
    return uploader.Upload(path, skipBootEntry, [&](int32_t status) {
        if (progress != nullptr)
            progress(user, CFWUploader::kComplete, status);
    });
}

} // namespace ZRV::SDK
