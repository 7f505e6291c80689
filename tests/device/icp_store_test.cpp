/*
 * Checks how correction files are found, read into an ICP, rewritten and backed up, using real
 * files below the test's folders. The fixture's Load writes a file to the SDK folder and then
 * loads for a KorvexS, though the store may prefer a file in a folder of that camera. A load also
 * makes the store remember the file for its channel, and UpdateFile, BackupFile, RestoreBackup and
 * Reload work on that one, so they need a load first.
 */
#include "device/icp_store.h"

#include "foundation/numeric.h"
#include "imaging/filters.h"
#include "support/child_process.h"
#include "support/files.h"

#include <gmock/gmock.h>

namespace ZRV::SDK
{
namespace
{

using namespace Testing;
using testing::ElementsAre;
using testing::FieldsAre;

const Path kKorvexSFile = "Corrections/KorvexS-5.csv";
// The serial number is above 2147483647, so a folder name formed through a signed 32-bit value
// would not match.
const DeviceConnection kKorvexS{.hardwareType = 4, .serialNumber = 4000000000, .verticalField = 5};

Path DevicesFolder()
{
    return SdkFolder().parent_path() / "Devices";
}

struct CorrectionFiles : testing::Test
{
    ICP Load(const std::string& text)
    {
        WriteFile(SdkFolder() / kKorvexSFile, text);
        return store.LoadForCamera(kKorvexS, 0);
    }

    DeviceState owner;
    // The store puts values into this and into owner, so both are declared before it and outlive
    // it.
    std::atomic<int32_t> threadPriority = 0;
    CICPStore store{owner, threadPriority};
};

TEST_F(CorrectionFiles, EveryKeyReachesItsField)
{
    // The two angles are given in degrees and stored in radians. The sector type may be written in
    // hexadecimal, 0x56 being the letter V.
    const ICP icp = Load("orientation;tilt;90;\norientation;field;45;\norientation;acquisition_mode;1;\n"
                         "image;sector_width;2;\nimage;sector_height;3;\nimage;width;4;\nimage;height;5;\n"
                         "image;sector_count;6;\nimage;compensationType;7;\nimage;sector_type;0x56;\n"
                         "image;first_sector;8;\nimage;display_count;9;\nimage;display_width;10;\n"
                         "image;display_height;11;\nimage;maximum_count;12;\nimage;sector_pixelRatio;0.5;\n"
                         "image;pixelRatio;1.5;\ncorrection;method;13;\ncorrection;num_threads;14;\n"
                         "correction;enabled;-1;\ncorrection;dead_pixels_threshold;2.5;\n"
                         "processing;thread_priority;2;\n");
    EXPECT_THAT((std::vector{icp.acquisition_mode, icp.sector_width, icp.sector_height, icp.width, icp.height,
                             icp.sector_count, icp.compensationType, icp.sector_type, icp.first_sector,
                             icp.display_count, icp.display_width, icp.display_height, icp.maximum_count, icp.method,
                             icp.num_threads, icp.enabled, threadPriority.load()}),
                ElementsAre(1, 2, 3, 4, 5, 6, 7, 'V', 8, 9, 10, 11, 12, 13, 14, -1, 2));
    // Not everything lands in the ICP: the pixel ratio goes to the owner's channel image, the dead
    // pixel threshold to a global and the thread priority to the shared atomic.
    EXPECT_THAT((std::vector<double>{icp.tilt, icp.field, icp.sector_pixelRatio, owner.channelImage.Get(0).pixelRatio,
                                     DefaultDeadPixelsThreshold}),
                ElementsAre(kPi / 2, kPi / 4, 0.5, 1.5, 2.5));
}

TEST_F(CorrectionFiles, AnImageSectionBringsDefaultsOfItsOwn)
{
    const auto display = [](const ICP& icp) {
        return std::vector{icp.display_count, icp.display_width, icp.display_height, icp.maximum_count};
    };
    EXPECT_THAT(display(Load("")), ElementsAre(90, 46080, 640, 90));
    // A display count of 0 gives way to the sector count of 4. The display width follows as 4 *
    // 512 and the display height from the sector height, while the maximum is left practically
    // open.
    EXPECT_THAT(display(Load("image;sector_count;4;\nimage;sector_height;7;\nimage;display_count;0;\n")),
                ElementsAre(4, 4 * 512, 7, 0x7FFFFFFF));
}

TEST_F(CorrectionFiles, TheSecondSideFollowsTheFirstExceptWhereItHasItsOwn)
{
    const std::string first = "distortion;r;1;\ndistortion;s;2;\ndistortion;t;3;\n"
                              "offset;axis;90;\noffset;axis(rad);1.0;\noffset;x;4;\noffset;y;5;\n";
    const std::string second = "distortion1;r;6;\noffset1;axis;180;\noffset1;y;7;\n";
    // Where both axis keys are present the one in radians wins, so the axis is 1 and not 90
    // degrees.
    EXPECT_THAT(Load(first).side[1], FieldsAre(1, 2, 3, 1, 4, 5));
    EXPECT_THAT(Load(first + second).side[0], FieldsAre(1, 2, 3, 1, 4, 5));
    // An axis of the second side's own also replaces the radians taken over from the first, giving
    // pi.
    EXPECT_THAT(Load(first + second).side[1], FieldsAre(6, 2, 3, kPi, 4, 7));
    // Without the sections of the first side, those of the second have no effect and the model's
    // values stay.
    EXPECT_THAT(Load(second).side[1], FieldsAre(0.005018175, 1.320783524, 6642.52149, 0, 0, 0));
}

TEST_F(CorrectionFiles, TheFirstFolderOfTheCameraWinsWhenItHasTheFile)
{
    if (RerunInChild({.staged = true}))
        return;
    EXPECT_EQ(Load("correction;method;100;\n").method, 100);
    int32_t method = 0;
    Path folder;
    // The folders are visited from the weakest to the strongest. Earlier files stay in place, so
    // each new number proves that its folder goes before the ones already filled and before the
    // SDK folder.
    for (const Path& base : {ExecutablePath().parent_path() / "xml_prof", DevicesFolder()})
        for (const std::string prefix : {"", "KORVEX_S", "KX-S"})
        {
            folder = base / (prefix + "_SN4000000000");
            WriteFile(folder / kKorvexSFile, "correction;method;" + std::to_string(++method) + ";\n");
            EXPECT_EQ(store.LoadForCamera(kKorvexS, 0).method, method) << folder;
        }

    // The defaults of the model come from the SDK folder even though the camera has files of its
    // own.
    EXPECT_EQ(store.LoadModelDefaults(4, 0).method, 100);
    // Just the file goes and its folder stays. The search still stops at that folder and falls
    // back to the SDK file with 100, not to the other folders with 1 to 5.
    std::filesystem::remove(folder / kKorvexSFile);
    EXPECT_EQ(store.LoadForCamera(kKorvexS, 0).method, 100);
}

TEST_F(CorrectionFiles, WritingChangesOnlyTheLensKeysThatAreThere)
{
    // All but the file's values go: comments, lines that hold none, a fourth field and a value given before.
    ICP icp = Load("# tilt\norientation;field;5;\ndistortion;r;0;\ndistortion;r;1;a fourth field;\ndistortion;t;2;\n"
                   "offset;axis;3;\nno value;\noffset;axis(rad);4;\n");
    // The values for r and field differ from the file as well, yet the expected text keeps 1 and
    // 5: of these changes only t and the axis are written. The axis goes out under both of its
    // keys, in degrees and in radians, and no key is added for the tilt.
    icp.tilt = icp.field = icp.side[0].r = 0.25;
    icp.side[0].t = 700.5;
    icp.side[0].axis = kPi / 2;
    ASSERT_EQ(store.UpdateFile(icp, 0, false), QC_OK);
    std::string text = ReadFile(SdkFolder() / kKorvexSFile);
    // Carriage returns are dropped so that the comparison holds for either kind of line ending.
    std::erase(text, '\r');
    EXPECT_EQ(text, "distortion;r;1;\ndistortion;t;700.500000;\noffset;axis;90.000000;\n"
                    "offset;axis(rad);1.570796;\norientation;field;5;\n");

    std::filesystem::remove(SdkFolder() / kKorvexSFile);
    EXPECT_EQ(store.UpdateFile(icp, 0, false), QC_ERR_FAILED);
}

TEST_F(CorrectionFiles, ABackupIsRestoredAndReloadedInTheCamerasOwnFolder)
{
    // Nothing has been loaded, so there is no file to work on, which is -19.
    EXPECT_EQ(store.BackupFile(0), -19);
    EXPECT_EQ(store.RestoreBackup(0), -19);
    const Path file = DevicesFolder() / "KX-S_SN4000000000" / kKorvexSFile;
    // This file has to exist before Load, which then remembers it instead of the SDK file with
    // method 100 that it has just written.
    WriteFile(file, "correction;method;1;\n");
    Load("correction;method;100;\n");
    // A file is known by now but has no backup yet, hence -21.
    EXPECT_EQ(store.RestoreBackup(0), -21);
    EXPECT_EQ(store.BackupFile(0), 0);
    EXPECT_EQ(ReadFile(file.parent_path() / "backup" / file.filename()), ReadFile(file));

    // A failed backup keeps the one before.
    std::filesystem::remove(file);
    EXPECT_EQ(store.BackupFile(0), -20);
    ICP icp{};
    EXPECT_EQ(store.ReadBackup(icp, 0), 0);
    // The backup holds the method alone; the 90 sectors are filled in from the defaults.
    EXPECT_EQ(std::pair(icp.method, icp.sector_count), std::pair(1, 90));

    // A directory in the file's place makes the restore fail with -22.
    std::filesystem::create_directory(file);
    EXPECT_EQ(store.RestoreBackup(0), -22);
    std::filesystem::remove(file);
    EXPECT_EQ(store.RestoreBackup(0), 0);
    // The 1 shows that the file came back in the camera's own folder; the SDK file would give 100.
    EXPECT_EQ(store.Reload(0).method, 1);
}

TEST_F(CorrectionFiles, EachChannelKeepsItsOwnFileUntilItHasNoModel)
{
    // Image mode 6 leads the first channel to the IR512 file and mode 7 the second to the VIS1200
    // one. One lies in the camera's folder, the other in the SDK folder.
    DeviceConnection record{.hardwareType = 9, .serialNumber = 7, .verticalField = 18, .imageMode = 6};
    record.channel1.imageMode = 7;
    const Path files[] = {DevicesFolder() / "KX-U_SN7/Corrections/KorvexU-IR512-18.csv",
                          SdkFolder() / "Corrections/KorvexU-VIS1200-18.csv"};
    for (const int32_t channel : {0, 1})
    {
        WriteFile(files[channel], "distortion;t;1;\n");
        store.LoadForCamera(record, channel);
    }
    ASSERT_EQ(store.UpdateFile({.side = {{.t = 2}}}, 0, false), QC_OK);
    EXPECT_THAT(ReadFile(files[0]), testing::StartsWith("distortion;t;2.0"));
    EXPECT_EQ(ReadFile(files[1]), "distortion;t;1;\n");

    // Image mode 0 has no model. The load returns an ICP without sectors and the first channel
    // forgets its file, so it is back at -19, while the second keeps its own.
    record.imageMode = 0;
    EXPECT_EQ(store.LoadForCamera(record, 0).sector_count, 0);
    EXPECT_EQ(store.BackupFile(0), -19);
    EXPECT_EQ(store.UpdateFile({}, 0, false), QC_ERR_FAILED);
    EXPECT_EQ(store.BackupFile(1), 0);
}

} // namespace
} // namespace ZRV::SDK
