/*
 * Uploads firmware to simulated cameras and compares the commands, the progress, the result and
 * the flash that is left. The fixture's tests build Intel HEX files from a computed image and
 * follow them block by block over the serial channel into the boot loader. The route tests check
 * which models and file names go to the link's own upload function instead. Several tests act in
 * the middle of an upload, from the progress callback or from a hook on the shared link.
 */
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using namespace std::string_literals;
using Simulator::BootStep;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr size_t kFlashSize = 0x20000;
constexpr int32_t kWriteFailed = -4;
const std::vector<uint8_t> kFactoryFlash(kFlashSize, 0x5A);
const std::vector<uint8_t> kErasedFlash(kFlashSize, 0xFF);

// Builds one Intel HEX line, whose checksum brings the sum of its bytes to 0 modulo 256. Record(4,
// 0, {0, 1}) sums to 2 + 4 + 1 = 7 and so ends in F9: ":020000040001F9". Address bits above the
// 16th are dropped, which is why WriteHex adds records of type 4.
std::string Record(uint8_t type, size_t address, std::vector<uint8_t> bytes)
{
    bytes.insert(bytes.begin(), {uint8_t(bytes.size()), uint8_t(address >> 8), uint8_t(address), type});
    bytes.push_back(static_cast<uint8_t>(-std::accumulate(bytes.begin(), bytes.end(), 0)));
    std::string text = ":";
    for (const uint8_t byte : bytes)
        text += {"0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15]};
    return text + "\r\n";
}

/// No two of its blocks are alike.
std::vector<uint8_t> MakeImage(size_t size)
{
    std::vector<uint8_t> image(size);
    // 512 * 7 is a multiple of 256, so offset * 7 alone would repeat in each block of 512. Adding
    // offset / 512 makes block k start with byte k, which differs for the 256 blocks of a full
    // flash.
    for (size_t offset = 0; offset < size; ++offset)
        image[offset] = static_cast<uint8_t>(offset * 7 + offset / 512);
    return image;
}

/// @param size A multiple of 16.
std::string WriteHex(size_t size, const Path& name = "firmware.hex")
{
    const std::vector<uint8_t> image = MakeImage(size);
    std::string text;
    for (size_t offset = 0; offset < size; offset += 16)
    {
        // At 0x10000 the 16-bit address starts again from 0, so this record gives the upper half
        // for the data that follows.
        if (offset % 0x10000 == 0)
            text += Record(4, 0, {0, uint8_t(offset >> 16)});
        text += Record(0, offset, {image.begin() + offset, image.begin() + offset + 16});
    }
    return WriteFile(TestFolder() / name, text + Record(1, 0, {}));
}

std::vector<uint8_t> FlashHolding(size_t size)
{
    std::vector<uint8_t> flash = MakeImage(size);
    flash.resize(kFlashSize, 0xFF);
    return flash;
}

// The callback captures nothing and so converts to a C function pointer; the user pointer brings
// it the progress object. That object is a parameter here and ends when this function returns.
int32_t Upload(
    QC_Handle device, const std::string& path, std::function<void(int32_t)> progress = [](int32_t) {})
{
    const auto report = [](void* user, int32_t total, int32_t done) {
        EXPECT_EQ(total, 100);
        (*static_cast<decltype(progress)*>(user))(done);
    };
    return QCX_uploadFirmware(device, path.c_str(), report, &progress);
}

// The final 1 is for a camera already in its boot loader: the commands then begin with "e". Each
// char becomes one wide character, which is right for ASCII paths only.
int32_t UploadInBootLoader(QC_Handle device, const std::string& path)
{
    std::vector<QC_WideChar> wide(path.begin(), path.end());
    wide.push_back(0);
    return QCX_uploadFirmwareW(device, wide.data(), nullptr, nullptr, 1);
}

class FirmwareUpload : public testing::Test
{
protected:
    // The hook captures a test's locals by reference and would outlive them, so it is removed
    // before the rig is destroyed.
    void TearDown() override { Simulator::Link().OnCall({}); }

    /// Without the blocks' bytes.
    std::vector<std::string> TakeCommands() const
    {
        std::vector<std::string> commands = rig.camera.TakeCommands();
        // A block goes out as 4 bytes of command and 512 of data, and 516 % 512 leaves the 4.
        // Shorter commands stay whole.
        for (std::string& command : commands)
            command.resize(command.size() % 512);
        return commands;
    }

    const Rig rig{SmallCamera(Model::KorvexM), Rig::Start::Configured};
};

TEST_F(FirmwareUpload, AFullImageArrivesByteForByteWithRisingProgress)
{
    // The exchange of block 129 waits until the application has heard that half are written.
    std::atomic<int32_t> latest = 0;
    // Eight exchanges come before the first block, so the 137th carries block 129. By then 128 of
    // 256 blocks are written, which is told as 75; progress kept back until the end would fail the
    // wait. The counter is shared so that copies of the hook count together.
    Simulator::Link().OnCall([&, exchanges = std::make_shared<int32_t>(0)](const Simulator::Call& call) {
        if (call.function == "SendSerialComVariableSize" && ++*exchanges == 8 + 129)
        {
            EXPECT_TRUE(WaitUntil([&] { return latest == 75; }));
        }
    });
    std::vector<int32_t> progress;
    EXPECT_EQ(Upload(rig, WriteHex(kFlashSize), [&](int32_t done) { progress.push_back(latest = done); }), QC_OK);

    EXPECT_TRUE(rig.camera.Flash() == MakeImage(kFlashSize));
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(latest, 100);
    EXPECT_EQ(rig.camera.Get("ST 950"), 0);
}

TEST_F(FirmwareUpload, SpeaksToTheBootLoaderInItsOrder)
{
    rig.camera.Set("VA 66", 1105);
    // The folder's .rbf must not count as the file's extension, or the file would go to the link.
    // 608 bytes are 512 + 96 and need two blocks, with 0xFF behind the image.
    EXPECT_EQ(Upload(rig, WriteHex(608, "v1.rbf/firmware")), QC_OK);
    // The s suffix keeps the zero bytes inside a command, which would otherwise end it.
    EXPECT_THAT(TakeCommands(),
                testing::ElementsAreArray<std::string>({"VA ? 66\r", "ST 950 1\r", "V", "e", "A\0\0"s, "i", "e",
                                                        "A\0\0"s, "B\2\0F"s, "B\2\0F"s, "hA\0\0"s, "i"}));
    EXPECT_TRUE(rig.camera.Flash() == FlashHolding(608));
}

TEST_F(FirmwareUpload, ABadFileLeavesTheCameraUntouched)
{
    // A record has 45 characters, so cutting 12 takes the line end, the checksum and four data
    // bytes: fewer are left than its count says. Uncut, the text still lacks the end record. The
    // last file is 16 bytes larger than the flash.
    const std::string whole = Record(0, 0, MakeImage(16)) + Record(0, 16, MakeImage(16));
    for (const std::string& path : {"missing.hex"s, ""s, WriteFile(TestFolder() / "empty.hex", ""),
                                    WriteFile(TestFolder() / "cut.hex", whole.substr(0, whole.size() - 12)),
                                    WriteFile(TestFolder() / "unended.hex", whole), WriteHex(kFlashSize + 16)})
    {
        EXPECT_EQ(Upload(rig, path), QC_ERR_UNAVAILABLE) << path;
        EXPECT_EQ(UploadInBootLoader(rig, path), QC_ERR_UNAVAILABLE) << path;
    }
    EXPECT_THAT(TakeCommands(), IsEmpty());
    EXPECT_EQ(QCX_uploadFirmware(rig, nullptr, nullptr, nullptr), QC_ERR_ARGUMENT);
}

TEST_F(FirmwareUpload, StopsBeforeErasingWhenTheCameraIsTooOldSilentOrAsleep)
{
    const std::string path = WriteHex(16);
    rig.camera.Garble("VA ? 66", "VA 66 1104\r\n");
    EXPECT_EQ(Upload(rig, path), QC_ERR_UNSUPPORTED);
    EXPECT_THAT(TakeCommands(), ElementsAre("VA ? 66\r", "i"));
    // An answer without a number counts as too old, but a failed exchange as unavailable.
    rig.camera.Garble("VA ? 66", "What?\r\n");
    EXPECT_EQ(Upload(rig, path), QC_ERR_UNSUPPORTED);
    rig.camera.FailExchange("VA ? 66");
    EXPECT_EQ(Upload(rig, path, [](int32_t done) { EXPECT_GE(done, 0); }), QC_ERR_UNAVAILABLE);
    rig.camera.FailBootStep(BootStep::Wake);
    EXPECT_EQ(Upload(rig, path), QC_ERR_FAILED);
    EXPECT_TRUE(rig.camera.Flash() == kFactoryFlash);
    EXPECT_EQ(rig.camera.Get("ST 950"), 0);
}

// The flash must end up wholly erased, with neither old content nor part of the new. After the
// first round it starts out holding the image of the round before, so a flash left alone would be
// noticed.
TEST_F(FirmwareUpload, AFailureLeavesNoPartOfAnImageAndCanBeMadeGood)
{
    const std::string path = WriteHex(2048);
    // 2048 bytes make four blocks, and cell 2047 is the last byte of the fourth, so that fault
    // cannot show before the last block.
    const std::pair<std::function<void()>, int32_t> cases[] = {
        {[&] { rig.camera.FailBootStep(BootStep::ResetAddress); }, QC_ERR_FAILED},
        {[&] { rig.camera.FailBootStep(BootStep::Leave); }, QC_ERR_FAILED},
        {[&] { rig.camera.FailBootStep(BootStep::Erase, 1, 1); }, kWriteFailed},
        {[&] { rig.camera.FailBootStep(BootStep::Block, 1, 2); }, kWriteFailed},
        {[&] { rig.camera.FailBootStep(BootStep::Checksum); }, kWriteFailed},
        {[&] { rig.camera.BreakFlashCell(2047); }, kWriteFailed},
    };
    for (const auto& [arrange, expected] : cases)
    {
        arrange();
        EXPECT_EQ(Upload(rig, path), expected);
        EXPECT_TRUE(rig.camera.Flash() == kErasedFlash);

        // The log is emptied so that the command at 0 is the retry's. The failed upload has left
        // the camera in its boot loader, hence the call that skips the entry.
        rig.camera.ClearFaults();
        rig.camera.TakeExchanges();
        EXPECT_EQ(UploadInBootLoader(rig, path), QC_OK);
        EXPECT_EQ(TakeCommands().at(0), "e");
        EXPECT_TRUE(rig.camera.Flash() == FlashHolding(2048));
    }
}

TEST_F(FirmwareUpload, NeitherASecondRequestNorAnExceptionDisturbsARunningOne)
{
    const std::string other = WriteHex(16, "other.hex");
    // get() holds up the progress callback until the second request is answered, so one that
    // queued behind the running upload would never return.
    const auto disturb = [&](int32_t) {
        EXPECT_EQ(std::async([&] { return UploadInBootLoader(rig, other); }).get(), QC_ERR_FAILED);
        EXPECT_EQ(QCX_disconnect(rig), QC_ERR_BUSY);
    };
    EXPECT_EQ(Upload(rig, WriteHex(4096), disturb), QC_OK);
    EXPECT_TRUE(rig.camera.Flash() == FlashHolding(4096));

    // The exception becomes a result instead of leaving the library, and the image is still
    // written to its end.
    EXPECT_EQ(Upload(rig, WriteHex(1024), [](int32_t) { throw 1; }), QC_ERR_FAILED);
    EXPECT_TRUE(rig.camera.Flash() == FlashHolding(1024));
}

TEST_F(FirmwareUpload, HoldsTheSerialChannelFromTheBootLoadersEntryToItsExit)
{
    // Block 3 waits until the other commands have been tried.
    std::atomic<bool> tried = false;
    // The 11th exchange, block 3, is held while the others are tried. They must be refused at
    // once, because the block goes on only after they have returned.
    Simulator::Link().OnCall([&, exchanges = std::make_shared<int32_t>(0)](const Simulator::Call& call) {
        if (call.function == "SendSerialComVariableSize" && ++*exchanges == 8 + 3)
        {
            EXPECT_TRUE(WaitUntil([&] { return tried.load(); }));
        }
    });
    // The same buffer is sent again after the upload, so a refused call must leave its text alone.
    std::array<char, 64> order{"VA ? 36\r"};
    CameraVariablesRecord variables{};
    const auto others = [&] {
        return std::array{QCX_SendRSOrder(rig, order.data(), 64, 40, 50, "\r\n", 1), QCX_setGain(rig, 3, 0),
                          QCX_getHardwareVariable(rig, &variables)};
    };
    const auto tryOthers = [&](int32_t done) {
        if (done >= 50 && !tried)
        {
            EXPECT_THAT(others(), testing::Each(QC_ERR_BUSY));
            tried = true;
        }
    };
    EXPECT_EQ(Upload(rig, WriteHex(4096), tryOthers), QC_OK);
    EXPECT_TRUE(tried);
    const std::vector<std::string> commands = TakeCommands();
    EXPECT_EQ(std::ranges::count(commands, "B\2\0F"s), 8);
    // 8 exchanges before the blocks, 8 blocks for 4096 bytes and 2 after them: the refused
    // commands were not sent.
    EXPECT_EQ(commands.size(), 8U + 8U + 2U);

    EXPECT_THAT(others(), testing::Each(QC_OK));
    EXPECT_THAT(TakeCommands(), testing::Contains("VA ? 36\r"));
}

TEST_F(FirmwareUpload, ASecondUploadToTheCameraFromAnyInstanceSendsNothing)
{
    const QC_Handle other = QCX_newInstance("Other");
    ASSERT_EQ(rig.Configure(other), QC_OK);
    rig.camera.TakeCommands();
    const std::string path = WriteHex(4096);
    const auto disturb = [&](int32_t done) {
        if (done >= 50)
        {
            EXPECT_EQ(std::async([&] { return Upload(other, path); }).get(), QC_ERR_FAILED);
        }
    };
    EXPECT_EQ(Upload(rig, path, disturb), QC_OK);
    // One upload sends "e" twice, so 2 means that the other instance erased nothing.
    EXPECT_EQ(std::ranges::count(TakeCommands(), "e"s), 2);
    EXPECT_TRUE(rig.camera.Flash() == FlashHolding(4096));

    EXPECT_EQ(Upload(other, path), QC_OK) << "the camera is free again";
    QCX_CleanUp(other);
    EXPECT_EQ(QCX_freeInstance(other), QC_OK);
}

/// A file of its own for each case, which the link's calls can be told by.
std::string WriteFirmware(const std::string& name)
{
    return WriteFile(TestFolder() / "firmware" / name, "firmware");
}

TEST(FirmwareRoute, TheLinkUploadsForTheLargerKorvexesAndEveryRbfFile)
{
    // The last extension decides, not a dot in a folder or earlier in the name, and the UTF-8 name
    // must reach the link unchanged. A Demonstrator's .hex gives QC_OK although nothing is sent.
    const std::tuple<Model, std::string, bool> cases[] = {
        {Model::KorvexS, "caf\xC3\xA9.hex", true}, {Model::KorvexX, "fw", true},
        {Model::KorvexU, "fw.hex", true},          {Model::KorvexM, "v1.2/fw.old.rbf", true},
        {Model::Demonstrator, "fw.rbf", true},     {Model::Demonstrator, "fw.hex", false},
    };
    for (const auto& [model, name, throughLink] : cases)
    {
        const Rig rig(SmallCamera(model), Rig::Start::Configured);
        const std::string path = WriteFirmware(name);
        Simulator::Link().ClearCalls();
        int32_t latest = 0;
        EXPECT_EQ(Upload(rig, path, [&](int32_t done) { latest = done; }), QC_OK);
        EXPECT_EQ(latest, throughLink ? 100 : 0) << path;
        EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
        EXPECT_EQ(Simulator::Link().Count("UpLoadFirmware"), throughLink ? 1 : 0) << path;
        for (const Simulator::Call& call : Simulator::Link().Calls("UpLoadFirmware"))
            EXPECT_EQ(call.Text(1), path);
    }
}

TEST(FirmwareRoute, AFileThatGivesNothingIsRefusedBeforeAnythingIsSent)
{
    // Creates the folder that the third path names, since a folder is no firmware either.
    WriteFirmware("inside.rbf");
    const std::string paths[] = {WindowsPath(TestFolder() / "missing.rbf"), WriteFile(TestFolder() / "empty.rbf", ""),
                                 WindowsPath(TestFolder() / "firmware"), WindowsPath(TestFolder() / "missing.hex")};
    for (const Model model : {Model::KorvexS, Model::KorvexX, Model::KorvexU, Model::KorvexM, Model::Demonstrator})
    {
        const Rig rig(SmallCamera(model), Rig::Start::Configured);
        Simulator::Link().ClearCalls();
        for (const std::string& path : paths)
            EXPECT_EQ(Upload(rig, path, [](int32_t) { ADD_FAILURE() << "no progress without a file"; }),
                      QC_ERR_UNAVAILABLE)
                << path;
        EXPECT_EQ(Simulator::Link().Count("UpLoadFirmware"), 0);
        EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
    }
    // The file is checked before the link: with a good file an unconfigured rig gives
    // QC_ERR_NO_LINK.
    EXPECT_EQ(Upload(Rig(SmallCamera(Model::KorvexS), Rig::Start::Unconfigured), paths[0]), QC_ERR_UNAVAILABLE);
}

TEST(FirmwareRoute, TheLinkIsGivenOneUploadToACameraAtATime)
{
    const std::string path = WriteFirmware("fw.rbf");
    for (const Model model : {Model::KorvexS, Model::KorvexX, Model::KorvexU})
    {
        const Rig rig(SmallCamera(model), Rig::Start::Configured);
        const QC_Handle other = QCX_newInstance("Other");
        ASSERT_EQ(rig.Configure(other), QC_OK);
        Simulator::Link().ClearCalls();
        int32_t disturbed = 0;
        const auto disturb = [&](int32_t) {
            if (disturbed++ == 0)
            {
                EXPECT_EQ(std::async([&] { return Upload(other, path); }).get(), QC_ERR_FAILED);
            }
        };
        EXPECT_EQ(Upload(rig, path, disturb), QC_OK);
        EXPECT_EQ(Simulator::Link().Count("UpLoadFirmware"), 1);
        EXPECT_EQ(Upload(other, path), QC_OK);
        QCX_CleanUp(other);
        EXPECT_EQ(QCX_freeInstance(other), QC_OK);
    }
}

TEST(FirmwareRoute, TheLinkMayRefuseOrBeMissingAndASlaveUploadsNothing)
{
    const Rig rig(SmallCamera(Model::KorvexS));
    const std::string path = WriteFirmware("fw.rbf");
    Simulator::Link().Force("UpLoadFirmware", 0);
    EXPECT_EQ(Upload(rig, path), QC_ERR_FAILED);

    // As a slave the camera gets QC_OK without an upload, so the count stays at the 1 of the call
    // that was refused.
    ASSERT_TRUE(rig.camera.ReportMaster(0));
    EXPECT_EQ(Upload(rig, path), QC_OK);
    EXPECT_EQ(Simulator::Link().Count("UpLoadFirmware"), 1);

    EXPECT_EQ(Upload(Rig(SmallCamera(Model::KorvexS), Rig::Start::Unconfigured), path), QC_ERR_NO_LINK);
}

} // namespace
} // namespace Testing
