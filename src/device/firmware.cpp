// Choosing who replaces a camera's firmware: the camera-link library, or our own uploader.
#include "device/device.h"
#include "firmware/upload_claim.h"
#include "foundation/file.h"

namespace ZRV::SDK
{
namespace
{

/// Neither the camera-link library nor the boot loader is to be started on a file that gives them nothing.
bool HasContent(const CHeapStringW& path)
{
    const auto status = Platform::GetFileStatus(std::u16string(path.Text()));
    std::array<uint8_t, 1> first{};
    return status && !status->isFolder && status->size > 0 && CFileHandleW(path, FileMode::Read).ReadExactly(first);
}

} // namespace

ResultCode CDevice::UploadFirmware(const CHeapStringW& path, QC_ProgressCallback progress, void* user,
                                   bool skipBootEntry)
{
    if (!master)
        return QC_OK;
    if (!HasContent(path))
        return QC_ERR_UNAVAILABLE;
    // The progress function must not take the instance away from under the upload.
    const CCallbackList::CallbackScope scope(processing.callbacks);

    const CameraType type = cameraType;
    const bool byLink = IsKorvexSX(type) || type == CameraType::KorvexU || path.Extension() == u".rbf";
    if (!byLink && type != CameraType::KorvexM)
        return QC_OK;
    // Two uploads to one camera would mix their blocks, whichever instances they come from.
    const std::string camera = cameraAddress.Get();
    const CUploadClaim claim(!camera.empty() ? camera
                                             : "instance " + std::to_string(reinterpret_cast<uintptr_t>(this)));
    if (!claim.IsHeld())
        return QC_ERR_FAILED;

    if (byLink)
    {
        const auto context = linkContext.Get();
        if (!context)
            return QC_ERR_NO_LINK;
        const CHeapStringA utf8Path = path.ToNarrow(CodePage::Utf8);
        return CameraLink().UpLoadFirmware(context->handle, utf8Path.Get(), progress, user) != 0 ? QC_OK
                                                                                                 : QC_ERR_FAILED;
    }
    return uploader.Upload(path, skipBootEntry, [&](int32_t status) {
        if (progress != nullptr)
            progress(user, CFWUploader::kComplete, status);
    });
}

} // namespace ZRV::SDK
