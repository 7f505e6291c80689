/*
 * Lists the profiles and camera types on offer, finds a profile by name, loads one, and reports or
 * forgets the hardware type. The lists come from fixed tables, filtered by a hardware mask, and
 * Describe fills in the optional outputs for both. The two lists count differently: a profile
 * index is a row of the table, while a camera type's number counts available rows only.
 */
#include "api/export.h"
#include "camera/offers.h"
#include "device/hardware_mask.h"
#include "platform/process.h"

using namespace ZRV;
using namespace ZRV::SDK;

namespace
{

ResultCode Describe(const Offer& offer, char* text, int32_t textSize, uint32_t* mask)
{
    // A null or empty buffer only skips the text; the mask is still stored and the call succeeds.
    if (text != nullptr && textSize > 0)
        Platform::LoadResourceText(offer.stringId, text, textSize);
    StoreIfWanted(mask, offer.mask);
    return QC_OK;
}

} // namespace

uint32_t QCX_getHardwareType(QC_Handle handle)
{
    return WithDevice<uint32_t>(handle, [](CDevice& device) {
        const auto record = device.hardware.Get();
        // Gives 0 as long as no hardware record is known.
        return record ? GetHardwareTypeMask(*record) : 0;
    });
}

int32_t QCX_setHardwareType(QC_Handle handle)
{
    return WithDevice(handle, &CDevice::ForgetHardwareType);
}

int32_t QCX_getAvailableProfile(QC_Handle handle, int32_t index, char* keyword, int32_t keywordSize, char* text,
                                int32_t textSize, uint32_t* mask)
{
    return WithDeviceIf(keyword != nullptr, handle, [&](CDevice&) -> ResultCode {
        const uint32_t offered = HardwareMask(HardwareMaskDefault::Profiles);
        // The range is tested before the table is read. A row that is not on offer gets the same
        // code as an index past the end, so a caller that lists profiles cannot take the first
        // refusal for the end.
        if (index < 0 || index >= std::ssize(ProfileTable) || !ProfileTable[index].offer.IsAvailable(offered))
            return QC_ERR_ARGUMENT;
        const ProfileOffer& profile = ProfileTable[index];
        // The size must exceed the length to leave room for the terminator: a keyword of 5
        // characters needs at least 6. Nothing has been written yet when this fails.
        if (keywordSize <= std::ssize(TextOrEmpty(profile.keyword)))
            return QC_ERR_BUFFER_SIZE;
        CopyStringA(keyword, profile.keyword, keywordSize);
        return Describe(profile.offer, text, textSize, mask);
    });
}

int32_t QCX_getAvailableCameraType(QC_Handle handle, uint32_t n, char* text, int32_t textSize, uint32_t* mask)
{
    return WithDevice(handle, [&](CDevice&) -> ResultCode {
        const uint32_t offered = HardwareMask(HardwareMaskDefault::CameraTypes);
        // Only an available row lowers `n`, as the test stops before the decrement otherwise. With
        // rows available, unavailable, available and n = 1, the first lowers it to 0, the second
        // is skipped and the third is described.
        for (const Offer& offer : CameraTypeTable)
            if (offer.IsAvailable(offered) && n-- == 0)
                return Describe(offer, text, textSize, mask);
        return QC_ERR_ARGUMENT;
    });
}

int32_t QC_getIndexFromProfileName(const char* name, uint32_t* index)
{
    if (name == nullptr || index == nullptr)
        return QC_ERR_ARGUMENT;
    // The row found is the index that QCX_getAvailableProfile takes, but availability is not
    // checked here.
    for (size_t row = 0; row < ProfileTable.size(); ++row)
        if (EqualsIgnoringCase(ProfileTable[row].keyword, name))
            return Store(index, row);
    return QC_ERR_ARGUMENT;
}

int32_t QCX_getIndexFromProfileName(QC_Handle handle, const char* name, uint32_t* index)
{
    return WithDevice(handle, [&](CDevice&) { return QC_getIndexFromProfileName(name, index); });
}

int32_t QCX_loadProfile(QC_Handle handle, const char* text)
{
    return WithDeviceIf(text != nullptr, handle, [&](CDevice& device) { return device.LoadProfile(text); });
}
