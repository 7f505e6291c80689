/*
 * Builds profile files from chunks, each an id, a size and a payload, and checks what loading them
 * does to the images and to the commands the camera receives. Load() writes the file and loads it;
 * Format() and RisingTable() make the chunks used most, and ExpectedImage() works out the pixels
 * that should follow. A load reports success even when it passes over a chunk, so the tests have
 * to look at images, commands, sector counts and logs. The image format can change only before
 * capture has prepared its buffers, whereas tables and row copies may also be loaded while images
 * flow.
 */
#include "chunks.h"

namespace Testing
{
namespace
{

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
constexpr int32_t kBits = 12;
// 12 bits give 4095, which is both the mask for raw pixels and the ceiling for corrected ones.
constexpr int32_t kMask = (1 << kBits) - 1;

int32_t Load(QC_Handle device, const std::string& chunks)
{
    return QCX_loadProfile(device, WriteProfile(chunks).c_str());
}

std::string Format(int32_t width, int32_t height, int32_t bits)
{
    // The fourth value has to be there although it is 0: with three values the payload has 12
    // bytes instead of 16, and the chunk is passed over.
    return Chunk(kImageFormat, Packed(width, height, bits, 0));
}

/// Adds ten times its number to each row.
std::string RisingTable()
{
    // A header with the number of rows and bits, then 16 bytes for each row. Row 3, for example,
    // gets 30 added and a factor of 1.
    std::string payload = Packed(kHeight, kBits);
    for (int32_t row = 0; row < kHeight; ++row)
        payload += Packed(0, 10 * row, 1.0F, 0.0F);
    return Chunk(kNucTable, payload);
}

/// What RisingTable() makes of the camera's pattern when the lead of its odd rows is left in.
std::vector<uint16_t> ExpectedImage(const CameraSettings& settings, std::map<int32_t, int32_t> standIns = {})
{
    std::vector<uint16_t> image;
    for (int32_t row = 0; row < kHeight; ++row)
    {
        // Lists the rows whose pixels are taken from another one. The map is the function's own
        // copy, so looking up with [] cannot alter the caller's.
        const int32_t source = standIns.contains(row) ? standIns[row] : row;
        for (int32_t column = 0; column < kWidth; ++column)
        {
            // Odd rows are read 16 columns further on, wrapping at the end: column 0 of row 1
            // shows the camera's column 16, and column 50 shows column 2.
            const int32_t raw = settings.PatternPixel((column + source % 2 * 16) % kWidth, source) & kMask;
            // The offset belongs to the row that is shown and not to its source: row 2 copied from
            // row 5 gets 20, not 50. The sum stops at 4095, so 4090 in row 3 does not become 4120.
            image.push_back(static_cast<uint16_t>(std::min(raw + 10 * row, kMask)));
        }
    }
    return image;
}

uint32_t CountSectors(QC_Handle device)
{
    uint32_t count = 0;
    QCX_getNbSectors(device, &count);
    return count;
}

TEST(ProfileFile, ShapesTheImagesAndCommandsTheCamera)
{
    // The rig is set up for 24 by 8 while the camera sends 64 by 32, so a correct image can only
    // come from the file's format.
    const Rig rig(Resized(SettingsOf(Model::Scanning), 24, 8), Rig::Start::Configured);
    rig.camera.Configure(SmallCamera(Model::Scanning));
    const Recorder images(rig, EVT_IMAGE16_INFO);

    // In any order, among chunks that mean nothing, and only the first of a kind.
    ASSERT_EQ(Load(rig, Chunk(kScript, "VA 3 4\rST 5 6\rST 7") + Chunk(9, "odd") + Chunk(kIntegrationTime, Packed(9)) +
                            Chunk(kRowCopyList, Packed(2, 2, 5, 7, kHeight)) + RisingTable() + Chunk(kGain, Packed(2)) +
                            Chunk(kGain, Packed(1)) + Chunk(kPixelMapShift, Packed(0)) +
                            Format(kWidth, kHeight, kBits)),
              QC_OK);
    // The order is fixed whatever the file's: gain, integration time, then the script, which stood
    // first in the file. The second gain is ignored, and ST 7 is not sent because it has no line
    // end.
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("GAIN 2\r", "TINT 9\r", "VA 3 4\r", "ST 5 6\r"));
    EXPECT_EQ(ReadScriptLog(), "VA 3 4\rST 5 6\r");

    // Capture starts only after the load, because a new size is refused once buffers are prepared.
    ASSERT_EQ(QCX_startCapture(rig), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(int32_t{images.Await().info.width}, kWidth);
    // Of the two row copies only 2 from 5 takes effect. The other names row 32 as its source, one
    // past the last, so row 7 keeps its own pixels.
    EXPECT_EQ(images.Await().Pixels(), ExpectedImage(rig.settings, {{2, 5}}));

    EXPECT_EQ(QCX_loadProfile(rig, "*NO_NUC"), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns());
    // Row 4 had 40 added before and is now back to the camera's value. As an even row it has no
    // lead to account for.
    EXPECT_EQ(images.Await(1).Pixels()[4 * kWidth], rig.settings.PatternPixel(0, 4) & kMask);
}

TEST(ProfileFile, KeepsEachRowsCorrectionWithItOnAnInvertedCamera)
{
    const Rig rig(SmallCamera(Model::Scanning));
    const Recorder images(rig, EVT_IMAGE16);
    QCX_setOrientation(rig, 1);
    ASSERT_EQ(Load(rig, Format(kWidth, kHeight, kBits) + Chunk(kPixelMapShift, Packed(0)) + RisingTable()), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns());
    const std::vector<uint16_t> upright = ExpectedImage(rig.settings);
    // The inverted camera turns the image by 180 degrees, so its first pixel is the last of row 31
    // and still carries that row's 310.
    EXPECT_EQ(images.Await().Pixels(), std::vector(upright.rbegin(), upright.rend()));
}

TEST(ProfileFile, SetsTheSerialLineOnlyWhileItIsClosed)
{
    const Rig rig(SmallCamera(Model::Scanning), Rig::Start::Unconfigured);
    Simulator::Link().Choose(rig.camera);
    WriteFile("link.xml", "<configuration/>");
    ASSERT_EQ(QCX_loadConfig(rig, "link.xml"), QC_OK);
    // The line is not open yet, so its settings are taken, and the gain command then opens it with
    // them.
    Load(rig, Chunk(kSerialSettings, Packed(38400, 1, 7, 2)) + Chunk(kGain, Packed(1)));

    // The failure closes the line, and the next command opens it again.
    rig.camera.FailExchange("GAIN");
    // The new line settings come while the line is open and are dropped. The script's command
    // therefore opens it again with the earlier ones, so both openings show 7Y2-38400.
    Load(rig, Chunk(kSerialSettings, Packed(1200, 0, 8, 1)) + Chunk(kGain, Packed(1)) + Chunk(kScript, "TINT 1\r"));
    EXPECT_THAT(ToStrings(Simulator::Link().Calls("InitSerialCom")),
                ElementsAre(testing::HasSubstr("7Y2-38400"), testing::HasSubstr("7Y2-38400")));
}

TEST(ProfileFile, ForgetsTheSectorsOnlyForAFormatThatItTakes)
{
    // The camera's 8 sectors stay unless the format is complete and valid. Refused are a missing
    // fourth value, an empty payload, a width of 0, a negative height, and 8 or 17 bits; the last
    // case is accepted and leaves a single image.
    const std::pair<std::string, uint32_t> cases[] = {
        {"", 8},
        {Chunk(kImageFormat, Packed(kWidth, kHeight, kBits)), 8},
        {Chunk(kImageFormat, ""), 8},
        {Format(0, kHeight, kBits), 8},
        {Format(kWidth, -5, kBits), 8},
        {Format(kWidth, kHeight, 8), 8},
        {Format(kWidth, kHeight, 17), 8},
        {Format(kWidth, kHeight, kBits), 1},
    };
    for (const auto& [chunks, sectors] : cases)
    {
        const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Configured);
        EXPECT_EQ(Load(rig, chunks), QC_OK);
        EXPECT_EQ(CountSectors(rig), sectors) << chunks.size() << " bytes";
    }
}

TEST(ProfileFile, AFormatThatChangesNothingLeavesThePanoramasComing)
{
    const Rig rig(SmallCamera(Model::KorvexM));
    const Recorder panoramas(rig, EVT_IMAGE16);
    ASSERT_TRUE(rig.camera.SendTurns());
    const uint64_t size = panoramas.Await().size;

    ASSERT_EQ(Load(rig, Format(0, -5, 99)), QC_OK);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(panoramas.Await(1).size, size);
}

TEST(ProfileFile, SkipsChunksThatClaimMoreThanTheyHold)
{
    // Follows a chunk that is too short, so that reading past its end would pick up ones and show
    // in the image or the commands.
    const std::string next = Chunk(9, std::string(600, 1));
    // Two counts are chosen to overflow 32 bits: 0x10000000 + 32 rows of 16 bytes wrap to 512,
    // exactly the bytes attached, and 0x20000001 pairs of 8 bytes wrap to 8, the one pair present.
    // The script has 257 bytes and is skipped whole, even its complete first line.
    const std::string files[] = {
        Packed(9, -8) + Chunk(kGain, Packed(1)), // A signed size would lead back to the same header.
        Chunk(kGain, "12") + next,
        Chunk(kNucTable, Packed(kHeight, kBits)) + next,
        Chunk(kNucTable, Packed(0x10000000 + kHeight, kBits) + std::string(16 * kHeight, 0)),
        Chunk(kRowCopyList, Packed(0x20000001, 2, 5)),
        Chunk(kRowCopyList, Packed(2, 2, 5)) + next,
        Chunk(kScript, "GAIN 1\r" + std::string(250, ' ')),
    };
    const Rig rig(SmallCamera(Model::Scanning));
    const Recorder images(rig, EVT_IMAGE16);
    // Two turns, because the first image still lacks the starts of its odd rows. The second is the
    // reference.
    ASSERT_TRUE(rig.camera.SendTurns(2));
    const std::vector<uint16_t> before = images.Await(1).Pixels();

    for (size_t index = 0; index < std::size(files); ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(Load(rig, files[index]), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
        ASSERT_TRUE(rig.camera.SendTurns());
        // Images 0 and 1 came before the loop and each file adds one, so file 0 is judged by image
        // 2.
        EXPECT_TRUE(images.Await(2 + index).Pixels() == before);
    }
}

TEST(ProfileFile, SendsTheLongestScriptLineWithOrWithoutALog)
{
    const Rig rig(SmallCamera(Model::Scanning), Rig::Start::Configured);
    // 5 + 250 + 1 = 256 characters, line end included.
    const std::string line = "VA 3 " + std::string(250, '1') + "\r";
    // The three folders are worked out before the first round, so the last one still builds on the
    // original TMP although the loop changes the variable.
    for (const std::string& folder : {GetVariable("TMP"), std::string(), GetVariable("TMP") + std::string(600, '/')})
    {
        SetVariable("TMP", folder);
        rig.camera.Garble("VA 3", "Something else\r\n");
        EXPECT_EQ(Load(rig, Chunk(kScript, line)), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(line));
        // Has to hold after each round: a log that was added to instead of replaced would show the
        // line twice.
        EXPECT_EQ(ReadScriptLog(), line);
    }
}

TEST(ProfileFile, LogsOfAScriptLineWithAZeroByteWhatWasSent)
{
    // The camera never answers a command without its line end, so the channel opens again for the next.
    const Rig rig(SmallCamera(Model::Demonstrator), Rig::Start::Configured);
    // The s suffix keeps the zero byte and what follows it in the string; a plain literal would
    // end there.
    EXPECT_EQ(Load(rig, Chunk(kScript, "GAIN 1\0ST 5 6\rTINT 2\r"s)), QC_OK);
    // The first line is sent only up to its zero byte, so it loses ST 5 6 and its line end, while
    // the next line goes out whole.
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("GAIN 1", "TINT 2\r"));
    EXPECT_EQ(Simulator::Link().Count("InitSerialCom"), 2);
    EXPECT_EQ(ReadScriptLog(), "GAIN 1TINT 2\r");
}

TEST(ProfileFile, CanBeLoadedWhileImagesFlow)
{
    const Rig rig(SmallCamera(Model::Scanning));
    const Recorder images(rig, EVT_IMAGE16);
    ASSERT_TRUE(rig.camera.SendTurns());
    auto frames = std::async(std::launch::async, [&] { return rig.camera.SendTurns(60); });
    // Polls without waiting, so that loads follow each other closely for as long as the other
    // thread sends, with the copied row moving from 0 to 31 and round again.
    for (int32_t row = 0; frames.wait_for(0s) != std::future_status::ready; row = (row + 1) % kHeight)
    {
        // The format asks for eight times the pixels. Taking it now would make the frames that are
        // arriving disagree with their buffers.
        Load(rig, Format(4 * kWidth, 2 * kHeight, 16) + RisingTable() + Chunk(kRowCopyList, Packed(1, row, 0)));
        QCX_loadProfile(rig, "*NO_NUC");
    }
    EXPECT_TRUE(frames.get());
    // One image before the loop and 60 during it make this the last, still 64 * 32 pixels of two
    // bytes.
    EXPECT_EQ(images.Await(60).size, sizeof(uint16_t) * kWidth * kHeight);
}

TEST(ProfileFile, WhatCannotChangeDuringCaptureIsSkippedAndLogged)
{
    // Logging is set through the environment, so the test needs a process of its own that starts
    // with it.
    if (RerunInChild({.environment = LoggingAt(1)}))
        return;
    const std::string path = WriteProfile(Format(4 * kWidth, 2 * kHeight, 16) + Chunk(kPixelMapShift, Packed(3)));
    const auto refused = [&](int32_t chunk, const std::string& holds) {
        return "Profile file " + path + ": chunk " + std::to_string(chunk) + " (" + holds +
               ") refused, channel 0's image cannot change while buffers are prepared for it, from a start of "
               "capture to the next set-up or clean-up";
    };
    for (const Model model : {Model::Scanning, Model::KorvexM})
    {
        const Rig rig(SmallCamera(model));
        const Recorder images(rig, EVT_IMAGE16);
        ASSERT_TRUE(rig.camera.SendTurns());
        EXPECT_EQ(QCX_loadProfile(rig, path.c_str()), QC_OK);
        ASSERT_TRUE(rig.camera.SendTurns());
        EXPECT_EQ(images.Await(1).size, images.Await(0).size);
    }
    const std::string format = refused(1, "image size");
    const std::string lag = refused(2, "lag of the odd rows");
    // The library loads once, then each of the two cameras adds both refusals in the order of the
    // file, and nothing else is logged.
    EXPECT_THAT(ReadLoggerLines(), ElementsAre("SDK loaded", format, lag, format, lag));
}

} // namespace
} // namespace Testing
