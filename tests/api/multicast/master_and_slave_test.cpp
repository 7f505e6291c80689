/*
 * Tests how cameras that share a multicast group divide their work: the master commands the
 * hardware and announces tilts and corrections, and a slave follows without sending its own camera
 * anything. Some tests run the master in a child process and keep step through Announce() and
 * Await(); the others hold both instances in one process. A slave first asks for the tilt range
 * and then follows events, so tests call AwaitTiltRange() before they count any. For corrections,
 * a hook on the serial link holds the master back until the slaves have been seen skipping frames.
 */
#include "api/support/pattern.h"
#include "api/support/uneven_rows.h"

#include <future>

namespace Testing
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kMaster = 1;
constexpr uint32_t kSlave = 0;

CameraSettings Sharing(uint32_t role, CameraSettings settings = UnevenCamera())
{
    settings.multicastMode = 1;
    settings.multicastRole = role;
    settings.multicastGroup = "[239.1.2.3]";
    return settings;
}

/// The master has answered a slave's first question when the slave has a range.
[[nodiscard]] bool AwaitTiltRange(const Rig& slave)
{
    // A call can succeed while the bound is still 0, which means no answer has come yet. The wait
    // therefore relies on the master's upper bound not being 0; here it is 45.
    double highest = 0;
    return WaitUntil([&] { return QCX_getTiltRangeEx(slave, nullptr, &highest) == QC_OK && highest != 0; });
}

MasterTiltState StateIn(const Received& event)
{
    return event.As<MasterTiltState>().at(0);
}

class Multicast : public testing::Test
{
protected:
    // This runs before the test's body, so the group's port is in config.csv before the body
    // creates its first Rig.
    void SetUp() override
    {
        ASSERT_TRUE(StartNetwork());
        WriteFile(SdkFolder() / "config.csv", "Multicast;group_port;" + std::to_string(TestPort()) + ";\n");
    }
};

const Role kTiltingMaster("TiltingMaster", [] {
    ASSERT_TRUE(StartNetwork());
    CameraSettings settings = Sharing(kMaster);
    settings.tilt = 5;
    const Rig master(settings, Rig::Start::Configured);
    Announce("master is up");
    // The master must not move before the slave has checked its first angle and the absence of
    // events. The later move from 5 down to 1 is then the first event the slave sees.
    ASSERT_TRUE(Await("slave listens"));
    EXPECT_EQ(QCX_setTiltEx(master, 1), QC_OK);
});

TEST_F(Multicast, ASlaveInAnotherProcessFollowsTheTilt)
{
    ChildProcess master(kTiltingMaster);
    ASSERT_TRUE(Await("master is up"));
    const Rig slave(Sharing(kSlave), Rig::Start::Configured);
    const Recorder tilts(slave, EVT_MASTER_TILT);
    QCX_setOrientation(slave, 1); // The master's angles are not mirrored again.
    ASSERT_TRUE(AwaitTiltRange(slave));
    // The slave is upside down, yet it reads 5 and not -5, because the angle is the master's.
    EXPECT_EQ(QCX_getTiltEx(slave), 5);
    // The answer to the slave's question fills in the range and the angle without raising an
    // event.
    EXPECT_EQ(tilts.Count(), 0U);

    Announce("slave listens");
    const Received first = tilts.Await();
    // The event's size carries the direction of the movement, not a length: -1 is down, 1 is up
    // and 0 is at rest. It is unsigned, hence the cast.
    EXPECT_EQ(static_cast<int32_t>(first.size), -1);
    EXPECT_EQ(int{StateIn(first).movement}, -1);
    EXPECT_EQ(double{StateIn(first).lowest}, -20);
    EXPECT_EQ(double{StateIn(first).highest}, 45);

    EXPECT_TRUE(master.Succeeds());
    EXPECT_TRUE(WaitUntil([&] { return tilts.Events().back().size == 0; }));
    EXPECT_NEAR(QCX_getTiltEx(slave), 1, 0.25);
    EXPECT_EQ(QCX_getTiltMovement(slave), QC_TILT_STOP);
    EXPECT_THAT(slave.camera.TakeCommands(), IsEmpty());
}

const Role kCorrectingMaster("CorrectingMaster", [] {
    ASSERT_TRUE(StartNetwork());
    const Rig master(Sharing(kMaster));
    // The shutter stays open until the slave has seen what the announcement does.
    Simulator::Link().OnCall([](const Simulator::Call& call) {
        // Calls other than serial commands pass at once because of the short circuit; a serial
        // command waits for the other process.
        EXPECT_TRUE(call.function != "SendSerialComVariableSize" || Await("slaves have skipped"));
    });
    EXPECT_EQ(CorrectWhileRunning(master), QC_OK);
    // The master has to stay alive after its correction, since the latecomer asks for the table
    // only then.
    EXPECT_TRUE(Await("slaves are done"));
});

TEST_F(Multicast, SlavesInAnotherProcessSkipTheCorrectionAndGetItsTable)
{
    const Rig slave(Sharing(kSlave));
    const Rig promoted(Sharing(kSlave));
    EXPECT_EQ(DeliverLevels(slave), kUnevenLevels);
    EXPECT_EQ(DeliverLevels(promoted), kUnevenLevels);

    ChildProcess master(kCorrectingMaster);
    ASSERT_TRUE(WaitUntil([&] { return DeliverImage(slave).empty() && DeliverImage(promoted).empty(); }));

    // No end is announced to a master, so it must stop skipping by itself, and for good.
    for (const int32_t role : {kMaster, kSlave})
    {
        // The master is still held at its shutter here, so images can come back only because the
        // change of role ended the skipping. They are still uneven, as no table has arrived, and
        // going back to slave does not start the skipping again.
        ASSERT_TRUE(promoted.camera.ReportMaster(role));
        EXPECT_EQ(DeliverLevels(promoted), kUnevenLevels);
    }
    Announce("slaves have skipped");

    ASSERT_TRUE(WaitUntil([&] { return !DeliverImage(slave).empty(); }));
    EXPECT_EQ(DeliverLevels(slave), kEvenLevels);

    const Rig latecomer(Sharing(kSlave));
    // A slave that joins after the table was handed out delivers uneven levels until it asks with
    // QCX_computeNUC(). Its own camera gets no command for that.
    EXPECT_EQ(DeliverLevels(latecomer), kUnevenLevels);
    EXPECT_EQ(QCX_computeNUC(latecomer, 0), QC_OK);
    EXPECT_TRUE(WaitUntil([&] { return DeliverLevels(latecomer) == kEvenLevels; }));

    Announce("slaves are done");
    EXPECT_TRUE(master.Succeeds());
    EXPECT_THAT(slave.camera.TakeCommands(), IsEmpty());
    EXPECT_THAT(latecomer.camera.TakeCommands(), IsEmpty());
}

/// Sends frames without a sector until the slave skips them, or until it looks at them again.
[[nodiscard]] bool AwaitSkipping(const Rig& rig, const Recorder& footers, bool skipping)
{
    constexpr double kChangingMode = 6;
    // In this mode a frame brings a footer event but no sector, so probing adds nothing to the
    // turn under way. A count that stays the same after a frame, say 4 and 4, means the frame was
    // skipped.
    rig.camera.Set("ST 196", kChangingMode);
    const bool seen = WaitUntil([&] {
        const size_t before = footers.Count();
        return rig.camera.SendFrames() && (footers.Count() == before) == skipping;
    });
    rig.camera.Set("ST 196", 0);
    return seen;
}

TEST_F(Multicast, ASlaveAbandonsTheTurnThatTheMastersCorrectionInterrupts)
{
    CameraSettings changing = SmallCamera(Model::KorvexM);
    changing.pattern.perTurn = 17;
    const Rig slave(Sharing(kSlave, changing), Rig::Start::Capturing, kNoCorrection);
    const Rig master(Sharing(kMaster));
    const Recorder footers(slave, EVT_FRAME_FOOTER);
    const Recorder images(slave, EVT_IMAGE16_INFO);
    const Recorder errors(slave, EVT_ERROR);

    // The master holds its correction at the shutter until the slave has skipped a frame.
    std::promise<void> skipped;
    const std::shared_future<void> slaveSkipped = skipped.get_future().share();
    // The hook captures by value and so keeps its own copy of the shared future. The time limit
    // lets the master go on even if the slave never skips.
    Simulator::Link().OnCall([=](const Simulator::Call& call) {
        if (call.function == "SendSerialComVariableSize")
            slaveSkipped.wait_for(kPatience);
    });
    // Three of the eight sectors are placed before the correction begins, which leaves a turn to
    // be abandoned.
    ASSERT_TRUE(slave.camera.SendFrames(3));
    auto correction = std::async(std::launch::async, [&] { return CorrectWhileRunning(master); });
    EXPECT_TRUE(AwaitSkipping(slave, footers, true));
    skipped.set_value();
    EXPECT_EQ(correction.get(), QC_OK);
    Simulator::Link().OnCall({});
    EXPECT_TRUE(AwaitSkipping(slave, footers, false));

    // The turn under way when the skipping began is not finished with sectors from after it, and is reported.
    ASSERT_TRUE(slave.camera.SendTurns(2));
    const Received first = images.Await();
    // The pattern changes with each turn and counts them from 0, while images count from 1. A
    // sector left over from the abandoned turn would make the pixels differ.
    EXPECT_EQ(first.Pixels(), SideBySide(slave.settings, 0, first.info.imageNumber - 1));
    EXPECT_TRUE(WaitUntil([&] { return errors.Count() > 0; }));
    const auto [kind, dropped, number] = AsError(errors.Events().back());
    EXPECT_EQ(std::tuple(kind, dropped), std::tuple(uint64_t{EVT_ERROR_NO_BUFFER}, int64_t{1}));
    const int32_t firstNumber = first.info.imageNumber;
    EXPECT_LT(number, firstNumber);
}

TEST_F(Multicast, EveryMovementCommandIsAnnouncedEvenAnUnknownOne)
{
    const Rig master(Sharing(kMaster), Rig::Start::Configured);
    const Rig slave(Sharing(kSlave), Rig::Start::Configured);
    const Recorder tilts(slave, EVT_MASTER_TILT);
    // With its answer out of the way, the slave's question cannot come between the commands.
    ASSERT_TRUE(AwaitTiltRange(slave));

    EXPECT_EQ(QCX_setTiltMovement(master, QC_TILT_UP), QC_OK);
    EXPECT_EQ(tilts.Await(0).size, 1U);
    EXPECT_EQ(QCX_getTiltMovement(slave), QC_TILT_UP);
    // The value 4 is refused and does not reach the motor, which goes on moving up at 2, but the
    // slaves are still told of a movement of 0.
    EXPECT_EQ(QCX_setTiltMovement(master, 4), QC_ERR_ARGUMENT);
    EXPECT_EQ(tilts.Await(1).size, 0U);
    EXPECT_EQ(master.camera.Get("ST 51"), 2);
}

TEST_F(Multicast, AServoIsAnnouncedUntilItHasArrived)
{
    const Rig slave(Sharing(kSlave, SmallCamera(Model::KorvexS)), Rig::Start::Configured);
    const Recorder tilts(slave, EVT_MASTER_TILT);
    const Rig master(Sharing(kMaster, slave.settings), Rig::Start::Configured);
    ASSERT_TRUE(AwaitTiltRange(slave)) << "a master introduces itself to the slaves that were there before";

    EXPECT_EQ(QCX_setTiltEx(master, 8), QC_OK);
    EXPECT_EQ(tilts.Await().size, 1U);
    ASSERT_TRUE(WaitUntil([&] { return tilts.Events().back().size == 0; }));
    // The first event said up and the last says at rest, so a third means that the servo was also
    // announced on its way.
    EXPECT_GE(tilts.Count(), 3U);
    EXPECT_EQ(QCX_getTiltEx(slave), 8);
}

TEST_F(Multicast, ASlaveFollowsAHeadThatWasMovedBeyondTheRangeOfItsTargets)
{
    // The range bounds the targets of QCX_setTiltEx(), but a movement goes on to the head's end stop at 50.
    CameraSettings settings = Sharing(kMaster);
    settings.tilt = 48;
    const Rig master(settings, Rig::Start::Configured);
    const Rig slave(Sharing(kSlave), Rig::Start::Configured);
    const Recorder tilts(slave, EVT_MASTER_TILT);
    ASSERT_TRUE(AwaitTiltRange(slave));
    // The slave must not cut the angle to the range's upper bound of 45.
    EXPECT_EQ(QCX_getTiltEx(slave), 48);

    EXPECT_EQ(QCX_setTiltMovement(master, QC_TILT_DOWN), QC_OK);
    EXPECT_EQ(static_cast<int32_t>(tilts.Await(0).size), -1);
    EXPECT_EQ(QCX_setTiltMovement(master, QC_TILT_STOP), QC_OK);
    EXPECT_EQ(tilts.Await(1).size, 0U);
    EXPECT_EQ(QCX_getTiltMovement(slave), QC_TILT_STOP);
}

TEST_F(Multicast, ASlaveCommandsNothingUntilTheLinkMakesItMaster)
{
    const Rig slave(Sharing(kSlave, SmallCamera(Model::KorvexS)));
    const double angles[2]{};
    const int32_t pixel[2]{};
    AlarmStatusRecord alarms{};
    HardwareStatusRecord status{.requestMask = 1};
    EXPECT_EQ(QCX_isMaster(slave), 0);
    EXPECT_THAT(
        (std::array{QCX_setTilt(slave, 0), QCX_setTiltMovement(slave, QC_TILT_UP), QCX_getAlarmStatus(slave, &alarms),
                    QCX_resetAlarmStatus(slave), QCX_getHardwareStatus(slave, &status)}),
        testing::Each(QC_ERR_NOT_MASTER));
    EXPECT_THAT(
        (std::array{QCX_StareAt(slave, angles), QCX_StareAtPxl(slave, pixel), QCX_MoveStaring(slave, angles),
                    QCX_MoveStaringPxl(slave, pixel), QCX_MoveStaringSpeed(slave, angles), QCX_StopStaring(slave, 1)}),
        testing::Each(QC_ERR_FAILED));
    // The refusals differ from call to call: not master, failed, a serial error, or even QC_OK for
    // the smart correction. What they share is that nothing reaches the camera.
    EXPECT_EQ(QCX_setBearing(slave, 0), QC_ERR_SERIAL);
    EXPECT_EQ(QCX_computeSmartNUC(slave, 0), QC_OK);
    EXPECT_THAT(slave.camera.TakeCommands(), IsEmpty());

    ASSERT_TRUE(slave.camera.ReportMaster(1));
    EXPECT_EQ(QCX_isMaster(slave), 1);
    EXPECT_EQ(QCX_setBearing(slave, 0), QC_OK);
    EXPECT_THAT(slave.camera.TakeCommands(), ElementsAre("ST 176 0\r"));
}

TEST_F(Multicast, ASlaveWithoutAUsableGroupIsMaster)
{
    // Either no group is set or the address is not a multicast one. There is then nobody to
    // follow, and the camera must stay usable despite its role of slave.
    for (const auto& group : {std::optional<std::string>(), {"192.168.1.10"}})
    {
        CameraSettings settings = Sharing(kSlave, SmallCamera(Model::KorvexM));
        settings.multicastGroup = group;
        EXPECT_EQ(QCX_isMaster(Rig(settings, Rig::Start::Configured)), 1);
    }
}

TEST_F(Multicast, ADisconnectedSlaveKeepsTheTiltButCannotAsk)
{
    const Rig master(Sharing(kMaster), Rig::Start::Configured);
    const Rig slave(Sharing(kSlave), Rig::Start::Configured);
    ASSERT_TRUE(AwaitTiltRange(slave));
    ASSERT_EQ(QCX_disconnect(slave), QC_OK);
    // The range is still known after the link is gone, but a request to the master needs a
    // connection.
    EXPECT_TRUE(AwaitTiltRange(slave));
    EXPECT_EQ(QCX_computeNUC(slave, 0), QC_ERR_NOT_READY);
}

} // namespace
} // namespace Testing
