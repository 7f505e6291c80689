/*
 * Checks what the geometry queries answer before a set-up and after one, and when the sector-only
 * switch may change. Each test builds its own Rig in the state it needs, passes it to the QCX_
 * calls as the device, and compares return codes and outputs. The last test also sends turns
 * through the simulated camera and counts the events that its recorders receive.
 */
#include "api/support/rig.h"

namespace Testing
{
namespace
{

TEST(GeometryQueries, HaveLittleToSayBeforeASetUp)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Unconfigured);
    double value = 0;
    uint32_t number = 0;
    ICP icp{};
    EXPECT_EQ(QCX_getFields(rig, &value, &value), QC_ERR_NOT_READY);
    // The missing set-up is reported ahead of the null output: the same call on a configured rig
    // gives QC_ERR_ARGUMENT.
    EXPECT_EQ(QCX_getPixelRatio(rig, nullptr, 0), QC_ERR_NOT_READY);
    EXPECT_EQ(QCX_getNbSectors(rig, &number), QC_OK);
    EXPECT_EQ(number, 1U);
    EXPECT_EQ(QCX_GetPanoramicCorrectionMode(rig, 0), QC_ERR_UNSUPPORTED);
    EXPECT_EQ(QCX_SetPanoramicCorrectionMode(rig, 0, 0), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_GetCSVfile(rig, &number, nullptr, 0), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 0, 0), QC_ERR_NO_MODEL);
    EXPECT_EQ(QCX_BackupICPFile(rig), QC_ERR_NO_MODEL);
    EXPECT_EQ(QCX_RestoreICPBackup(rig, 0), QC_ERR_NO_MODEL);
    EXPECT_EQ(QCX_GetICP(rig, &icp, QC_ICP_BACKUP, 0), QC_ERR_NO_MODEL);
}

TEST(GeometryQueries, DescribeTheCameraThatWasSetUp)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Configured, "image;display_count;5;\n");
    double ratio = 0, horizontal = 0, vertical = 0;
    uint32_t sectors = 0, width = 0, height = 0;
    EXPECT_EQ(QCX_getPixelRatio(rig, &ratio, 0), QC_OK);
    // 18 degrees over 32 rows is 0.5625 per row, 360 over 512 columns is 0.703125 per column, so
    // the ratio is 0.8.
    EXPECT_NEAR(ratio, (18.0 / 32) / (360.0 / 512), 1e-9);
    EXPECT_EQ(QCX_getFields(rig, &horizontal, nullptr), QC_OK);
    EXPECT_EQ(QCX_getFields(rig, nullptr, &vertical), QC_OK);
    EXPECT_EQ(horizontal, 360);
    EXPECT_NEAR(vertical, 18, 1e-9);
    EXPECT_EQ(QCX_getNbSectors(rig, &sectors), QC_OK);
    EXPECT_EQ(QCX_getSectorSize(rig, &width, &height, 0), QC_OK);
    // The 5 is the display_count of the correction text given to the rig, not the 8 sectors of 64
    // columns that make up the 512 above.
    EXPECT_EQ(std::tuple(sectors, width, height), std::tuple(5U, 64U, 32U));

    ICP icp{};
    EXPECT_EQ(QCX_GetICP(rig, &icp, 2, 0), QC_ERR_FAILED);
    for (const int32_t result :
         {QCX_getPixelRatio(rig, nullptr, 0), QCX_getPixelRatio(rig, &ratio, -1), QCX_getNbSectors(rig, nullptr),
          QCX_getSectorSize(rig, &width, &height, 2), QCX_GetICP(rig, &icp, QC_ICP_CURRENT, 2),
          QCX_UpdateICPFile(rig, nullptr, 0, 0), QCX_RestoreICPBackup(rig, 2), QCX_SetSectorProcessingOnly(rig, 1, 2),
          QCX_GetPanoramicCorrectionMode(rig, 1), QCX_SetPanoramicCorrectionMode(rig, 0, 1),
          QCX_GetCSVfile(rig, &width, nullptr, 1)})
        EXPECT_EQ(result, QC_ERR_ARGUMENT);
}

TEST(SectorProcessingOnly, ChangesBetweenTwoCapturesAndNotDuringOne)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Capturing, kSerialPlacement);
    const Recorder images(rig, EVT_IMAGE16);
    const Recorder sectors(rig, EVT_RAW_SECTOR);
    // Neither 0 nor 1, so the 0 read below must have been written by the getter.
    uint8_t on = 9;
    EXPECT_EQ(QCX_SetSectorProcessingOnly(rig, 1, 0), QC_ERR_BUSY);
    EXPECT_EQ(QCX_GetSectorProcessingOnly(rig, &on, 0), QC_OK);
    EXPECT_EQ(on, 0);
    ASSERT_TRUE(rig.camera.SendTurns());

    for (const uint8_t wanted : {0xFF, 0}) // Any flag but 0 is on, and reads back as it was given.
    {
        // The switch is refused with QC_ERR_BUSY during a capture, so each pass stops first and
        // starts again before it sends a turn.
        QCX_stopCapture(rig);
        EXPECT_EQ(QCX_SetSectorProcessingOnly(rig, wanted, 0), QC_OK);
        QCX_GetSectorProcessingOnly(rig, &on, 0);
        EXPECT_EQ(on, wanted);
        // Still 1 in the second pass, because the turn sent with 0xFF raised sectors but no image.
        EXPECT_EQ(images.Count(), 1U);
        QCX_startCapture(rig);
        ASSERT_TRUE(rig.camera.SendTurns());
    }
    // Three turns of 8 sectors, one before the loop and two in it: the switch costs no raw sector.
    EXPECT_EQ(sectors.Count(), 3U * 8);
    EXPECT_EQ(images.Await(1).bytes, images.Await(0).bytes);
}

} // namespace
} // namespace Testing
