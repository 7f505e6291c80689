/*
 * Converts between temperatures and pixel values by the law of a profile file, without a camera.
 * PROF_load makes the profile object, the other calls read its law through WithLaw, and PROF_free
 * ends its life. The object holds a copy of the law and keeps nothing else of the file.
 */
#include "api/export.h"

using namespace ZRV::SDK;

struct QC_TemperatureProfile
{
    // Empty when the file gave no law. Loading still succeeds then, and the readers answer
    // QC_ERR_NOT_READY.
    std::optional<TemperatureLaw> law;
};

namespace
{

/// Stores what function(law) answers, unless that is nothing.
template <class T, class Function>
ResultCode WithLaw(QC_Profile profile, T* out, Function&& function)
{
    // The order decides the code: a profile without a law gives QC_ERR_NOT_READY even if `out` is
    // null as well.
    if (profile == nullptr)
        return QC_ERR_ARGUMENT;
    if (!profile->law)
        return QC_ERR_NOT_READY;
    if (out == nullptr)
        return QC_ERR_ARGUMENT;
    const std::optional<T> value = function(*profile->law);
    // On failure `out` keeps its old value.
    return value ? Store(out, *value) : QC_ERR_FAILED;
}

} // namespace

int32_t PROF_load(const char* path, QC_Profile* profile)
{
    // Cleared first, so that the caller holds null and no stale handle after any failure below.
    StoreIfWanted(profile, nullptr);
    if (path == nullptr || profile == nullptr)
        return QC_ERR_ARGUMENT;
    return Shielded([&]() -> ResultCode {
        const auto file = CProfileFile::Load(path);
        if (!file)
            return QC_ERR_FAILED;
        file->ReplaySerialScript(nullptr);
        // The caller owns the new object and must give it back to PROF_free.
        return Store(profile, new QC_TemperatureProfile{file->temperatureLaw});
    });
}

int32_t PROF_free(QC_Profile profile)
{
    // Deleting null does nothing, so freeing a profile that never loaded also gives QC_OK.
    delete profile;
    return QC_OK;
}

int32_t PROF_getMinTemperatureValue(QC_Profile profile, int32_t* temperature)
{
    return WithLaw(profile, temperature, [](const TemperatureLaw& law) { return law.minimum; });
}

int32_t PROF_getMedTemperatureValue(QC_Profile profile, int32_t* temperature)
{
    return WithLaw(profile, temperature, [](const TemperatureLaw& law) { return law.median; });
}

int32_t PROF_getMaxTemperatureValue(QC_Profile profile, int32_t* temperature)
{
    return WithLaw(profile, temperature, [](const TemperatureLaw& law) { return law.maximum; });
}

int32_t PROF_temperature2PixelValue(QC_Profile profile, int32_t temperature, uint16_t* pixel)
{
    return WithLaw(profile, pixel, [&](const TemperatureLaw& law) { return law.ToPixel(temperature); });
}

int32_t PROF_pixelValue2Temperature(QC_Profile profile, uint16_t pixel, int32_t* temperature)
{
    return WithLaw(profile, temperature, [&](const TemperatureLaw& law) { return law.ToTemperature(pixel); });
}
