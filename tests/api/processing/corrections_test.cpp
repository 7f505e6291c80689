#include "api/processing/bench.h"

#include <cmath>

namespace Testing
{
namespace
{

using Simulator::kDeadPixelsStep;
using Simulator::kDenoiseStep;
using Simulator::kFlatSectorStep;
using Simulator::kSpatialNoiseStep;

// The separate denoiser that QCX_Denoise_setActivation switches is a further step and not part of
// this sum.
constexpr int kGraphicsChainSteps = kDeadPixelsStep + kDenoiseStep + kSpatialNoiseStep;

CameraSettings WithVariant(Model model, uint8_t variant)
{
    CameraSettings settings = SmallCamera(model);
    settings.channels[0].variant = variant;
    return settings;
}

Lines Joined(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// The calls for the sector with index 2, with every correction on.
Lines ExpectedSectorCalls(Model model, bool onGpu)
{
    // With graphics placement a correction gets null where its destination in memory would stand,
    // because the result stays in a graphics buffer.
    const std::string destination = onGpu ? "null" : "*";
    const Lines flat = {"IPR_FlatSector_GetStatus(*)", "IPR_FlatSector_Image(*, 0, *, *)"};
    const Lines deadPixelsAlone = {"IPR_FPNDeadPixels_ImageEx(*, 2, *, " + destination + ", 1e+10, " +
                                   (onGpu ? "*)" : "null)")};
    // The dead pixels and the denoiser hand a graphics buffer on with either placement, so their
    // destination is null; only the last step of the chain follows the placement.
    const Lines graphicsChain = {"IPR_FPNDeadPixels_ImageEx(*, 2, *, null, 1e+10, *)",
                                 "IPR_Denoise_GetStatus(*)",
                                 "IPR_SpatialNoise_GetStatus(*)",
                                 "IPR_Denoise_ImageEx(*, 2, null, null, *, *)",
                                 "IPR_SpatialNoise_ImageEx(*, null, null, " + destination + ", 6, *, *, *)",
                                 "IPR_GPUMem_Unlock(*)"};
    const Lines visibleChannel = {onGpu ? "GPU_Correction_Apply(*, 2, *)" : "", "IPR_GPUMem_Unlock(null)"};
    // KorvexS on the processor holds no graphics buffer, so its unlock gets null. The types with a
    // chain have one to give back on either placement.
    Lines calls = Joined({model == Model::KorvexM ? flat : Lines(),
                          {"IPR_FPNDeadPixels_GetStatus(*)"},
                          model == Model::KorvexS ? deadPixelsAlone : graphicsChain,
                          {"IPR_Denoise_GetStatus(*)", "IPR_Denoise_ImageEx(*, 2, *, " + destination + ", *, *)"},
                          {onGpu ? "GPU_Correction_ApplyGPU(*, 2, *)" : ""},
                          {onGpu || model != Model::KorvexS ? "IPR_GPUMem_Unlock(*)" : "IPR_GPUMem_Unlock(null)"},
                          model == Model::KorvexU ? visibleChannel : Lines()});
    // Cases without a graphics call left a blank entry in its place, which would otherwise be
    // expected as a call.
    std::erase(calls, "");
    return calls;
}

TEST(Corrections, ASectorGoesThroughThoseOfItsCameraTypeInOrder)
{
    // Written before the Bench, whose set-up reads it. The plain image of KorvexM is therefore
    // flat corrected already, and kFlatSectorStep does not show in the growth below.
    WriteFile(SdkFolder() / "flatsector.csv", "flatsector;nbsamples;4;\n");
    const std::pair<Model, int> cases[] = {{Model::KorvexUInfrared, kGraphicsChainSteps},
                                           {Model::KorvexS, kDeadPixelsStep},
                                           {Model::KorvexM, kGraphicsChainSteps},
                                           {Model::KorvexU, kGraphicsChainSteps}};
    for (const auto& [model, steps] : cases)
    {
        for (const bool onGpu : {true, false})
        {
            Bench bench(model, onGpu ? "correction;method;9;\n" : kSerialPlacement);
            SCOPED_TRACE(*bench.settings.name + (onGpu ? " with method 9" : " with method 2"));
            const Image plain = bench.Turn();
            EXPECT_EQ(QCX_set_EnhPreprocessing(bench, 1, 2.0, -1), 0);
            for (const int32_t channel : {0, 1})
                EXPECT_EQ(QCX_Denoise_setActivation(bench, 1, channel), 0);

            // Stops just before the sector with index 2: two frames if the turn begins at sector
            // 0, one if it begins at 1. TakeCalls then drops their calls, so the next frame's
            // stand alone.
            ASSERT_TRUE(bench.camera.SendFrames(2 - bench.settings.firstSector));
            TakeCalls();
            ASSERT_TRUE(bench.camera.SendFrames());
            EXPECT_THAT(TakeCalls(), ElementsAreArray(ExpectedSectorCalls(model, onGpu)));
            // The chain and the separate denoiser add up, so kDenoiseStep counts twice for types
            // with a chain. Growth gives nothing if a single pixel differs, so a sector left out
            // would show.
            EXPECT_EQ(Growth(plain, bench.Turn()), steps + kDenoiseStep);
            EXPECT_EQ(ImageProcessing().LiveGraphicsBuffers(), 0);
        }
        // The inner loop has destroyed its Bench, which must have taken its library instances with
        // it.
        EXPECT_EQ(ImageProcessing().LiveInstances(), 0);
    }
}

TEST(Corrections, OneThatCannotStartIsSkippedAndTheRestGoOn)
{
    struct Case
    {
        const char* function;
        int32_t answer;
        int growth;
    };
    // Without dead pixels the chain has no beginning and nothing is added. If denoising or spatial
    // noise fails, the other one is dropped too, and the growth falls back to kDeadPixelsStep.
    const Case cases[] = {{"IPR_FPNDeadPixels_NewInstance", 0, 0},
                          {"IPR_FPNDeadPixels_Init", -5, 0},
                          {"IPR_FPNDeadPixels_GetStatus", 1, 0},
                          {"IPR_FPNDeadPixels_ImageEx", -1, 0},
                          {"IPR_Denoise_Init", 3, kDeadPixelsStep},
                          {"IPR_Denoise_GetStatus", 1, kDeadPixelsStep},
                          {"IPR_Denoise_ImageEx", -1, kDeadPixelsStep},
                          {"IPR_SpatialNoise_Init", -5, kDeadPixelsStep},
                          {"IPR_SpatialNoise_GetStatus", 1, kDeadPixelsStep}};
    for (const Case& each : cases)
    {
        // Forced before the Bench exists, because its set-up may already create and initialise
        // instances.
        ImageProcessing().Force(each.function, each.answer);
        Bench bench(Model::KorvexM);
        const Image plain = bench.Turn();
        EXPECT_EQ(QCX_set_EnhPreprocessing(bench, 1, 1.0, 0), 0);
        EXPECT_EQ(Growth(plain, bench.Turn()), each.growth) << each.function;
        // A chain that breaks off halfway must still give back its graphics buffer.
        EXPECT_EQ(ImageProcessing().LiveGraphicsBuffers(), 0);
        ImageProcessing().ClearForced();
    }
}

TEST(Corrections, TheSetUpGivesTheGeometryToThoseThatWereSwitchedOnBefore)
{
    struct Case
    {
        Model model;
        uint8_t variant;
        Lines calls;
    };
    const std::string denoise = "IPR_Denoise_Init(*, 64, 32, 8)";
    const std::string deadPixels = "IPR_FPNDeadPixels_Init(*, 64, 32, 8)";
    const std::string spatial = "IPR_SpatialNoise_Init(*, 64, 32)";
    // The first denoise line belongs to the separate denoiser, the second to the chain behind the
    // dead pixels. KorvexX has dead pixels without a chain, and variant 6 gets no geometry at
    // set-up although both switches are set.
    const Case cases[] = {
        {Model::KorvexM, 3, {denoise, "IPR_FlatSector_Init(*, 64, 32, 1)", deadPixels, denoise, spatial}},
        {Model::KorvexU, 2, {denoise, deadPixels, denoise, spatial}},
        {Model::KorvexX, 1, {denoise, deadPixels}},
        {Model::KorvexM, 6, {}},
    };
    WriteFile(SdkFolder() / "flatsector.csv", "flatsector;nbsamples;0;\n");
    for (const Case& each : cases)
    {
        const Rig rig(WithVariant(each.model, each.variant), Rig::Start::Unconfigured);
        QCX_set_EnhPreprocessing(rig, 1, 1.0, -1);
        QCX_Denoise_setActivation(rig, 1, 0);
        rig.WriteCorrectionFiles();
        TakeCalls();
        ASSERT_EQ(rig.Configure(), 0);
        EXPECT_THAT(Containing("64, 32", TakeCalls()), ElementsAreArray(each.calls)) << &each - cases;
    }
}

TEST(Corrections, TheSwitchReachesVariantSixButNoVisibleSensor)
{
    // Here the switch comes while capturing, and variant 6 then gets the whole chain, while
    // variant 5 stays as it was.
    for (const auto& [variant, growth] : {std::pair<uint8_t, int>{6, kGraphicsChainSteps}, {5, 0}})
    {
        Bench bench(WithVariant(Model::KorvexM, variant));
        const Image plain = bench.Turn();
        QCX_set_EnhPreprocessing(bench, 1, 1.0, 0);
        EXPECT_EQ(Growth(plain, bench.Turn()), growth);
        QCX_set_EnhPreprocessing(bench, 0, 1.0, 0);
        EXPECT_EQ(Growth(plain, bench.Turn()), 0);
    }
}

TEST(Corrections, TheFlatSectorFollowsItsFileFromSetUpToSetUp)
{
    Bench bench(Model::KorvexM, kNoCorrection);
    const Image plain = bench.Turn();
    // Returns only the flat sector settings handed over in this one set-up, as the log is emptied
    // right before Configure.
    const auto setUpWith = [&](const char* lines) {
        WriteFile(SdkFolder() / "flatsector.csv", lines);
        TakeCalls();
        EXPECT_EQ(bench.Configure(), 0);
        return Containing("FlatSector_SetSettings", TakeCalls());
    };

    EXPECT_THAT(setUpWith("flatsector;index;0x3;\nflatsector;nbsamples;20;\n"),
                Contains("IPR_FlatSector_SetSettings(*, 16, 20, 0)"));
    // This file hands over no settings, yet the correction goes on with those of the set-up
    // before.
    EXPECT_THAT(setUpWith("flatsector;index;-1;\n"), IsEmpty());
    EXPECT_EQ(Growth(plain, bench.Turn()), kFlatSectorStep);
    std::vector<int64_t> flags;
    for (const Simulator::Call& call : ImageProcessing().Calls("IPR_FlatSector_Image"))
        flags.push_back(call.Integer(1));
    // The fourth of the eight calls carries 1. That is position 3, the index which the first file
    // gave as 0x3 and the -1 did not replace.
    EXPECT_THAT(flags, ElementsAre(0, 0, 0, 1, 0, 0, 0, 0));

    // A sample count of -1 is still passed to the library, but the image then comes out plain.
    EXPECT_THAT(setUpWith("flatsector;nbsamples;-1;\n"), Contains("IPR_FlatSector_SetSettings(*, 16, -1, 0)"));
    EXPECT_EQ(Growth(plain, bench.Turn()), 0);
}

TEST(Corrections, TheDeadPixelThresholdIsTheChannelsOwnOrElseTheCorrectionFiles)
{
    Bench bench(Model::KorvexS, "correction;dead_pixels_threshold;250;\n");
    QCX_set_EnhPreprocessing(bench, 1, 1.0, 0);
    // Argument 4, counted from 0, is where ExpectedSectorCalls has 1e+10, the value used when
    // neither the channel nor the file gives a threshold.
    const auto used = [&] {
        bench.Turn();
        return ImageProcessing().Calls("IPR_FPNDeadPixels_ImageEx").back().Real(4);
    };
    // NaN means that the channel has no threshold of its own. It needs isnan because NaN is
    // unequal even to itself.
    EXPECT_TRUE(std::isnan(QCX_get_GPUDeadPixelsThreshold(bench, 0)));
    EXPECT_EQ(used(), 250);
    EXPECT_EQ(QCX_set_GPUDeadPixelsThreshold(bench, 500, -1), 0);
    EXPECT_EQ(QCX_get_GPUDeadPixelsThreshold(bench, 1), 500);
    EXPECT_EQ(used(), 500);
    EXPECT_EQ(QCX_set_GPUDeadPixelsThreshold(bench, NAN, 0), 0);
    EXPECT_EQ(used(), 250);
}

TEST(Corrections, TheWholeImageIsDenoisedBeforeItsConversionWhenTheSettingsAskForIt)
{
    Bench bench(Model::KorvexS, kNoCorrection);
    const std::string wholeImage = "IPR_Denoise_ImageEx(*, 0, *, *, null, null)";
    QCX_Denoise_setActivation(bench, 1, 0);
    const Image bySector = bench.Turn();
    EXPECT_THAT(TakeCalls(), Not(Contains(wholeImage)));

    DenoiseSettings settings{.size = sizeof settings};
    ASSERT_EQ(QCX_Denoise_getSettings(bench, &settings, 0), 0);
    settings.wholeImage = 1;
    ASSERT_EQ(QCX_Denoise_setSettings(bench, &settings, 0), 0);
    // The image by sector already holds one denoise step, so denoising the whole image comes on
    // top of it and does not replace it.
    EXPECT_EQ(bench.Turn()[0], bySector[0] + kDenoiseStep);
    const Lines calls = TakeCalls();
    EXPECT_THAT(Lines(calls.end() - 3, calls.end()),
                ElementsAre(wholeImage, StartsWith("IPRX_SetImageProperties"), StartsWith("IPRX_ProcessImage")));
}

TEST(Corrections, AStaringSectorIsOnlyDenoisedAndStaysOffTheGraphicsProcessor)
{
    Bench bench(Model::KorvexS);
    const Recorder staring(bench, EVT_STARING8_INFO);
    QCX_set_EnhPreprocessing(bench, 1, 1.0, 0);
    QCX_Denoise_setActivation(bench, 1, 0);
    bench.Turn();
    TakeCalls();
    bench.camera.Execute("ST 176 900");
    ASSERT_TRUE(bench.camera.SendFrames());
    // The sector is processed on another thread, so the log may be read only after the event.
    staring.Await();
    // No dead pixel call appears although that correction is on. One sector of 64 x 32 has 2048
    // pixels, which take 4096 bytes at 16 bits.
    EXPECT_THAT(TakeCalls(), ElementsAre("IPR_Denoise_GetStatus(*)", "IPR_Denoise_ImageEx(*, 0, *, *, *, *)",
                                         "IPR_GPUMem_Unlock(null)", "IPRX_SetImageProperties(SDK-0, 16, 14, 8, 64, 32)",
                                         "IPRX_ProcessImage(SDK-0, 4096, 2048, 1)"));
}

TEST(Corrections, TheyComeBackAsTheyWereSwitchedAfterACleanUpOrADisconnection)
{
    Bench bench(Model::KorvexM);
    QCX_set_EnhPreprocessing(bench, 1, 1.0, 0);
    QCX_Denoise_setActivation(bench, 1, 0);
    const Image corrected = bench.Turn();
    const size_t instances = ImageProcessing().LiveInstances();

    EXPECT_EQ(QCX_Denoise_CleanUp(bench), 0);
    // Both this count and the one after the disconnection are measured against the number before
    // the clean-up.
    EXPECT_EQ(ImageProcessing().LiveInstances(), instances - 2);
    EXPECT_EQ(Growth(corrected, bench.Turn()), 0);

    ASSERT_EQ(QCX_disconnect(bench), 0);
    EXPECT_EQ(ImageProcessing().LiveInstances(), instances - 6);
    ASSERT_EQ(bench.Configure(), 0);
    ASSERT_EQ(QCX_startCapture(bench), 0);
    // Compared with the corrected image, not a plain one: the switches were not set again, so they
    // must have survived the disconnection.
    EXPECT_EQ(Growth(corrected, bench.Turn()), 0);
}

} // namespace
} // namespace Testing
