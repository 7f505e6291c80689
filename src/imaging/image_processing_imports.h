// What we import from ImageProcessing.dll. Results are 0 for success.
//
// A graphics buffer is a sector that stays in graphics memory from one call to the next. It is passed by the
// address of the variable that holds it, and released with IPR_GPUMem_Unlock().
#pragma once

#include <quorvan/processing.h>

/// The result of an Init function when the correction cannot run on this computer.
inline constexpr int32_t kFilterUnavailable = -5;

struct FlatSectorSettings
{
    uint64_t size = sizeof(FlatSectorSettings);
    int32_t sampleCount = 0;
    int32_t reserved = 0;
};

struct ImageProperties
{
    uint32_t size = sizeof(ImageProperties);
    uint16_t bitsPerPixel = 0;
    uint16_t sectorCount = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

/// Pixels that stay the caller's, laid out like a CByteBuffer.
struct ConversionBuffer
{
    void* data;
    uint64_t capacity;
    uint64_t size;
};

/// The name of a conversion instance, laid out like a CHeapStringA. The library takes such a string by value, which
/// on Windows x86-64 means by the address of a copy that the callee destroys: it frees `text` to the process heap.
struct ConversionName
{
    char* text;
};

enum class ConversionMode : int32_t
{
    Image = 0,
    Staring = 1
};

QC_ASSERT_SIZE(FlatSectorSettings, 16);
QC_ASSERT_SIZE(ImageProperties, 16);
QC_ASSERT_OFFSET(ImageProperties, width, 8);
QC_ASSERT_SIZE(ConversionBuffer, 24);
QC_ASSERT_SIZE(ConversionName, 8);

extern "C"
{
    void* IPR_Denoise_NewInstance();
    void IPR_Denoise_Delete(void* instance);
    int32_t IPR_Denoise_Init(void* instance, int64_t width, int64_t height, int64_t sectorCount);
    int32_t IPR_Denoise_GetStatus(void* instance);
    int32_t IPR_Denoise_GetSettings(void* instance, DenoiseSettings* settings);
    int32_t IPR_Denoise_SetSettings(void* instance, DenoiseSettings* settings);
    int32_t IPR_Denoise_ImageEx(void* instance, int64_t sectorIndex, uint16_t* source, uint16_t* destination,
                                void** graphicsInput, void** graphicsOutput);

    void* IPR_FlatSector_NewInstance();
    void IPR_FlatSector_Delete(void* instance);
    int32_t IPR_FlatSector_Init(void* instance, int64_t width, int64_t height, int64_t hasSectors);
    int32_t IPR_FlatSector_GetStatus(void* instance);
    int32_t IPR_FlatSector_SetSettings(void* instance, FlatSectorSettings* settings);
    int32_t IPR_FlatSector_Image(void* instance, uint8_t isFlatSector, uint16_t* source, uint16_t* destination);

    void* IPR_FPNDeadPixels_NewInstance();
    void IPR_FPNDeadPixels_Delete(void* instance);
    int32_t IPR_FPNDeadPixels_Init(void* instance, int64_t width, int64_t height, int64_t sectorCount);
    int32_t IPR_FPNDeadPixels_GetStatus(void* instance);
    int32_t IPR_FPNDeadPixels_ImageEx(void* instance, int64_t sectorIndex, uint16_t* source, uint16_t* destination,
                                      double threshold, void** graphicsOutput);

    void* IPR_SpatialNoise_NewInstance();
    void IPR_SpatialNoise_Delete(void* instance);
    int32_t IPR_SpatialNoise_Init(void* instance, int64_t width, int64_t height);
    int32_t IPR_SpatialNoise_GetStatus(void* instance);
    int32_t IPR_SpatialNoise_ImageEx(void* instance, void* null1, void* null2, uint16_t* destination, double strength,
                                     void** graphicsInput, void** graphicsDenoised, void** graphicsOutput);

    /// The buffer may be null.
    void IPR_GPUMem_Unlock(void* graphicsBuffer);

    int32_t IPRX_SetImageProperties(ConversionName* name, ImageProperties* properties);
    int32_t IPRX_ProcessImage(ConversionName* name, ConversionBuffer* input, ConversionBuffer* output,
                              ConversionMode mode);
    int32_t IPRX_SetConversionMethod(ConversionName* name, uint8_t method);
    int32_t IPRX_SetManualLUT(ConversionName* name, uint16_t lower, uint16_t upper);
    int32_t IPRX_GetLUT(ConversionName* name, uint16_t* lower, uint16_t* upper);
}
