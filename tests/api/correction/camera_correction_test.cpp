/*
 * Checks corrections that the camera carries out itself, by the commands each model receives and
 * the code the export returns. Two tables run through the models, the first with proper replies
 * and the second with one reply garbled or withheld. A further test stops capture first and
 * expects a refusal without any command. The fixture covers a model whose correction ends by the
 * frame footers: it starts the blocking call on a second thread, waits until the camera has the
 * command, and only then sends frames. That order matters, since frames sent earlier would not
 * count towards the correction.
 */
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using testing::IsEmpty;

constexpr auto kPlain = QCX_computeNUC;
// The tables declare their function member with the type of kPlain, so the two exports must keep
// the same signature.
constexpr auto kSmart = QCX_computeSmartNUC;

TEST(CameraCorrection, EachCameraGetsItsOwnCommands)
{
    struct Case
    {
        Model model;
        decltype(kPlain) correct;
        uint32_t channel;
        std::vector<std::string> commands;
    };
    const std::string start = "ST 85 1\r\n";
    const std::string poll = "ST ? 85\r";
    // The Wardline is hidden by default. The file has to exist before the first rig, because the
    // mask is read only once in a process.
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n");
    for (const auto& [model, correct, channel, commands] :
         std::vector<Case>{{Model::Wardline, kPlain, 0, {{'\x1B', 'P', 1, 'A', 0, 0, 0, 0, 0, '\r'}}},
                           {Model::KorvexUInfrared, kSmart, 0, {"ST 17 1\r"}},
                           {Model::KorvexUVisible, kPlain, 0, {}},
                           {Model::KorvexS, kPlain, 0, {start, poll, poll}},
                           {Model::KorvexX, kSmart, 0, {start, poll, poll}},
                           {Model::KorvexM, kPlain, 0, {start}},
                           {Model::KorvexU, kPlain, 1, {"ST 189 2\r\n", start}},
                           {Model::KorvexU, kSmart, 1, {"ST 189 1\r\n", start, poll, poll}}})
    {
        const Rig rig(SmallCamera(model));
        SCOPED_TRACE(*rig.settings.name);
        EXPECT_EQ(correct(rig, channel), QC_OK);
        // The whole list is compared, so the number of polls and the line endings count as well.
        // On the Korvex U, for instance, only the smart correction polls, and the plain one sends
        // 2 instead of 1 ahead of the start.
        EXPECT_EQ(rig.camera.TakeCommands(), commands);
    }
}

// An absent reply stands for a silent camera. That fails the Wardline, but not the plain
// correction of the Korvex U or the Korvex M. A reply with the wrong value is a serial error, and
// a poll answered without a value is a reply error.
TEST(CameraCorrection, ABadReplyEndsItUnlessTheCameraIsNotExpectedToAnswer)
{
    struct Case
    {
        Model model;
        decltype(kPlain) correct;
        std::string command;
        std::optional<std::string> reply;
        int32_t result;
    };
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n");
    for (const auto& [model, correct, command, reply, result] :
         std::vector<Case>{{Model::Wardline, kPlain, "\x1B", {}, QC_ERR_FAILED},
                           {Model::Demonstrator, kPlain, "ST 17", "ST 17 10\r\n", QC_ERR_SERIAL},
                           {Model::KorvexS, kPlain, "ST 85", "ST 85 0\r\n", QC_ERR_SERIAL},
                           {Model::KorvexS, kSmart, "ST ? 85", "ST 85\r\n", QC_ERR_REPLY},
                           {Model::KorvexU, kSmart, "ST 189", "ST 189 1\r\n", QC_ERR_SERIAL},
                           {Model::KorvexU, kPlain, "ST 85", {}, QC_OK},
                           {Model::KorvexM, kPlain, "ST 85", {}, QC_OK}})
    {
        const Rig rig(SmallCamera(model));
        SCOPED_TRACE(*rig.settings.name);
        rig.camera.Garble(command, reply);
        EXPECT_EQ(correct(rig, 0), result);
        // The garbled command is the last one sent: a failure must not be followed by further
        // steps.
        EXPECT_THAT(rig.camera.TakeCommands().back(), testing::StartsWith(command));
    }
}

TEST(Correction, NeedsRunningCapture)
{
    for (const Model model : {Model::Scanning, Model::Demonstrator, Model::KorvexS, Model::KorvexM, Model::KorvexU})
    {
        const Rig rig(SmallCamera(model));
        SCOPED_TRACE(*rig.settings.name);
        // A Korvex M asks the camera for its mode as it processes a panorama, and a stop does not wait for that.
        const Recorder images(rig, EVT_IMAGE16);
        ASSERT_TRUE(rig.camera.SendTurns());
        images.Await();
        ASSERT_EQ(QCX_stopCapture(rig), QC_OK);
        // Throws away what was sent up to the stop, so that the empty list below speaks for the
        // corrections alone.
        rig.camera.TakeCommands();
        EXPECT_EQ(kPlain(rig, 0), QC_ERR_NOT_READY);
        EXPECT_EQ(kSmart(rig, 0), QC_ERR_NOT_READY);
        EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
    }
}

class CorrectionOfQuorvanHD : public testing::Test
{
protected:
    /// Returns once the camera has the command.
    std::future<int32_t> Begin() const
    {
        // The correction blocks until the footers end it, and this thread has to send those
        // frames. Without the explicit policy the call might be deferred until its result is asked
        // for, and the wait below would never see the command.
        auto result = std::async(std::launch::async, kPlain, rig.device, 0);
        EXPECT_TRUE(WaitUntil([&] { return rig.camera.Get("ST 17") == 1; }));
        return result;
    }

    const Rig rig{SmallCamera(Model::Demonstrator), Rig::Start::Capturing, kNoCorrection};
};

TEST_F(CorrectionOfQuorvanHD, EndsWhenTheFootersSaySo)
{
    auto result = Begin();
    // The correction spans correctionLength frames, and it takes one more for a footer to say that
    // it is over.
    EXPECT_TRUE(rig.camera.SendFrames(rig.settings.correctionLength + 1));
    EXPECT_EQ(result.get(), QC_OK);
}

TEST_F(CorrectionOfQuorvanHD, IsNotEndedByAnEarlierOneAndGivesUpWhenCaptureStops)
{
    // A correction of one frame runs and ends within the two frames sent, so footers that report
    // an end have already been seen when the next one begins.
    rig.camera.Correct(1);
    ASSERT_TRUE(rig.camera.SendFrames(2));

    auto result = Begin();
    // One frame short of the end. If the earlier correction counted, the result would be OK; as it
    // is, the call still waits and the stop makes it fail.
    EXPECT_TRUE(rig.camera.SendFrames(rig.settings.correctionLength));
    EXPECT_EQ(QCX_stopCapture(rig), QC_OK);
    EXPECT_EQ(result.get(), QC_ERR_FAILED);
}

// The callback holds up the thread that would read the next footer, so waiting in it would never
// end. The call has to return as soon as the command is sent, and the camera's value of 1 shows
// that it was.
TEST_F(CorrectionOfQuorvanHD, IsNotWaitedForInACallbackThatHoldsTheFootersUp)
{
    const Recorder sectors(rig, EVT_RAW_SECTOR, [&](const Received&) { EXPECT_EQ(kPlain(rig, 0), QC_OK); });
    EXPECT_TRUE(rig.camera.SendFrames());
    EXPECT_EQ(rig.camera.Get("ST 17"), 1);
}

} // namespace
} // namespace Testing
