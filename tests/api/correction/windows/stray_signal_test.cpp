// A signal that a neighbour meant for a handle that it had closed must not end the wait for a correction.
#include "api/support/rig.h"

#include <future>

namespace Testing
{
namespace
{

constexpr int kRounds = 3;

TEST(StraySignals, DoNotEndTheWaitForAQuorvanHDsCorrection)
{
    const Rig rig(SmallCamera(Model::Demonstrator), Rig::Start::Capturing, kNoCorrection);
    auto result = std::async(std::launch::async, QCX_computeNUC, rig.device, int32_t{0});
    ASSERT_TRUE(WaitUntil([&] { return rig.camera.Get("ST 17") == 1; }));
    for (int round = 0; round < kRounds; ++round)
        ASSERT_TRUE(SignalEveryEvent());
    // The footers never said that it ended.
    EXPECT_EQ(QCX_stopCapture(rig), QC_OK);
    EXPECT_EQ(result.get(), QC_ERR_FAILED);
}

} // namespace
} // namespace Testing
