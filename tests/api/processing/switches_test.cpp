/*
 * Checks the calls that switch and tune conversion, enhancement and denoising, by what they return
 * and by what reaches the simulated processing libraries. TakeCalls() hands over the library calls
 * recorded so far and starts afresh, so a test calls it once to drop what its set-up caused and
 * again to compare. Force() makes a library function give a chosen result. The QCX_ forms act on
 * the handle of a rig or bench, while the QC_ forms take no handle and use the default instance,
 * here without a camera. Later tests run the same switches against live capture and compare
 * converted pixels.
 */
#include "api/processing/bench.h"

#include <cmath>

namespace Testing
{
namespace
{

TEST(Switches, ABadHandleChannelOrRecordIsRefusedBeforeAnyLibraryIsCalled)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Unconfigured);
    ImageStatusRecord status{};
    DenoiseSettings settings{};
    // Drops the calls that building the rig has recorded, so that the final check sees only what
    // the refused requests caused.
    TakeCalls();
    // One fault at a time: no handle with a valid channel, then a valid handle with the channel
    // just above 0 and 1, and with the one just below.
    for (const auto& [device, channel] : {std::pair<QC_Handle, int32_t>{nullptr, 0}, {rig, 2}, {rig, -1}})
    {
        // For these two setters -1 is a valid channel that means both, so -2 takes its place. The
        // channels 0 and 2 go through as they are.
        const int32_t notBoth = channel == -1 ? -2 : channel;
        const int32_t results[] = {QCX_autoLUT(device, 1, channel),
                                   QCX_manualLUT(device, 1, 2, channel),
                                   QCX_getImageStatus(device, &status, channel),
                                   QCX_Denoise_setActivation(device, 1, channel),
                                   QCX_Denoise_getActivation(device, channel),
                                   QCX_Denoise_getStatus(device, channel),
                                   QCX_Denoise_getSettings(device, &settings, channel),
                                   QCX_Denoise_setSettings(device, &settings, channel),
                                   QCX_set_EnhPreprocessing(device, 1, 1.0, notBoth),
                                   QCX_get_EnhPreprocessing(device, channel),
                                   QCX_set_GPUDeadPixelsThreshold(device, 1.0, notBoth),
                                   QSIX_getState(device, channel),
                                   QSIX_setState(device, 1, channel),
                                   QSIX_getSettings(device, nullptr, channel),
                                   QSIX_setSettings(device, nullptr, channel)};
        EXPECT_THAT(results, Each(-7));
        // The threshold comes back as a floating-point number, so its refusal is compared apart
        // from the integer results.
        EXPECT_EQ(QCX_get_GPUDeadPixelsThreshold(device, channel), -7.0);
    }
    // Here handle and channel are valid where a record is missing, and the SFAI calls take no
    // handle at all. The extra parentheses keep the macro from splitting its argument at the
    // commas inside the braces.
    EXPECT_THAT((std::array{QCX_getImageStatus(rig, nullptr, 0), QCX_Denoise_getSettings(rig, nullptr, 0),
                            QCX_Denoise_setSettings(rig, nullptr, 0), QCX_Denoise_CleanUp(nullptr), SFAI_getState(2),
                            SFAI_setState(5, 3), SFAI_getSettings(nullptr, -1), SFAI_setSettings(nullptr, 2)}),
                Each(-7));
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST(Switches, EachChannelOfTheDefaultInstanceKeepsItsOwnWithoutACamera)
{
    EXPECT_EQ(QC_set_EnhPreprocessing(200, 2.0, 1), 0);
    EXPECT_THAT(Containing("SetSettings", TakeCalls()), ElementsAre("IPR_Denoise_SetSettings(*, 0, 2.6, 11)"));
    EXPECT_EQ(QC_Denoise_setActivation(200, 0), 0);
    EXPECT_EQ(QC_set_GPUDeadPixelsThreshold(9, 1), 0);
    // The clean-up stands between setting and reading on purpose: the activation of channel 0 has
    // to outlast it.
    EXPECT_EQ(QC_Denoise_CleanUp(), 0);
    for (const int32_t channel : {0, 1})
    {
        // Only channel 1 was enhanced and only channel 0 denoised, so the expected values are the
        // channel and 1 - channel. The 200 that was passed in reads back as 1.
        EXPECT_EQ(QC_get_EnhPreprocessing(channel), channel);
        EXPECT_EQ(QC_Denoise_getActivation(channel), 1 - channel);
        // A threshold that was never set reads as NaN, which is channel 0's case. Channel 1 was
        // given 9.
        EXPECT_EQ(std::isnan(QC_get_GPUDeadPixelsThreshold(channel)), channel == 0);
    }
}

TEST(Switches, TheLibrarysAnswerIsPassedOnWhereThatIsPromised)
{
    DenoiseSettings settings{};
    ImageStatusRecord status{};
    // The elements of a braced list are evaluated from left to right, so the three denoiser calls
    // come first, in this order. The expectations below depend on that.
    const auto ask = [&] {
        return std::array{QC_Denoise_getStatus(0),
                          QC_Denoise_getSettings(&settings, 0),
                          QC_Denoise_setSettings(&settings, 0),
                          QC_manualLUT(1, 2, 0),
                          QC_autoLUT(1, 0),
                          QC_getImageStatus(&status, 0)};
    };
    for (const char* function : {"IPR_Denoise_GetStatus", "IPR_Denoise_GetSettings", "IPR_Denoise_SetSettings",
                                 "IPRX_SetManualLUT", "IPRX_SetConversionMethod", "IPRX_GetLUT"})
        ImageProcessing().Force(function, 42);
    // Creating a denoiser fails three times, once for each denoiser call of the first round, and
    // works from then on.
    ImageProcessing().Force("IPR_Denoise_NewInstance", 0, 3);
    // Without an instance the denoiser calls give -1 instead of the library's 42. The manual
    // bounds pass on the 42 in both rounds, while the conversion method and the image status
    // report 0 although their library functions were forced to 42 as well.
    EXPECT_THAT(ask(), ElementsAre(-1, -1, -1, 42, 0, 0));
    EXPECT_THAT(ask(), ElementsAre(42, 42, 42, 42, 0, 0));
}

TEST(Switches, TheDenoiserReadsAndWritesNoRecordShorterThanItsOwn)
{
    constexpr uint64_t kShort = 16;
    DenoiseSettings wanted{.size = sizeof wanted, .wholeImage = 1, .strength = 3.0F};
    ASSERT_EQ(QC_Denoise_setSettings(&wanted, 0), 0);

    // As long as its size says, so that the sanitizer sees a byte too many.
    std::vector<uint64_t> exact(kShort / sizeof(uint64_t));
    // The size is the record's first member, so the first of the two 8-byte words announces the 16
    // bytes that the block really has.
    exact[0] = kShort;
    auto* const cut = reinterpret_cast<DenoiseSettings*>(exact.data());
    EXPECT_EQ(QC_Denoise_getSettings(cut, 0), QC_ERR_FAILED);
    EXPECT_EQ(QC_Denoise_setSettings(cut, 0), QC_ERR_FAILED);

    // A whole record whose size is too small keeps what lies beyond it.
    DenoiseSettings small{.size = kShort, .wholeImage = 7};
    EXPECT_EQ(QC_Denoise_getSettings(&small, 0), QC_ERR_FAILED);
    EXPECT_EQ(small.wholeImage, 7);
    EXPECT_EQ(QC_Denoise_setSettings(&small, 0), QC_ERR_FAILED);

    // None of the four refused calls may have touched the stored settings, so the values written
    // at the start are still expected.
    DenoiseSettings read{.size = sizeof read};
    EXPECT_EQ(QC_Denoise_getSettings(&read, 0), 0);
    EXPECT_EQ(read.wholeImage, 1);
    EXPECT_EQ(read.strength, 3.0F);
}

using SwitchesInCapture = TestWithParam<Model>;

// The one has the whole chain in graphics memory, and the other a head that tilts.
INSTANTIATE_TEST_SUITE_P(, SwitchesInCapture, Values(Model::KorvexM, Model::KorvexS));

TEST_P(SwitchesInCapture, MayAllBeChangedWhileTheCameraTurnsTiltsAndIsSetUpAgain)
{
    // The body runs in a child process that has the two optional libraries; the process that
    // started it has nothing left to do.
    if (RerunInChild({.with = {"optional/SFA", "optional/QsStab"}}))
        return;
    const Rig rig(SmallCamera(GetParam()));
    // Atomic because the recorder counts while this thread reads. It is declared before the
    // recorder, so it outlives the callback that refers to it.
    std::atomic<int> images = 0;
    const Recorder counter(rig, EVT_IMAGE8, [&](const Received&) { ++images; });
    rig.camera.SetPace(Simulator::Pace::Lockstep);
    {
        // Calls the change with 1 and 0 in turn, about once a millisecond, until the thread is
        // asked to stop. The change is captured by copy because the parameter is gone once this
        // returns. A jthread asks for the stop and joins when destroyed, so the end of the block
        // ends all three loops.
        const auto repeat = [](std::function<void(uint8_t)> change) {
            return std::jthread([change](const std::stop_token& stop) {
                for (uint8_t on = 1; !stop.stop_requested(); on ^= 1, std::this_thread::sleep_for(1ms))
                    change(on);
            });
        };
        const auto enhancing = repeat([&](uint8_t on) {
            QCX_set_EnhPreprocessing(rig, on, 1.0 + on, -1);
            QCX_set_GPUDeadPixelsThreshold(rig, on, -1);
            QSIX_setState(rig, on, 0);
        });
        // Cleaning up at the start of each pass makes the settings and the activation that follow
        // meet a denoiser that was just released, while images are being processed.
        const auto denoising = repeat([&](uint8_t on) {
            DenoiseSettings settings{.size = sizeof settings, .wholeImage = 1};
            ImageStatusRecord status{};
            QCX_Denoise_CleanUp(rig);
            QCX_Denoise_setSettings(rig, &settings, 0);
            QCX_Denoise_setActivation(rig, on, 0);
            on != 0 ? QCX_autoLUT(rig, 0, 0) : QCX_manualLUT(rig, 1, 2, 0);
            QCX_getImageStatus(rig, &status, 0);
        });
        const auto tilting = repeat([&](uint8_t on) {
            QCX_setTiltEx(rig, on);
            QCX_TiltUpdateCorrection(rig);
        });
        for (int round = 0; round < 4; ++round)
        {
            EXPECT_EQ(rig.Configure(), 0);
            const int before = images;
            // Images have to flow again after each set-up: with 10 counted before, the wait ends
            // at the 16th.
            EXPECT_TRUE(WaitUntil([&] { return images > before + 5; }));
        }
    }
    QCX_stopCapture(rig);
    // The threads have been joined and capture has stopped, so nothing can still take a buffer,
    // and one that is live now was left behind.
    EXPECT_EQ(ImageProcessing().LiveGraphicsBuffers(), 0);
    EXPECT_THAT(Simulator::Sfa().Misuses(), IsEmpty());
    EXPECT_THAT(Simulator::Stabiliser().Misuses(), IsEmpty());
}

TEST(Conversion, EachChannelIsConvertedUnderItsOwnNameButASplitVisibleCameraUnderVis)
{
    // Eight sectors of 64 columns make 512 by 32 pixels. At two bytes each that is 32768 bytes in,
    // and at one byte each 16384 out. The scanning camera's single 64 by 32 image gives 4096 and
    // 2048.
    const std::pair<Model, Lines> cases[] = {
        {Model::KorvexUInfrared,
         {"IPRX_SetImageProperties(SDK-0, 16, 14, 8, 512, 32)", "IPRX_ProcessImage(SDK-0, 32768, 16384, 0)"}},
        {Model::KorvexUVisible,
         {"IPRX_SetImageProperties(VIS, 16, 10, 8, 512, 32)", "IPRX_ProcessImage(VIS, 32768, 16384, 0)"}},
        {Model::KorvexU,
         {"IPRX_SetImageProperties(SDK-0, 16, 14, 8, 512, 32)", "IPRX_ProcessImage(SDK-0, 32768, 16384, 0)",
          "IPRX_SetImageProperties(SDK-1, 16, 10, 8, 512, 32)", "IPRX_ProcessImage(SDK-1, 32768, 16384, 0)"}},
        {Model::Scanning,
         {"IPRX_SetImageProperties(SDK-0, 16, 14, 1, 64, 32)", "IPRX_ProcessImage(SDK-0, 4096, 2048, 0)"}},
    };
    for (const auto& [model, calls] : cases)
    {
        Bench bench(model);
        TakeCalls();
        bench.Turn();
        // The order is left open because a camera with two channels may have either one converted
        // first.
        EXPECT_THAT(Containing("IPRX_", TakeCalls()), UnorderedElementsAreArray(calls));
        // The bounds go where the images are converted.
        QCX_manualLUT(bench, 10, 20, 0);
        QCX_autoLUT(bench, 3, 1);
        // For the split visible camera both channel numbers lead to VIS. Otherwise each number has
        // its own name, even where the camera delivers no second channel.
        if (model == Model::KorvexUVisible)
            EXPECT_THAT(TakeCalls(), ElementsAre("IPRX_SetManualLUT(VIS, 10, 20)", "IPRX_SetConversionMethod(VIS, 3)"));
        else
            EXPECT_THAT(TakeCalls(),
                        ElementsAre("IPRX_SetManualLUT(SDK-0, 10, 20)", "IPRX_SetConversionMethod(SDK-1, 3)"));
    }
}

TEST(Conversion, ManualBoundsShapeTheImageAndTheStatusGivesChannelZerosRateForBoth)
{
    CameraSettings settings = SmallCamera(Model::KorvexU);
    // Half the height of channel 0, so that the two status records cannot be mistaken for each
    // other.
    settings.channels[1].height = 16;
    Bench bench(settings, kNoCorrection);
    ASSERT_EQ(QCX_manualLUT(bench, 100, 355, 0), 0);
    ASSERT_EQ(QCX_manualLUT(bench, 7, 900, 1), 0);
    std::vector<uint8_t> expected;
    // The bounds 100 and 355 lie 255 apart, so each step in the pixel is one grey level: 100 gives
    // 0, 228 gives 128, and 355 or more gives 255.
    for (const int pixel : bench.Turn())
        expected.push_back(static_cast<uint8_t>(std::clamp(pixel - 100, 0, 255)));
    EXPECT_TRUE(bench.converted.Await().bytes == expected);

    ImageStatusRecord first{};
    ImageStatusRecord second{};
    // The rate stays 0 until enough images have passed, so turns are sent until one is reported.
    EXPECT_TRUE(WaitUntil([&] {
        bench.Turn();
        return QCX_getImageStatus(bench, &first, 0) == 0 && first.imageRate > 0;
    }));
    // No turn is sent between the two readings, which is why the rates can be compared exactly
    // below.
    EXPECT_EQ(QCX_getImageStatus(bench, &second, 1), 0);
    EXPECT_THAT(first, FieldsAre(512, 32, _, 100, 355));
    EXPECT_THAT(second, FieldsAre(512, 16, first.imageRate, 7, 900));
}

} // namespace
} // namespace Testing
