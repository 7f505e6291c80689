/*
 * Checks what two optional libraries do to the images and how the exported functions reach them:
 * SFA attenuates sectors, QsStab stabilises whole images. After the first test, which shows their
 * absence, each test runs again in a child process that has both beside it. Their version decides
 * the rest: below 0x10000 the channels share one state, from there on each has an instance, and
 * attenuation needs a still later one. A simulated library adds a fixed step to the pixels, so
 * Growth tells which of them was at work.
 */
#include "api/processing/bench.h"

namespace Testing
{
namespace
{

using Simulator::Sfa;
using Simulator::SfaRecord;
using Simulator::Stabiliser;
using Simulator::StabRecord;

/// Runs the test again beside both libraries, at a version or else with all they can do.
[[nodiscard]] bool RerunWithLibraries(const std::string& version = "")
{
    return RerunInChild({.environment = {{"QUORVAN_SIM_SFA_VERSION", version}, {"QUORVAN_SIM_QSSTAB_VERSION", version}},
                         .with = {"optional/SFA", "optional/QsStab"}});
}

// Reads the record first, so that fields the change leaves alone are written back as they were.
// StabRecord also covers values behind the head, such as firstResult, hence the casts.
void ChangeStabiliser(QC_Handle device, int32_t channel, const std::function<void(StabRecord&)>& change)
{
    StabRecord record{};
    EXPECT_EQ(QSIX_getSettings(device, reinterpret_cast<StabSettings*>(&record), channel), 0);
    change(record);
    EXPECT_EQ(QSIX_setSettings(device, reinterpret_cast<StabSettings*>(&record), channel), 0);
}

TEST(OptionalLibraries, AreAbsentUnlessTheyLieBesideTheProgram)
{
    for (const std::string name : {"SFA", "QsStab"})
    {
        const std::string file = name + kLibraryExtension;
        // These copies lie in the test's folder and not beside the program, so they must not be
        // picked up.
        copy_file(ExecutablePath().parent_path() / "optional" / file, TestFolder() / file);
    }
    Bench bench(Model::KorvexM, kNoCorrection);
    EXPECT_EQ(bench.Turn()[0], bench.settings.PatternPixel(0, 0));
    const int32_t results[] = {SFAI_getVersion(),
                               SFAI_getState(0),
                               SFAI_setState(1, 1),
                               SFAI_getSettings(nullptr, 0),
                               SFAI_setSettings(nullptr, 0),
                               QSI_getVersion(),
                               QSI_getState(0),
                               QSI_setState(1, 1),
                               QSI_getSettings(nullptr, 0),
                               QSI_setSettings(nullptr, 0),
                               QSIX_getState(bench, 1)};
    // The absence is reported even for null settings, so a caller gets -12 whatever it passes
    // here.
    EXPECT_THAT(results, Each(-12));
}

TEST(OptionalLibraries, OldOnesShareOneStateAndStabiliseButNeverAttenuate)
{
    if (RerunWithLibraries("0xFFFF"))
        return;
    Bench bench(Model::KorvexM, kNoCorrection);
    const Image plain = bench.Turn();
    EXPECT_EQ(SFAI_setState(1, 1), 0);
    EXPECT_EQ(QSI_setState(1, 1), 0);
    // Switched on for channel 1 but read for channel 0, which shows the shared state.
    EXPECT_EQ(SFAI_getState(0), 1);
    EXPECT_EQ(QSIX_getState(bench, 0), 1);

    // The version is asked anew each time, but what it allows is decided once.
    Sfa().SetVersion(0x10001);
    EXPECT_EQ(SFAI_getVersion(), 0x10001);
    EXPECT_EQ(QSI_getVersion(), 0xFFFF);
    EXPECT_EQ(Growth(plain, bench.Turn()), Simulator::kStabilisationStep);
    // The text X_ occurs in both SFAX_ and STX_, the calls that work on instances. None may
    // appear, although SFA now reports a version that has them.
    EXPECT_THAT(Containing("X_", TakeCalls({&Sfa(), &Stabiliser()})), IsEmpty());
}

TEST(OptionalLibraries, TheFirstWithInstancesGiveEachChannelItsOwnButDoNotAttenuateYet)
{
    if (RerunWithLibraries("0x10000"))
        return;
    // No device exists yet, so these calls reach the default instances, one for each channel of
    // each library.
    EXPECT_EQ(SFAI_setState(1, 1), 0);
    EXPECT_EQ(QSI_setState(1, 0), 0);
    EXPECT_THAT((std::array{SFAI_getState(0), SFAI_getState(1), QSI_getState(0), QSI_getState(1)}),
                ElementsAre(0, 1, 1, 0));
    {
        Bench bench(Model::KorvexM, kNoCorrection);
        // Four default instances, for two channels in two libraries, and four more that belong to
        // the device.
        EXPECT_EQ(Sfa().LiveInstances() + Stabiliser().LiveInstances(), 8);
        Sfa().Force("SFAX_getState", 1);
        // The pixel stays plain for two reasons: this version does not attenuate even when its
        // state says on, and QSI_setState switched on a default stabiliser, not the device's.
        EXPECT_EQ(bench.Turn()[0], bench.settings.PatternPixel(0, 0));
    }
    EXPECT_EQ(Sfa().LiveInstances() + Stabiliser().LiveInstances(), 4);
    EXPECT_THAT(Sfa().Misuses(), IsEmpty());
}

TEST(Attenuation, TakesEveryInfraredSectorWhileItIsOn)
{
    if (RerunWithLibraries())
        return;
    const std::pair<Model, bool> cases[] = {{Model::KorvexUInfrared, true},
                                            {Model::KorvexUVisible, false},
                                            {Model::KorvexS, true},
                                            {Model::KorvexM, true},
                                            {Model::KorvexU, true}};
    for (const auto& [model, attenuated] : cases)
    {
        Bench bench(model);
        SCOPED_TRACE(*bench.settings.name);
        const Image plain = bench.Turn();
        // The exports reach only the default instance's state.
        Sfa().Force("SFAX_getState", 1);
        EXPECT_EQ(Growth(plain, bench.Turn()), attenuated ? Simulator::kAttenuationStep : 0);
        const Lines calls = TakeCalls({&Sfa()});
        // KorvexU has two channels, yet 8 calls are expected and not 16, because its visible
        // channel is left out.
        EXPECT_THAT(Containing("attenuate", calls), SizeIs(attenuated ? 8 : 0));
        // The log covers both turns but holds one call for each channel, even for the visible
        // sensor that is not attenuated. The 512 is 8 sectors of 64 pixels.
        EXPECT_THAT(Containing("setSettings", calls),
                    ElementsAreArray(Lines(bench.settings.channels.size(), "SFAX_setSettings(*, 8, 512, 32)")));
        // Otherwise the plain image of the next model would already be attenuated.
        Sfa().ClearForced();
    }
}

TEST(Attenuation, FollowsTheDisplayedSectorsAndComesBetweenTheFlatSectorAndTheDeadPixels)
{
    if (RerunWithLibraries())
        return;
    WriteFile(SdkFolder() / "flatsector.csv", "flatsector;nbsamples;4;\n");
    Bench bench(Model::KorvexM, "image;display_count;4;\nimage;display_width;256;\n");
    QCX_set_EnhPreprocessing(bench, 1, 1.0, 0);
    ASSERT_TRUE(bench.camera.SendFrames());
    // Forced on after the first frame, so that the second one shows the settings being handed over
    // with the width of four sectors, 4 * 64 = 256.
    Sfa().Force("SFAX_getState", 1);
    TakeCalls({&ImageProcessing(), &Sfa()});
    ASSERT_TRUE(bench.camera.SendFrames());
    Lines calls = TakeCalls({&ImageProcessing(), &Sfa()});
    // Keeps the calls up to the first one for dead pixels. A shorter log is filled up with blank
    // entries, which then fail the comparison.
    calls.resize(7);
    EXPECT_THAT(calls, ElementsAre(_, "IPR_FlatSector_Image(*, 0, *, *)", "SFAX_getSettings(*)", "SFAX_getState(*)",
                                   "SFAX_setSettings(*, 4, 256, 32)", "SFAX_attenuateSector(*, *, 2048, 1)",
                                   "IPR_FPNDeadPixels_GetStatus(*)"));
}

TEST(Attenuation, SettingsAreWrittenBackWholeAndOnlyAfterTheyWereRead)
{
    if (RerunWithLibraries("0xFFFF"))
        return;
    SfaRecord record{};
    auto* const settings = reinterpret_cast<SfaSettings*>(&record);
    // One mark in the head and one behind it show whether values that the SDK does not set survive
    // when it writes the settings back.
    record.head.unknown[2] = record.kept[25] = 77;
    ASSERT_EQ(SFAI_setSettings(settings, 0), 0);
    SFAI_setState(1, 0);

    Sfa().Force("SFA_getSettings", -1);
    Bench bench(Model::KorvexM);
    bench.Turn();
    // The single call is the test's own from above: settings that could not be read are not
    // written.
    EXPECT_EQ(Sfa().Count("SFA_setSettings"), 1);

    Sfa().ClearForced();
    ASSERT_EQ(bench.Configure(), 0);
    // Emptied, so that the marks checked below can only come from the library.
    record = {};
    ASSERT_EQ(SFAI_getSettings(settings, 0), 0);
    EXPECT_THAT(record.head, FieldsAre(ElementsAre(0, 0, 77), 8, 512, 32));
    EXPECT_EQ(record.kept[25], 77);
}

TEST(Stabilisation, RunsWhenOnOrAskedToReportAndReportsWhatIsNotNegative)
{
    if (RerunWithLibraries())
        return;
    Bench bench(Model::KorvexM, kNoCorrection);
    const Recorder reports(bench, EVT_STABILISATION);
    const Image plain = bench.Turn();
    EXPECT_EQ(plain[0], bench.settings.PatternPixel(0, 0));

    QSIX_setState(bench, 1, 0);
    TakeCalls({&Stabiliser()});
    EXPECT_EQ(Growth(plain, bench.Turn()), Simulator::kStabilisationStep);
    // The 16384 pixels are 8 sectors of 64 x 32, so the library is called once for the whole image
    // and not for each sector.
    EXPECT_THAT(TakeCalls({&Stabiliser()}),
                ElementsAre("STX_getSettings(*)", "STX_getState(*)", "STX_setSettings(*, 2, 1, 0)",
                            "STX_stabilizeEx(*, *, *, 16384, *, 2)"));

    QSIX_setState(bench, 0, 0);
    // The state is off, but a requested report makes the stabiliser run all the same. With a first
    // result of -1 the image is stabilised and no event is sent; with 0 there is one.
    for (const int32_t firstResult : {-1, 0})
    {
        ChangeStabiliser(bench, 0, [&](StabRecord& record) {
            record.head.report = 1;
            record.head.resultCount = 3;
            record.firstResult = firstResult;
        });
        EXPECT_EQ(Growth(plain, bench.Turn()), Simulator::kStabilisationStep);
    }
    ASSERT_EQ(reports.Count(), 1);
    EXPECT_THAT(reports.Await().As<int32_t>(), ElementsAre(0, 1, 2));
    // Images are counted from 0: the plain one, the one with the state on, the one with -1, and
    // then this one as number 3.
    EXPECT_EQ(reports.Await().imageNumber, 3);

    Stabiliser().Force("STX_getSettings", -1);
    // Unreadable settings leave the image unstabilised, although a report is still requested.
    EXPECT_EQ(Growth(plain, bench.Turn()), 0);
}

TEST(Stabilisation, AnImageBuiltDuringAPauseIsDeliveredWhenThePauseEndsFirst)
{
    if (RerunWithLibraries())
        return;
    Bench bench(Model::KorvexM, kNoCorrection);
    // The report comes after the image is built and before it is delivered.
    const Recorder reports(bench, EVT_STABILISATION, [&](const Received&) { QCX_resumeCapture(bench); });
    ChangeStabiliser(bench, 0, [](StabRecord& record) { record.head.report = 1; });
    ASSERT_EQ(QCX_pauseCapture(bench), QC_OK);
    // Turn returns only if the pause is judged at delivery. If it were judged when the image was
    // built, the image would be held back and Turn would go on waiting.
    EXPECT_EQ(bench.Turn()[0], bench.settings.PatternPixel(0, 0) + Simulator::kStabilisationStep);
    EXPECT_EQ(reports.Count(), 1);
}

TEST(Stabilisation, TheCallbackOfASecondChannelMayFetchItsFrame)
{
    if (RerunWithLibraries())
        return;
    Bench bench(Model::KorvexU, kNoCorrection);
    uint16_t pixel = 0;
    // The fetch runs inside the callback, so the channel's frame must already be available there,
    // and the reporting thread must not hold anything that the fetch waits for.
    const Recorder reports(bench, uint32_t{EVT_STABILISATION} | EVTF_CHANNEL1,
                           [&](const Received&) { EXPECT_EQ(QCX_getOneFrame(bench, &pixel, sizeof pixel, 1), 0); });
    ChangeStabiliser(bench, 1, [](StabRecord& record) { record.head.report = 1; });
    EXPECT_EQ(bench.Turn()[0], bench.settings.PatternPixel(0, 0));
    EXPECT_EQ(reports.Count(), 1);
    // The expected value is the second channel's pattern without kStabilisationStep.
    EXPECT_EQ(pixel, bench.settings.PatternPixel(0, 0, 0, 0, 1));
}

TEST(Stabilisation, AWildResultCountIsBoundedAndAnIdleStabiliserLeavesTheImageAsItCame)
{
    if (RerunWithLibraries())
        return;
    Bench bench(Model::Scanning);
    const Recorder reports(bench, EVT_STABILISATION);
    bench.Turn();
    const Image plain = bench.Turn();
    QSIX_setState(bench, 1, 0);
    Stabiliser().Force("STX_stabilizeEx", -1, 1);
    // The stabiliser fails once, and the image is delivered as it was built.
    EXPECT_EQ(Growth(plain, bench.Turn()), 0);

    for (const int32_t count : {-1, 0, INT32_MAX})
    {
        ChangeStabiliser(bench, 0, [&](StabRecord& record) { record.head = {2, count, {}, 1, 1}; });
        EXPECT_EQ(Growth(plain, bench.Turn()), Simulator::kStabilisationStep);
    }
    // Counts of -1 and 0 send no event, though the image is stabilised each time. INT32_MAX is cut
    // down to a size of 4096, so three turns leave one event.
    EXPECT_THAT(reports.Events(), ElementsAre(Field(&Received::size, 4096)));
    // Argument 2, counted from 0, is 1 for the sectors of KorvexM in the first stabilisation test.
    EXPECT_EQ(Stabiliser().Calls("STX_setSettings").back().Integer(2), 0) << "A whole image is no set of sectors";
}

} // namespace
} // namespace Testing
