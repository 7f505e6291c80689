/*
 * Changes, backs up and restores the correction files of simulated cameras, and checks the file's
 * text, the record in memory, the commands and the images against each other. The record is read
 * from its file at set-up, so the tests write their files before that. An update goes to the file
 * and the record and, for some records, to the camera too; when it fails, file and record must
 * both be as they were. Angles are radians in the record and degrees in the text that an update
 * writes.
 */
#include "api/support/rig.h"
#include "support/decimal_comma.h"

namespace Testing
{
namespace
{

using Simulator::kDegree;
using testing::HasSubstr;
using testing::IsSubsetOf;
using testing::UnorderedElementsAre;

ICP GetRecord(QC_Handle device, int32_t source = QC_ICP_CURRENT, uint32_t channel = 0)
{
    ICP icp{};
    EXPECT_EQ(QCX_GetICP(device, &icp, source, channel), QC_OK);
    return icp;
}

Path BackupOf(const Path& file)
{
    return file.parent_path() / "backup" / file.filename();
}

/// The library doubles the backslash between a folder and the name that it gives a model's file.
std::string ReportedPath(const Path& file)
{
    // The search finds the backslash before the last "Corrections" and one more is put there:
    // "D:\a\Corrections\b.csv" becomes "D:\a\\Corrections\b.csv". A path without that part would
    // throw.
    std::string path = WindowsPath(file);
    return path.insert(path.rfind("\\Corrections"), "\\");
}

/// A capturing Korvex M with a correction file in a folder of its own, and another in the SDK's.
class OwnCorrectionFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // The SDK's file says 33, so a tilt of 0 in the tests shows that the camera's own file was
        // taken. Both must exist before Configure reads them.
        rig.WriteCorrectionFiles("orientation;tilt;33;\n");
        WriteFile(file, text);
        ASSERT_EQ(rig.Configure(), QC_OK);
        ASSERT_EQ(QCX_startCapture(rig), QC_OK);
        rig.camera.TakeExchanges();
    }

    // The members below are initialised from rig, so it has to stay first.
    const Rig rig{SmallCamera(Model::KorvexM), Rig::Start::Unconfigured};
    const Path file = SdkFolder().parent_path() / "Devices" / "KX-M_SN1007" / rig.CorrectionFileName();
    const std::string text = CorrectionFile(rig.settings) + kSerialPlacement;
};

TEST_F(OwnCorrectionFile, IsUpdatedBackedUpAndRestoredWhileImagesGoOn)
{
    const Recorder images(rig, EVT_IMAGE16);
    ASSERT_TRUE(rig.camera.SendTurns());

    ICP icp = GetRecord(rig);
    icp.tilt = 2.5 * kDegree;
    icp.side[0].t = 70;
    icp.side[0].axis = -80 * kDegree;
    icp.side[0].r = 0.25;
    ASSERT_EQ(QCX_UpdateICPFile(rig, &icp, 1, 0), QC_OK);
    // The tilt of 2.5 degrees, held in radians, comes back as 2.500000. The file keeps its 0 for
    // r, although the record in memory takes the 0.25.
    EXPECT_THAT(ReadFile(file), AllOf(HasSubstr("orientation;tilt;2.500000;"), HasSubstr("distortion;t;70.000000;"),
                                      HasSubstr("offset;axis;-80.000000;"), HasSubstr("distortion;r;0;")));
    EXPECT_EQ(ReadFile(BackupOf(file)), text);
    EXPECT_EQ(GetRecord(rig, QC_ICP_BACKUP).tilt, 0);
    EXPECT_EQ(GetRecord(rig).side[0].r, 0.25);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_FALSE(images.Await(1).bytes == images.Await(0).bytes);

    ASSERT_EQ(QCX_RestoreICPBackup(rig, 0), QC_OK);
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(GetRecord(rig).tilt, 0);
    ASSERT_TRUE(rig.camera.SendTurns());
    // Image 0 was made with the first file and image 1 with the update; image 2 must equal image 0
    // again, without a new start of the capture.
    EXPECT_TRUE(images.Await(2).bytes == images.Await(0).bytes);
    EXPECT_THAT(ListFolder(SdkFolder() / "Corrections"), testing::SizeIs(1));
}

TEST_F(OwnCorrectionFile, GoesToTheCameraTooWhenThatKeepsTheLens)
{
    ICP icp = GetRecord(rig);
    // Method -2 sends the lens to the camera as well. Of the last three values 0.5 goes first,
    // then 4, then the 3 with its sign turned. The third argument of the update, 0, leaves out the
    // backup.
    icp.method = -2;
    icp.side[0] = {1, 2, 70, 0.5, 3, 4};
    ASSERT_EQ(QCX_UpdateICPFile(rig, &icp, 0, 0), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(),
                testing::IsSupersetOf({"VA 177 1 2 70\r\n", "VA 176 0.5 4 -3\r\n", "VA ? 177\r\n", "SVCF 1\r\n"}));
    EXPECT_FALSE(exists(BackupOf(file)));
}

TEST_F(OwnCorrectionFile, IsNotTouchedForARecordThatCannotWork)
{
    // INT32_MAX squared is nearly 2^62, so a size worked out in 32 bits would overflow. NaN
    // compares false with any bound, so a test for too small or too large would let it through.
    const std::function<void(ICP&)> faults[] = {
        [](ICP& icp) { icp = {}; },
        [](ICP& icp) { icp.sector_width = 0; },
        [](ICP& icp) { icp.height = -1; },
        [](ICP& icp) { icp.display_count = 100000; },
        [](ICP& icp) { icp.display_width = icp.display_height = INT32_MAX; },
        [](ICP& icp) { icp.side[0].t = NAN; },
    };
    for (const auto& spoil : faults)
    {
        ICP icp = GetRecord(rig);
        // This method would send the lens to the camera, so the empty command list below shows
        // that the check comes first.
        icp.method = -2;
        spoil(icp);
        EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 1, 0), QC_ERR_ARGUMENT);
    }
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_FALSE(exists(BackupOf(file)));
    EXPECT_THAT(rig.camera.TakeCommands(), testing::IsEmpty());
}

TEST(CorrectionFiles, ARecordWithoutSectorsIsRefusedForACameraThatSendsThem)
{
    // A camera of whole images has records without sectors, and is not one of these.
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n");
    const std::pair<Model, uint32_t> channels[] = {
        {Model::Wardline, 0},       {Model::Demonstrator, 0}, {Model::KorvexUInfrared, 0},
        {Model::KorvexUVisible, 0}, {Model::KorvexS, 0},      {Model::KorvexX, 0},
        {Model::KorvexM, 0},        {Model::KorvexU, 0},      {Model::KorvexU, 1},
    };
    for (const auto& [model, channel] : channels)
    {
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, kNoCorrection);
        SCOPED_TRACE(*rig.settings.name + " channel " + std::to_string(channel));
        const Recorder images(rig, EVT_IMAGE16 | (channel != 0 ? uint32_t{EVTF_CHANNEL1} : 0U));
        const Path file = SdkFolder() / rig.CorrectionFileName(static_cast<int32_t>(channel));
        const std::string text = ReadFile(file);
        for (const int32_t count : {0, -3})
        {
            // Starts from the valid record and spoils one field, so that the refusal can only be
            // due to that field.
            ICP icp = GetRecord(rig, QC_ICP_CURRENT, channel);
            icp.sector_count = count;
            EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 1, channel), QC_ERR_ARGUMENT) << count;
        }
        // Nor may its first sector lie outside the numbers that a footer can give.
        for (const int32_t first : {-1, 0xFFFF})
        {
            ICP icp = GetRecord(rig, QC_ICP_CURRENT, channel);
            icp.first_sector = first;
            EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 1, channel), QC_ERR_ARGUMENT) << first;
        }
        EXPECT_EQ(ReadFile(file), text);
        EXPECT_FALSE(exists(BackupOf(file)));
        ASSERT_TRUE(rig.camera.SendTurns());
        // 32 rows of 2-byte pixels at the width of the current record: the refused ones did not
        // take hold, and images go on.
        EXPECT_EQ(images.Await().size, GetRecord(rig, QC_ICP_CURRENT, channel).width * 32U * 2);
    }
}

TEST(CorrectionFiles, AreLeftAloneAfterCleaningUp)
{
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Capturing);
    const Path file = SdkFolder() / rig.CorrectionFileName(0);
    const std::string text = ReadFile(file);
    ICP icp = GetRecord(rig, QC_ICP_CURRENT, 0);
    QCX_CleanUp(rig);
    EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 1, 0), QC_ERR_NO_MODEL);
    EXPECT_EQ(QCX_BackupICPFile(rig), QC_ERR_NO_MODEL);
    EXPECT_EQ(QCX_RestoreICPBackup(rig, 0), QC_ERR_NO_MODEL);
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_FALSE(exists(BackupOf(file)));
}

TEST_F(OwnCorrectionFile, FailuresLeaveTheFileAndTheRecordAlone)
{
    ICP icp = GetRecord(rig);
    icp.tilt = 1;
    EXPECT_EQ(QCX_RestoreICPBackup(rig, 0), QC_ERR_NO_BACKUP);
    EXPECT_EQ(QCX_GetICP(rig, &icp, QC_ICP_BACKUP, 0), QC_ERR_NO_BACKUP);
    EXPECT_EQ(icp.tilt, 1);

    // With a file in its place the folder cannot be made. An update that asks for a backup is then
    // given up, not carried out without one.
    WriteFile(BackupOf(file).parent_path(), "A file is in the folder's way.");
    EXPECT_EQ(QCX_BackupICPFile(rig), QC_ERR_BACKUP);
    EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 1, 0), QC_ERR_BACKUP);

    remove(BackupOf(file).parent_path());
    // A folder under the backup's name does exist, so the answer is QC_ERR_RESTORE and not
    // QC_ERR_NO_BACKUP.
    create_directories(BackupOf(file));
    EXPECT_EQ(QCX_RestoreICPBackup(rig, 0), QC_ERR_RESTORE);
    EXPECT_EQ(ReadFile(file), text);

    // An update changes a file that is there and does not create a missing one.
    remove(file);
    EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 0, 0), QC_ERR_FAILED);
    EXPECT_EQ(GetRecord(rig).tilt, 0);
}

TEST_F(OwnCorrectionFile, AnUpdateThatFailsLeavesTheFileAndItsOlderBackup)
{
    const std::string older = "orientation;tilt;-4;\n";
    const Path backup = BackupOf(file);
    // New content goes to a draft beside its target, named after the calling thread: on thread 42
    // "a.csv" has the draft "a.csv.42.tmp". A folder of that name keeps the draft from being made.
    // The updates must therefore run on this thread, or the block would not be in their way.
    const auto draftOf = [](Path written) { return written.concat("." + std::to_string(ThisThreadId()) + ".tmp"); };
    // What is in the way: of the file's new content, of the backup's, and of the backup taking its place once the
    // file has taken its own.
    const std::tuple<Path, int32_t, bool> blocks[] = {
        {draftOf(file), QC_ERR_FAILED, true}, {draftOf(backup), QC_ERR_BACKUP, true}, {backup, QC_ERR_BACKUP, false}};
    ICP icp = GetRecord(rig);
    icp.tilt = 1;
    for (const auto& [block, expected, hasBackup] : blocks)
    {
        SCOPED_TRACE(block.filename().string());
        WriteFile(backup, older);
        // The third block needs the backup's own name, so the older backup has to go first. In
        // that case the file has already been replaced when the backup fails, and the old text
        // must be put back.
        if (!hasBackup)
            remove(backup);
        create_directories(block);
        EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 1, 0), expected);
        remove(block);
        EXPECT_EQ(ReadFile(file), text);
        // Without a backup this compares older with itself and checks nothing.
        EXPECT_EQ(hasBackup ? ReadFile(backup) : older, older);
        EXPECT_EQ(GetRecord(rig).tilt, 0);
        EXPECT_THAT(ListFolder(file.parent_path()), UnorderedElementsAre(file.filename().string(), "backup"));
        // No draft may be left over. The folder is empty after the third case, hence a subset.
        EXPECT_THAT(ListFolder(backup.parent_path()), IsSubsetOf({backup.filename().string()}));
    }

    // The same record goes through once nothing is in the way, so the failures above came from the
    // blocks.
    WriteFile(backup, older);
    ASSERT_EQ(QCX_UpdateICPFile(rig, &icp, 1, 0), QC_OK);
    EXPECT_EQ(ReadFile(backup), text);
    EXPECT_EQ(GetRecord(rig).tilt, 1);

    // Without a file there is nothing to write, and the backup stays.
    remove(file);
    EXPECT_EQ(QCX_UpdateICPFile(rig, &icp, 1, 0), QC_ERR_FAILED);
    EXPECT_EQ(ReadFile(backup), text);
}

TEST_F(OwnCorrectionFile, TellsItsPathAndTerminatesOneThatIsCut)
{
    const std::string path = ReportedPath(file);
    uint32_t length = 0;
    EXPECT_EQ(QCX_GetCSVfile(rig, nullptr, nullptr, 0), QC_ERR_FAILED);
    ASSERT_EQ(QCX_GetCSVfile(rig, &length, nullptr, 0), QC_OK);
    ASSERT_EQ(length, path.size());

    // The room does not count the terminator, which is written at buffer[room], so a caller must
    // own room + 1 bytes. With room 0, "##" becomes a zero and "#". Where the path is shorter than
    // the room, zeros fill the rest, and the last # shows that nothing is written beyond.
    for (uint32_t room : {length, length + 5, length - 1, 0U})
    {
        std::string buffer(room + 2, '#');
        std::string expected = path.substr(0, room);
        expected.resize(room + 1);
        EXPECT_EQ(QCX_GetCSVfile(rig, &room, buffer.data(), 0), room >= length ? QC_OK : QC_ERR_BUFFER_SIZE);
        EXPECT_EQ(buffer, expected + '#');
    }
}

TEST(CorrectionFiles, AskingForThePathSwitchesTheCamerasOwnCorrectionAsASetUpDoes)
{
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Configured, kSerialPlacement);
    // Even this query writes to the camera: the value goes from 3, with which the camera corrects
    // images itself, to 1.
    rig.camera.Set("VA 159", 3);
    uint32_t length = 0;
    EXPECT_EQ(QCX_GetCSVfile(rig, &length, nullptr, 0), QC_OK);
    EXPECT_EQ(length, ReportedPath(SdkFolder() / rig.CorrectionFileName()).size());
    EXPECT_EQ(rig.camera.Get("VA 159"), 1);
}

TEST(CorrectionFiles, AChannelWithoutAModelHasNoPath)
{
    CameraSettings settings = SmallCamera(Model::KorvexU);
    // This mode leaves channel 1 without a model, so not even a length is given.
    settings.channels[1].imageMode = 99;
    const Rig rig(settings, Rig::Start::Configured);
    uint32_t length = 0;
    EXPECT_EQ(QCX_GetCSVfile(rig, &length, nullptr, 1), QC_ERR_NO_MODEL);
}

TEST(CorrectionFiles, EachChannelHasItsOwnFileAndBackup)
{
    const Rig rig(SmallCamera(Model::KorvexU), Rig::Start::Configured, kSerialPlacement);
    const Path first = SdkFolder() / rig.CorrectionFileName(0);
    const Path second = SdkFolder() / rig.CorrectionFileName(1);
    // One call without a channel backs up both files, while an update or a restore concerns one.
    // Each file can so be compared with its own backup.
    ASSERT_EQ(QCX_BackupICPFile(rig), QC_OK);
    for (const auto& [channel, changed, other] : {std::tuple(0, first, second), std::tuple(1, second, first)})
    {
        ICP icp = GetRecord(rig, QC_ICP_CURRENT, channel);
        icp.tilt = kDegree;
        ASSERT_EQ(QCX_UpdateICPFile(rig, &icp, 0, channel), QC_OK);
        EXPECT_THAT(ReadFile(changed), HasSubstr("tilt;1.000000;"));
        EXPECT_EQ(ReadFile(other), ReadFile(BackupOf(other)));
        ASSERT_EQ(QCX_RestoreICPBackup(rig, channel), QC_OK);
        EXPECT_EQ(ReadFile(changed), ReadFile(BackupOf(changed)));
    }
}

TEST(CorrectionFiles, ReadTheSameInEveryLocaleWhoeverWroteThem)
{
    const auto lines = [](const std::string& point) {
        // A reader that follows the locale would stop at the foreign mark and take 1000,75 for
        // 1000. The axis is given twice: the later line, in radians, wins, so -1.25 is expected
        // and not 9.5 degrees.
        return "orientation;tilt;1" + point + "5;\ndistortion;t;1000" + point + "75;\noffset;axis;9" + point +
               "5;\noffset;axis(rad);-1" + point + "25;\n" + kSerialPlacement;
    };
    // The comma stays on after the loop, so that the last update is written with it; reset() ends
    // it before that file is read again.
    std::optional<DecimalComma> comma;
    for (const bool withComma : {false, true})
    {
        if (withComma && !comma.emplace().IsOn())
            GTEST_SKIP() << "This system has no locale with a decimal comma.";
        for (const std::string point : {".", ","})
        {
            SCOPED_TRACE(point + " in a file read with a decimal " + (withComma ? "comma" : "point"));
            const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Configured, lines(point));
            const ICP icp = GetRecord(rig);
            EXPECT_DOUBLE_EQ(icp.tilt, 1.5 * kDegree);
            EXPECT_EQ(icp.side[0].t, 1000.75);
            EXPECT_EQ(icp.side[0].axis, -1.25);
        }
    }

    // What an application with a decimal comma writes, one without reads the same.
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Configured, kSerialPlacement);
    ICP icp = GetRecord(rig);
    icp.tilt = 2.5 * kDegree;
    icp.side[0].t = 1234.5;
    ASSERT_EQ(QCX_UpdateICPFile(rig, &icp, 0, 0), QC_OK);
    EXPECT_THAT(ReadFile(SdkFolder() / rig.CorrectionFileName()),
                AllOf(HasSubstr("orientation;tilt;2,500000;"), HasSubstr("distortion;t;1234,500000;")));
    comma.reset();
    ASSERT_EQ(rig.Configure(), QC_OK);
    EXPECT_DOUBLE_EQ(GetRecord(rig).tilt, 2.5 * kDegree);
    EXPECT_EQ(GetRecord(rig).side[0].t, 1234.5);
}

TEST(CorrectionFiles, ARestoredRecordIsFittedToTheCamera)
{
    WriteFile(SdkFolder() / "Corrections" / "Wardline.csv", "orientation;tilt;1;\n");
    for (const Model model : {Model::Scanning, Model::KorvexUInfrared})
    {
        // These sizes do not suit the cameras and are fitted at set-up. A restore reads them from
        // the file once more and must fit them in the same way, or the second image would differ
        // from the first.
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, "image;sector_width;5;\nimage;display_width;80;\n");
        const Recorder images(rig, EVT_IMAGE16);
        ASSERT_TRUE(rig.camera.SendTurns());
        ASSERT_EQ(QCX_BackupICPFile(rig), QC_OK);
        ASSERT_EQ(QCX_RestoreICPBackup(rig, 0), QC_OK);
        ASSERT_TRUE(rig.camera.SendTurns());
        EXPECT_TRUE(images.Await(1).bytes == images.Await(0).bytes);
    }
}

} // namespace
} // namespace Testing
