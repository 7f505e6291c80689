// What a slave's detector settings answer, on each kind of camera that has them.
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using testing::IsEmpty;

TEST(SlaveDetector, NeitherGainNorIntegrationTimeIsSetAndTheSlaveSaysSo)
{
    ASSERT_TRUE(StartNetwork());
    WriteFile(SdkFolder() / "config.csv", "Multicast;group_port;" + std::to_string(TestPort()) + ";\n");
    // The Korvex U does not answer these two commands; the Korvex S has no gain to set.
    const std::pair<Model, int32_t> cases[] = {{Model::Scanning, QC_ERR_NOT_MASTER},
                                               {Model::KorvexS, QC_ERR_UNSUPPORTED},
                                               {Model::KorvexU, QC_ERR_NOT_MASTER},
                                               {Model::KorvexM, QC_ERR_NOT_MASTER}};
    for (const auto& [model, gainResult] : cases)
    {
        CameraSettings settings = SmallCamera(model);
        SCOPED_TRACE(*settings.name);
        settings.multicastMode = 1;
        settings.multicastRole = 0;
        settings.multicastGroup = "[239.1.2.3]";
        const Rig slave(settings, Rig::Start::Configured);
        ASSERT_EQ(QCX_isMaster(slave), 0);
        EXPECT_EQ(QCX_setTint(slave, 7), QC_ERR_NOT_MASTER);
        EXPECT_EQ(QCX_setGain(slave, 2, 0), gainResult);
        EXPECT_THAT(slave.camera.TakeCommands(), IsEmpty());
    }
}

} // namespace
} // namespace Testing
