/*
 * Fits the library's four corrections to CFilter: each constructor supplies the functions to
 * create, delete, initialise and query an instance. The Process() methods go through
 * ProcessPixels(), which holds the lock and skips the call unless the filter is initialised and
 * the span is large enough for its geometry. Results go to main memory, to graphics memory or to
 * both, depending on which pointers are null.
 */
#include "imaging/filters.h"

#include "foundation/config.h"
#include "foundation/path.h"

#include <cmath>

namespace ZRV::SDK
{
namespace
{

// Gives library functions that take three separate numbers the one signature that
// CFilter::Library::init needs.
template <auto Init>
int32_t InitWithCount(void* instance, const FilterGeometry& geometry)
{
    return Init(instance, geometry.width, geometry.height, geometry.sectorCount);
}

int32_t InitFlatSector(void* instance, const FilterGeometry& geometry)
{
    // The library is told only whether there are sectors: a count of 20 becomes 1, and 0 stays 0.
    return IPR_FlatSector_Init(instance, geometry.width, geometry.height, geometry.sectorCount != 0 ? 1 : 0);
}

int32_t InitSpatialNoise(void* instance, const FilterGeometry& geometry)
{
    return IPR_SpatialNoise_Init(instance, geometry.width, geometry.height);
}

// Null stands for no result in main memory.
uint16_t* Destination(Pixels sector, bool inPlace)
{
    return inPlace ? sector.data() : nullptr;
}

} // namespace

// Used for each correction whose own threshold is NaN, and read anew at every sector, so a change
// works from the next one on.
std::atomic<double> DefaultDeadPixelsThreshold = 1e10;

CDenoise::CDenoise()
    : CFilter(
          {IPR_Denoise_NewInstance, IPR_Denoise_Delete, InitWithCount<IPR_Denoise_Init>, IPR_Denoise_GetStatus, true})
{
}

void CDenoise::SetActivation(bool on)
{
    WithInstance(false, [&](void* handle) {
        if (!on)
        {
            // An empty geometry makes the library give its memory back.
            IPR_Denoise_Init(handle, 0, 0, 0);
            // The stored geometry stays. After the filter is switched on again, the cleared flag
            // makes the next InitIfNeeded() offer that geometry to the library once more.
            initialised = false;
        }
        return enabled = on;
    });
}

int32_t CDenoise::GetSettings(DenoiseSettings* settings)
{
    return WithInstance<int32_t>(QC_ERR_FAILED,
                                 [&](void* handle) { return IPR_Denoise_GetSettings(handle, settings); });
}

int32_t CDenoise::SetSettings(DenoiseSettings* settings)
{
    return WithInstance<int32_t>(QC_ERR_FAILED,
                                 [&](void* handle) { return IPR_Denoise_SetSettings(handle, settings); });
}

void CDenoise::Process(Pixels image)
{
    // An assembled image goes in as sector 0, is overwritten in place and uses no graphics memory.
    ProcessPixels(image,
                  [&](void* handle) { IPR_Denoise_ImageEx(handle, 0, image.data(), image.data(), nullptr, nullptr); });
}

void CDenoise::Process(int64_t sectorIndex, Pixels sector, bool inPlace, GraphicsBuffer& graphics)
{
    ProcessPixels(sector, [&](void* handle) {
        // One handle serves as input and output, so the buffer an earlier correction left is
        // handed in and the caller finds the result in the same place.
        IPR_Denoise_ImageEx(handle, sectorIndex, sector.data(), Destination(sector, inPlace), &graphics.handle,
                            &graphics.handle);
    });
}

void CDenoise::Process(int64_t sectorIndex, Pixels sector, GraphicsBuffer& input, GraphicsBuffer& output)
{
    ProcessPixels(sector, [&](void* handle) {
        // Works from one graphics buffer to the other. The sector's pixels serve only for the size
        // check in ProcessPixels().
        IPR_Denoise_ImageEx(handle, sectorIndex, nullptr, nullptr, &input.handle, &output.handle);
    });
}

CFlatSector::CFlatSector()
    : CFilter({IPR_FlatSector_NewInstance, IPR_FlatSector_Delete, InitFlatSector, IPR_FlatSector_GetStatus})
{
}

bool CFlatSector::LoadSettings()
{
    const CHeapStringA path = GetPathUnder("ProgramData", u"ZRV\\Tirano\\SDK\\flatsector.csv").ToNarrow();
    const CSection section = PathExistsA(path) ? ReadConfigSection("flatsector", path.Get()) : CSection();

    // Taken after the file has been read, so that reading does not hold up Process(). It covers
    // index, switch and settings together, and WithInstance() locks again inside it.
    const CLockGuard guard(*this);
    // A missing or negative index keeps the old one.
    if (int32_t wanted = 0; section.GetInt("index", &wanted) && wanted >= 0)
        index = wanted;
    if (FlatSectorSettings settings; section.GetInt("nbsamples", &settings.sampleCount))
    {
        // A count of -1 switches the correction off, while 0 or more switches it on. Without the
        // entry, the switch and the library's settings stay as they were.
        enabled = settings.sampleCount >= 0;
        WithInstance(0, [&](void* handle) { return IPR_FlatSector_SetSettings(handle, &settings); });
    }
    return enabled;
}

void CFlatSector::Process(uint16_t sectorIndex, Pixels sector)
{
    ProcessPixels(sector, [&](void* handle) {
        // The flag marks the one sector that the settings name: with index 3, sector 3 passes 1
        // and the others pass 0.
        IPR_FlatSector_Image(handle, sectorIndex == index ? 1 : 0, sector.data(), sector.data());
    });
}

CFPNDeadPixels::CFPNDeadPixels()
    : CFilter({IPR_FPNDeadPixels_NewInstance, IPR_FPNDeadPixels_Delete, InitWithCount<IPR_FPNDeadPixels_Init>,
               IPR_FPNDeadPixels_GetStatus})
{
}

double CFPNDeadPixels::GetThreshold()
{
    // NaN can mean that there is no instance, or that the threshold itself is NaN and the default
    // applies.
    return WithInstance(std::numeric_limits<double>::quiet_NaN(), [&](void*) { return threshold; });
}

void CFPNDeadPixels::SetThreshold(double value)
{
    // Without an instance the value is dropped, and the caller is not told.
    WithInstance(0.0, [&](void*) { return threshold = value; });
}

void CFPNDeadPixels::Process(int64_t sectorIndex, Pixels sector, bool inPlace, GraphicsBuffer& output)
{
    ProcessPixels(sector, [&](void* handle) {
        // The result goes to exactly one place: in place to the sector's pixels, otherwise to the
        // graphics buffer.
        IPR_FPNDeadPixels_ImageEx(handle, sectorIndex, sector.data(), Destination(sector, inPlace),
                                  std::isnan(threshold) ? DefaultDeadPixelsThreshold.load() : threshold,
                                  inPlace ? nullptr : &output.handle);
    });
}

CSpatialNoise::CSpatialNoise()
    : CFilter({IPR_SpatialNoise_NewInstance, IPR_SpatialNoise_Delete, InitSpatialNoise, IPR_SpatialNoise_GetStatus})
{
}

// A size of 640 by 512 becomes one sector; 0 by 0 becomes the empty geometry, which
// CFilter::Configure() passes on even when the filter is off.
ResultCode CSpatialNoise::Configure(int32_t width, int32_t height)
{
    // It knows no sectors but the one in hand.
    return CFilter::Configure({width, height, width != 0 && height != 0 ? 1 : 0});
}

void CSpatialNoise::Process(Pixels sector, bool inPlace, double strength, GraphicsBuffer& graphics,
                            GraphicsBuffer& denoised)
{
    ProcessPixels(sector, [&](void* handle) {
        // The same graphics handle is passed before and after the denoised one, so the caller
        // finds the result where its input was. Main memory gets a copy only when asked for in
        // place.
        IPR_SpatialNoise_ImageEx(handle, nullptr, nullptr, Destination(sector, inPlace), strength, &graphics.handle,
                                 &denoised.handle, &graphics.handle);
    });
}

} // namespace ZRV::SDK
