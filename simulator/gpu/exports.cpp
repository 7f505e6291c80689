#include "common/instances.h"
#include "common/pixels.h"
#include "gpu/correction.h"
#include "imaging/gpu_imports.h"
#include "simulator/processing.h"

using namespace Simulator;

namespace
{

constexpr int32_t kStatusUnusable = 1;

class GpuLibrary final : public Journalled<ProcessingStandIn>
{
public:
    size_t LiveInstances() override { return corrections.Size(); }

    Instances<Correction> corrections{*this};
};

GpuLibrary& Library()
{
    return Immortal<GpuLibrary>();
}

/// The body of an entry point that needs the maps.
template <class Work, class... Arguments>
void RunPrepared(std::string_view function, void* handle, Work work, Arguments... logged)
{
    const auto checked = [&](Correction& correction) {
        if (correction.IsPrepared())
            work(correction);
        else
            Library().ReportMisuse(function, "not prepared");
    };
    Library().corrections.Run(function, handle, checked, logged...);
}

void GetMap(std::string_view function, void* handle, int32_t side, bool rows, void* map)
{
    const auto copy = [&](const Correction& correction) { correction.GetMap(side != 0, rows, map); };
    RunPrepared(function, handle, copy, side, map);
}

} // namespace

extern "C" ProcessingStandIn* SIM_Gpu()
{
    return &Library();
}

void* GPU_NewCorrection(const char16_t* name)
{
    std::string narrow;
    for (const char16_t unit : std::u16string_view(name))
        narrow += static_cast<char>(unit);
    return Library().corrections.New(__func__, narrow);
}

void GPU_Delete(void* correction)
{
    if (correction == nullptr)
        Library().Enter(__func__, correction);
    else
        Library().corrections.Delete(__func__, correction);
}

int32_t GPU_GetStatus(void* correction)
{
    return Library().corrections.Run(__func__, correction,
                                     [](const Correction& self) { return self.IsUsable() ? 0 : kStatusUnusable; });
}

void GPU_Correction_InitImageSize(void* correction, int32_t sectorWidth, int32_t sectorHeight, int32_t sectorCount,
                                  int32_t width, int32_t height)
{
    const auto set = [&](Correction& self) { self.SetSizes({sectorWidth, sectorHeight, sectorCount, width, height}); };
    Library().corrections.Run(__func__, correction, set, sectorWidth, sectorHeight, sectorCount, width, height);
}

void GPU_Correction_SetCommonParameters(void* correction, float field, float tilt, float sectorPixelRatio,
                                        int32_t compensationType)
{
    const auto set = [&](Correction& self) { self.common = {field, tilt, sectorPixelRatio, compensationType}; };
    Library().corrections.Run(__func__, correction, set, field, tilt, sectorPixelRatio, compensationType);
}

void GPU_Correction_SetSideParameters(void* correction, int32_t side, float r, float s, float t, float axis, float x,
                                      float y)
{
    const auto set = [&](Correction& self) { self.sides[side != 0] = {r, s, t, axis, x, y}; };
    Library().corrections.Run(__func__, correction, set, side, r, s, t, axis, x, y);
}

void GPU_Correction_Prepare(void* correction)
{
    Library().corrections.Run(__func__, correction, [](Correction& self) { self.Prepare(); });
}

void GPU_Correction_GetMapX(void* correction, int32_t side, void* map)
{
    GetMap(__func__, correction, side, false, map);
}

void GPU_Correction_GetMapY(void* correction, int32_t side, void* map)
{
    GetMap(__func__, correction, side, true, map);
}

void GPU_Correction_Apply(void* correction, int32_t sectorIndex, uint16_t* sector)
{
    const auto apply = [&](Correction& self) { self.Apply(sectorIndex, sector); };
    RunPrepared(__func__, correction, apply, sectorIndex, sector);
}

void GPU_Correction_ApplyGPU(void* correction, int32_t sectorIndex, void* graphicsBuffer)
{
    const std::string_view function = __func__;
    const auto apply = [&](Correction& self) {
        const auto* const buffer = static_cast<const GraphicsBuffer*>(graphicsBuffer);
        if (buffer == nullptr || !buffer->live)
            Library().ReportMisuse(function, "graphics buffer is null or released");
        else if (buffer->pixels.size() != self.SectorPixels())
            Library().ReportMisuse(function, "graphics buffer of another size");
        else
            self.Apply(sectorIndex, buffer->pixels.data());
    };
    RunPrepared(__func__, correction, apply, sectorIndex, graphicsBuffer);
}

void GPU_Correction_GetImage(void* correction, uint16_t* panorama)
{
    const auto copy = [&](const Correction& self) { std::ranges::copy(self.image, panorama); };
    Library().corrections.Run(__func__, correction, copy, panorama);
}

void GPU_Correction_ClearImageGPU(void* correction, uint16_t value)
{
    const auto fill = [&](Correction& self) { std::ranges::fill(self.image, value); };
    Library().corrections.Run(__func__, correction, fill, value);
}
