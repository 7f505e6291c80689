/*
 * Compares images whose sectors are placed by the graphics library with those placed by the
 * processor, and pins down the calls the library receives. A Bench with kSerialPlacement gives the
 * reference; GetICP then tells which way was taken, -9 for the graphics processor and 2 for the
 * processor. The library's correction is created when frames arrive, asked for its status until it
 * is no longer busy, given the lens and then applied sector by sector. The tests of logs and dumps
 * run again in a child process with their own verbosity.
 */
#include "api/processing/bench.h"
#include "imaging/gpu_imports.h"

namespace Testing
{
namespace
{

ICP GetICP(QC_Handle device, uint32_t channel = 0)
{
    ICP icp{};
    EXPECT_EQ(QCX_GetICP(device, &icp, QC_ICP_CURRENT, channel), 0);
    return icp;
}

TEST(GpuPlacement, TheDefaultMethodGivesTheSameSceneAsTheProcessor)
{
    for (const Model model : {Model::KorvexS, Model::KorvexX, Model::KorvexM, Model::KorvexU})
    {
        CameraSettings settings = SmallCamera(model);
        settings.showScene = true;
        SCOPED_TRACE(*settings.name);
        // The temporary Bench is destroyed at the end of this statement, before the one for the
        // graphics processor starts.
        const Image byProcessor = Bench(settings, kSerialPlacement).Turn();
        EXPECT_THAT(Containing("GPU_NewCorrection", TakeCalls()), IsEmpty());

        Bench bench(settings);
        const Image byDefault = bench.Turn();
        EXPECT_EQ(GetICP(bench).method, -9);
        // The bracket in the text keeps GPU_Correction_ApplyGPU out of the count. Eight sectors
        // make 8 calls for one channel and 16 for two.
        EXPECT_THAT(Containing("GPU_Correction_Apply(", TakeCalls()), SizeIs(8 * settings.channels.size()));
        // Single precision may tip a ray into the next pixel.
        ASSERT_EQ(byDefault.size(), byProcessor.size());
        // Counts the places where both images differ. Eight sectors of 64 x 32 have 16384 pixels,
        // so at most 162 may. The sizes must be equal beforehand, because inner_product does not
        // check the end of the second image.
        EXPECT_LT(std::inner_product(byDefault.begin(), byDefault.end(), byProcessor.begin(), size_t{0}, std::plus(),
                                     std::not_equal_to()),
                  byDefault.size() / 100);

        // The graphics processor's image is turned as the processor's would be.
        QCX_setOrientation(bench, 1);
        // An image read backwards is turned by half a circle. No pixel may differ here, as both
        // images come from the same placement.
        EXPECT_EQ(Growth(Image(byDefault.rbegin(), byDefault.rend()), bench.Turn()), 0);
        TakeCalls();
    }
    EXPECT_EQ(Gpu().LiveInstances(), 0);
}

/// How many pixels of an image differ from the other's pixel in the same place and from each of its neighbours.
size_t CountUnlikeAnyNeighbour(const Image& image, const Image& other, size_t width)
{
    // Signed, so that row - 1 and column - 1 become -1 at the border and are raised to 0 instead
    // of wrapping round. The width must not be 0.
    const auto rows = static_cast<int64_t>(other.size() / width);
    const auto columns = static_cast<int64_t>(width);
    size_t unlike = 0;
    for (int64_t row = 0; row < rows; ++row)
        for (int64_t column = 0; column < columns; ++column)
        {
            const uint16_t pixel = image[row * columns + column];
            bool found = false;
            for (int64_t near = std::max<int64_t>(row - 1, 0); near <= std::min(row + 1, rows - 1); ++near)
                for (int64_t across = std::max<int64_t>(column - 1, 0); across <= std::min(column + 1, columns - 1);
                     ++across)
                    found = found || other[near * columns + across] == pixel;
            unlike += found ? 0 : 1;
        }
    return unlike;
}

TEST(GpuPlacement, DiffersFromTheProcessorOnlyWhereARayTipsIntoTheNextPixel)
{
    // At full size some rays fall on a pixel's edge.
    CameraSettings settings = SettingsOf(Model::KorvexM);
    settings.showScene = true;
    const Image byProcessor = Bench(settings, kSerialPlacement).Turn();
    const Image byGpu = Bench(settings).Turn();
    ASSERT_EQ(byGpu.size(), byProcessor.size());
    EXPECT_EQ(
        CountUnlikeAnyNeighbour(byGpu, byProcessor, size_t{1} * settings.channels[0].width * settings.sectorCount), 0U);
}

TEST(GpuPlacement, TheLensIsHandedOverOnceTheLibraryIsNoLongerBusyAndAgainAfterATilt)
{
    // Busy for two queries, so the third gives the first real answer. The 1 beside the busy flag
    // must not count as a failure yet, though alone it rules the correction out in the test after
    // this one.
    Gpu().Force("GPU_GetStatus", kGpuStatusBusy | 1, 2);
    Bench bench(Model::KorvexS, "correction;method;9;\nimage;display_count;4;\nimage;display_width;200;\n"
                                "image;display_height;30;\nimage;sector_pixelRatio;1.5;\n"
                                "distortion;r;1;\ndistortion;s;2;\ndistortion;t;3;\ndistortion1;t;4;\n"
                                "offset;axis;90;\noffset;x;5;\noffset;y;6;\noffset1;axis;0;\noffset1;y;7;\n");
    // Side 1 has its own t, axis and y, and takes r, s and x from the common lines. The axis is
    // passed less 90 degrees and in radians: 90 gives 0, and 0 gives -1.5708.
    const auto lens = [](const std::string& tilt) {
        return Lines{"GPU_Correction_SetCommonParameters(*, 0.0863938, " + tilt + ", 1.5, 2)",
                     "GPU_Correction_SetSideParameters(*, 0, 1, 2, 3, 0, 5, 6)",
                     "GPU_Correction_SetSideParameters(*, 1, 1, 2, 4, -1.5708, 5, 7)", "GPU_Correction_Prepare(*)"};
    };
    Lines expected = {"GPU_NewCorrection(SDK-0_GPUCorr)", "GPU_Correction_InitImageSize(*, 64, 32, 4, 200, 30)",
                      "GPU_GetStatus(*)", "GPU_GetStatus(*)", "GPU_GetStatus(*)"};
    std::ranges::copy(lens("0"), std::back_inserter(expected));
    for (const char* const index : {"0", "1", "2", "3"})
        expected.push_back("GPU_Correction_Apply(*, " + std::string(index) + ", *)");
    expected.push_back("GPU_Correction_GetImage(*, *)");
    // Capturing has already begun, so GPU_NewCorrection at the head of the expected calls means
    // that the correction is created by the first frames and not by the set-up.
    TakeCalls();
    EXPECT_THAT(bench.Turn(), SizeIs(200 * 30));
    EXPECT_THAT(TakeCalls({&Gpu()}), ElementsAreArray(expected));

    ASSERT_EQ(QCX_setTiltEx(bench, 10), 0);
    EXPECT_EQ(QCX_TiltUpdateCorrection(bench), 0);
    const Lines calls = TakeCalls({&Gpu()});
    // Ten degrees are 0.1745 radians. Only the first line of lens depends on the tilt, so the
    // other three serve unchanged.
    EXPECT_THAT(calls, ElementsAre(StartsWith("GPU_Correction_SetCommonParameters(*, 0.0863938, 0.1745"), lens("")[1],
                                   lens("")[2], lens("")[3]));
}

TEST(GpuPlacement, WithoutAUsableCorrectionTheProcessorTakesOver)
{
    const Image byProcessor = Bench(Model::KorvexM, kSerialPlacement).Turn();
    for (const char* const function : {"GPU_NewCorrection", "GPU_GetStatus"})
    {
        SCOPED_TRACE(function);
        Gpu().Force(function, 1, 1);
        Bench bench(Model::KorvexM);
        EXPECT_EQ(Growth(byProcessor, bench.Turn()), 0);
        EXPECT_EQ(GetICP(bench).method, 2);
        EXPECT_THAT(Containing("Parameters", TakeCalls()), IsEmpty());
    }
    // This includes the correction that was created but whose status then ruled it out.
    EXPECT_EQ(Gpu().LiveInstances(), 0);
}

TEST(GpuPlacement, AStopDoesNotWaitForABusyLibraryAndTheNextStartAsksAgain)
{
    Bench bench(Model::KorvexM);
    Gpu().Force("GPU_GetStatus", kGpuStatusBusy);
    // Pushes one frame by hand, because Turn would wait for an image that cannot come while the
    // library stays busy.
    ASSERT_TRUE(bench.camera.Push(bench.camera.TakeFrame()));
    ASSERT_TRUE(WaitUntil([] { return Gpu().Count("GPU_GetStatus") > 1; }));
    EXPECT_EQ(QCX_stopCapture(bench), 0);

    Gpu().ClearForced();
    ASSERT_EQ(QCX_startCapture(bench), 0);
    bench.Turn();
    // The busy library at the stop was not taken for an unusable one, or the method would be 2.
    EXPECT_EQ(GetICP(bench).method, -9);
}

TEST(GpuPlacement, ALostSectorShowsTheConfiguredValue)
{
    WriteFile(SdkFolder() / "config.csv", "hardware;lost_sector_value;0x112;\n");
    Bench bench(Model::KorvexM);
    Image expected = bench.Turn();
    // A row holds 8 sectors of 64 pixels: pixel 200 gives 200 / 64 = 3, and pixel 712, right
    // below, gives 11 % 8 = 3. Of the configured 0x112 only the low byte 0x12 is used, for both
    // bytes of a pixel.
    for (size_t pixel = 0; pixel < expected.size(); ++pixel)
        if (pixel / 64 % 8 == 3)
            expected[pixel] = 0x1212;
    bench.camera.Spoil(Simulator::FrameFault::Lost, 1, 3);
    EXPECT_EQ(Growth(expected, bench.Turn()), 0);
}

std::map<std::string, std::string> ReadMapDumps()
{
    // Only the length of this sample counts, 20 characters without the closing zero that sizeof
    // includes.
    constexpr size_t kStampAndExtension = sizeof "_20000101_000000.raw" - 1;
    std::map<std::string, std::string> dumps;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Profile::Current().Logger()))
        if (const std::string name = entry.path().filename().string(); name.ends_with(".raw"))
            dumps[name.substr(0, name.size() - kStampAndExtension)] = ReadFile(entry.path());
    return dumps;
}

TEST(GpuPlacement, TheLensIsLoggedButNoMapDumpedBelowVerbositySix)
{
    if (RerunInChild({.environment = LoggingAt(5)}))
        return;
    Bench(Model::KorvexM, "correction;method;9;\nimage;sector_pixelRatio;1.5;\ndistortion;t;3;\noffset;x;5;\n").Turn();
    EXPECT_THAT(Containing("Parameters", ReadLoggerLines()),
                ElementsAre("Correction Common Parameters 0.314159 0 1.5 2",
                            "Correction Side 0 Parameters 0 0 3 -3.14159 5 0",
                            "Correction Side 1 Parameters 0 0 3 -3.14159 5 0"));
    EXPECT_THAT(ReadMapDumps(), IsEmpty());
}

TEST(GpuPlacement, EachChannelsMapsAreDumpedAtVerbositySixEvenOfALargerDisplay)
{
    if (RerunInChild({.environment = LoggingAt(6)}))
        return;
    Bench(Model::KorvexU, "image;display_width;1024;\nimage;display_height;64;\n").Turn();
    EXPECT_THAT(Containing("GPU_NewCorrection", TakeCalls()),
                ElementsAre("GPU_NewCorrection(SDK-0_GPUCorr)", "GPU_NewCorrection(SDK-1_GPUCorr)"));

    auto dumps = ReadMapDumps();
    // X and Y maps for two channels with two sides each. This comes before the loop because
    // dumps[...] adds an empty entry for a missing name.
    EXPECT_THAT(dumps, SizeIs(8));
    for (const std::string tail : {"0-64x32", "0-64x32-Side1", "1-64x32", "1-64x32-Side1"})
    {
        // Four bytes for each pixel of a 64 x 32 sector, 8192 in all, although the display is 1024
        // x 64.
        EXPECT_EQ(dumps["MapX-Channel" + tail].size(), 4 * 64 * 32) << tail;
        EXPECT_EQ(dumps["MapY-Channel" + tail].size(), 4 * 64 * 32) << tail;
        EXPECT_TRUE(dumps["MapX-Channel" + tail] != dumps["MapY-Channel" + tail]) << tail;
    }
}

} // namespace
} // namespace Testing
