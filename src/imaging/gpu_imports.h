// What we import from libGPU.dll, which assembles a panorama from sectors on the graphics processor.
#pragma once

#include <cstdint>

/// Set in the status while a correction is being set up. The status is 0 once it can be used.
inline constexpr int32_t kGpuStatusBusy = 8;

extern "C"
{
    void* GPU_NewCorrection(const char16_t* name);
    /// The correction may be null.
    void GPU_Delete(void* correction);
    int32_t GPU_GetStatus(void* correction);

    void GPU_Correction_InitImageSize(void* correction, int32_t sectorWidth, int32_t sectorHeight, int32_t sectorCount,
                                      int32_t width, int32_t height);
    void GPU_Correction_SetCommonParameters(void* correction, float field, float tilt, float sectorPixelRatio,
                                            int32_t compensationType);
    /// `axis` counts from a quarter turn: it is the lens model's axis less pi/2.
    void GPU_Correction_SetSideParameters(void* correction, int32_t side, float r, float s, float t, float axis,
                                          float x, float y);
    void GPU_Correction_Prepare(void* correction);

    /// Each fills 4 bytes for every pixel of one sector's share of the panorama.
    void GPU_Correction_GetMapX(void* correction, int32_t side, void* map);
    void GPU_Correction_GetMapY(void* correction, int32_t side, void* map);

    void GPU_Correction_Apply(void* correction, int32_t sectorIndex, uint16_t* sector);
    void GPU_Correction_ApplyGPU(void* correction, int32_t sectorIndex, void* graphicsBuffer);
    void GPU_Correction_GetImage(void* correction, uint16_t* panorama);
    void GPU_Correction_ClearImageGPU(void* correction, uint16_t value);
}
