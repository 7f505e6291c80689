// What every kind of camera makes of its correction files.
#include "api/kinds/kinds.h"
#include "support/decimal_comma.h"

namespace Testing
{
namespace
{

using Simulator::kDegree;

Path BackupOf(const Path& file)
{
    return file.parent_path() / "backup" / file.filename();
}

TEST_P(EveryKind, ReadsItsCorrectionFilesAlikeInEveryLocaleAndKeepsThemWhenAnUpdateFails)
{
    if (GetParam().sectors != kTaken)
        GTEST_SKIP() << GetParam().sectors << ": no correction file";
    // Where the system has no such locale, the file is still read in one with a decimal point.
    const DecimalComma comma;

    const Rig rig(SmallCamera(GetModel()), Rig::Start::Capturing,
                  "orientation;tilt;1.5;\ndistortion;t;1000,75;\noffset;axis(rad);-1,25;\n" + kSerialPlacement);
    for (int32_t channel = 0; channel < ChannelCount(rig.settings); ++channel)
    {
        SCOPED_TRACE("channel " + std::to_string(channel));
        ICP icp{};
        ASSERT_EQ(QCX_GetICP(rig, &icp, QC_ICP_CURRENT, channel), QC_OK);
        EXPECT_DOUBLE_EQ(icp.tilt, 1.5 * kDegree);
        EXPECT_EQ(icp.side[0].t, 1000.75);
        EXPECT_EQ(icp.side[0].axis, -1.25);

        // The new content cannot be written beside the file.
        const Path file = SdkFolder() / rig.CorrectionFileName(channel);
        const Path draft = Path(file).concat("." + std::to_string(ThisThreadId()) + ".tmp");
        const std::string text = ReadFile(file);
        WriteFile(BackupOf(file), "an older backup");
        create_directories(draft);
        icp.tilt = 0;
        EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 1, channel), QC_ERR_FAILED);
        EXPECT_EQ(ReadFile(file), text);
        EXPECT_EQ(ReadFile(BackupOf(file)), "an older backup");
        remove(draft);
    }
}

} // namespace
} // namespace Testing
