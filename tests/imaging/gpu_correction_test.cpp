/*
 * Keeps the simulated GPU busy, so that creating a correction has to give up, and checks that
 * later calls on it reach the GPU only to delete it.
 */
#include "imaging/gpu_correction.h"
#include "imaging/gpu_imports.h"
#include "simulator/processing.h"

#include <gmock/gmock.h>

namespace ZRV::SDK
{
namespace
{

TEST(GpuCorrection, OneThatStaysBusyIsGivenUpAtTheLimitOrWhenCancelledAndIsNeverUsed)
{
    ICP icp{};
    icp.sector_width = icp.sector_height = icp.display_height = icp.display_count = 2;
    icp.display_width = 4;
    std::array<uint16_t, 8> pixels{};
    Simulator::Gpu().Force("GPU_GetStatus", kGpuStatusBusy);

    for (const bool cancelled : {false, true})
    {
        // The cancelled case has an hour to go, so only the cancellation can end it soon. The
        // other one ends at its 30 ms limit.
        CGpuCorrection correction(0, cancelled ? Duration(1h) : 30ms);
        EXPECT_FALSE(correction.Create(CHeapStringA("SDK-0"), icp, [&] { return cancelled; }));

        Simulator::Gpu().ClearCalls();
        correction.Setup(CICPSlot());
        correction.Apply(0, pixels.data(), nullptr);
        correction.GetImage(pixels.data());
        correction.ClearImage(0);
        correction.Delete();
        EXPECT_THAT(ToStrings(Simulator::Gpu().Calls()), testing::ElementsAre("GPU_Delete(*)"));
    }
    Simulator::Gpu().ClearForced();
}

} // namespace
} // namespace ZRV::SDK
