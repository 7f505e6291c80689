/*
 * Tests the tilt calls against a simulated camera with two kinds of head: the library starts,
 * watches and stops a motor, while a servo gets a target and is polled until it rests. Most tests
 * build a Rig, make calls and compare the serial commands and the values the simulator holds.
 * Angles are in degrees in the Ex calls and in hundredths of a degree in the others; the motor
 * stores 9000 + 100 * degrees and the servo 10000 * degrees. The last two tests check when a new
 * tilt reaches the correction on the graphics processor.
 */
#include "api/support/rig.h"

#include <cmath>

namespace Testing
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

/// The library drives the motor of the first; the second finds its target by itself.
constexpr Model kMotor = Model::Demonstrator;
constexpr Model kServo = Model::KorvexS;

// The stops limit where the simulated head can go, not which targets are accepted. With stops at
// 2, a target of 15 passes the range check and the head still cannot reach it.
CameraSettings WithStopsAt(double degrees, Model model)
{
    CameraSettings settings = SmallCamera(model);
    settings.lowerStop = -degrees;
    settings.upperStop = degrees;
    return settings;
}

// Each bound is asked for alone, with null for the other, so both calls also check that one
// pointer may be left out.
std::pair<int32_t, int32_t> GetRange(const Rig& rig)
{
    std::pair<int32_t, int32_t> range;
    EXPECT_EQ(QCX_getTiltRange(rig, &range.first, nullptr), QC_OK);
    EXPECT_EQ(QCX_getTiltRange(rig, nullptr, &range.second), QC_OK);
    return range;
}

/// The first command after the one that failed.
std::string CommandAfterFailure(const Rig& rig)
{
    const auto exchanges = rig.camera.TakeExchanges();
    const auto failed = std::ranges::find_if(exchanges, [](const auto& exchange) { return !exchange.reply; });
    // The distance is 0 when no exchange failed and 1 when the failed one was the last. Both give
    // an empty string, so failed[1] is never read past the end.
    return exchanges.end() - failed > 1 ? failed[1].command : "";
}

TEST(Tilt, TheRangeComesFromTheCalibrationAndBoundsTheTargets)
{
    const Rig rig(SmallCamera(kMotor), Rig::Start::Configured);
    EXPECT_THAT(GetRange(rig), Pair(-2000, 4500));
    EXPECT_EQ(QCX_getTiltRangeEx(rig, nullptr, nullptr), QC_ERR_ARGUMENT);
    // The third would wrap round to level in 32 bits.
    for (const double degrees : {45.02, -20.02, 42949672.96, 1e300})
        EXPECT_EQ(QCX_setTiltEx(rig, degrees), QC_ERR_ARGUMENT) << degrees;
    for (const double degrees : {NAN, INFINITY, -INFINITY})
        EXPECT_EQ(QCX_setTiltEx(rig, degrees), QC_ERR_NOT_A_NUMBER);

    // Turning the camera over swaps the bounds and their signs: -2000 to 4500 becomes -4500 to
    // 2000. A target of 2100, inside the range before, is now refused.
    QCX_setOrientation(rig, 1);
    EXPECT_THAT(GetRange(rig), Pair(-4500, 2000));
    EXPECT_EQ(QCX_setTilt(rig, 2100), QC_ERR_ARGUMENT);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

TEST(Tilt, AnIdleMotorIsPoweredJustToBeRead)
{
    const Rig rig(SmallCamera(kMotor), Rig::Start::Configured);
    // The motor's level position is 9000, so 10250 reads as 1250 hundredths, or 12.5 degrees.
    rig.camera.Set("ST 53", 10250);
    EXPECT_EQ(QCX_getTilt(rig), 1250);
    EXPECT_THAT(rig.camera.TakeCommands(),
                ElementsAre("ST ? 52\r", "ST ? 53\r", "ST 51 1\r", "ST ? 52\r", "ST ? 53\r", "ST 51 0\r"));
    // QCX_getTiltEx() returns the angle itself, so a failed reading comes back as 0 and looks like
    // a level head.
    rig.camera.FailExchange("ST ? 53");
    EXPECT_EQ(QCX_getTiltEx(rig), 0);
}

TEST(Tilt, TheMotorIsDrivenToItsTargetAndSwitchedOff)
{
    const Rig rig(SmallCamera(kMotor), Rig::Start::Configured);
    for (const double degrees : {5.5, -1.25})
    {
        EXPECT_EQ(QCX_setTiltEx(rig, degrees), QC_OK);
        // The positions aimed at are 9550 and 8875. The motor is stopped by commands while it
        // moves, so a quarter of a degree, 25 units, is allowed either way.
        EXPECT_NEAR(rig.camera.Get("ST 53"), 9000 + 100 * degrees, 25);
        EXPECT_EQ(rig.camera.Get("ST 51"), 0);
    }
}

TEST(Tilt, TheMotorIsSwitchedOffAtAnEndStop)
{
    const Rig rig(WithStopsAt(2, kMotor), Rig::Start::Configured);
    for (const int sign : {1, -1})
    {
        // The error is the same as for a target outside the range, but here the head has moved: it
        // rests on its stop at 9200 or 8800.
        EXPECT_EQ(QCX_setTiltEx(rig, 15 * sign), QC_ERR_ARGUMENT);
        EXPECT_EQ(rig.camera.Get("ST 53"), 9000 + 200 * sign);
        EXPECT_EQ(rig.camera.Get("ST 51"), 0);
    }
}

TEST(Tilt, TheMotorIsSwitchedOffAfterASerialFailure)
{
    // Before the loop the position is read three times, and once more for each announcement.
    for (const auto& [command, skip] : {std::pair{"ST 51 2", 1}, {"ST ? 53", 4}, {"RDAL ? 32", 0}, {"RDAL ? 33", 1}})
    {
        // A new Rig for each case starts the count of exchanges afresh; skip is how many matching
        // exchanges succeed before one fails.
        const Rig rig(SmallCamera(kMotor), Rig::Start::Configured);
        rig.camera.FailExchange(command, 1, skip);
        EXPECT_EQ(QCX_setTiltEx(rig, 40), QC_ERR_SERIAL) << command;
        EXPECT_EQ(CommandAfterFailure(rig), "ST 51 0\r") << command;
    }
}

TEST(Tilt, AServoIsGivenItsTargetAndWaitedFor)
{
    const Rig rig(WithStopsAt(8, kServo), Rig::Start::Configured);
    EXPECT_THAT(GetRange(rig), Pair(-4500, 4500));
    EXPECT_EQ(QCX_setTiltExAsync(rig, 7.125), QC_OK);
    EXPECT_EQ(rig.camera.TakeCommands().front(), "ST 162 71250\r");
    EXPECT_EQ(rig.camera.Get("ST 165"), 0);
    EXPECT_DOUBLE_EQ(QCX_getTiltEx(rig), 7.125);
    // 7.125 degrees are 712.5 hundredths, and the half is cut off.
    EXPECT_EQ(QCX_getTilt(rig), 712);

    // 20 lies within the range of 45, but the servo comes to rest at its stop, 8. Unlike the
    // motor, it reports this as QC_ERR_FAILED, and the movement call keeps reporting it
    // afterwards.
    EXPECT_EQ(QCX_setTiltEx(rig, 20), QC_ERR_FAILED);
    EXPECT_DOUBLE_EQ(QCX_getTiltEx(rig), 8);
    EXPECT_EQ(QCX_getTiltMovement(rig), QC_ERR_FAILED);

    rig.camera.FailExchange("ST 162");
    EXPECT_EQ(QCX_setTiltEx(rig, -8), QC_ERR_SERIAL);
    // The first reading succeeds and the second fails, so the error strikes while the call is
    // already waiting for the servo.
    rig.camera.FailExchange("ST ? 165", 1, 1);
    EXPECT_EQ(QCX_setTiltEx(rig, -8), QC_ERR_SERIAL);
}

TEST(Tilt, ASecondCommandWaitsForTheFirst)
{
    const Rig rig(SmallCamera(kServo), Rig::Start::Configured);
    // With a step of 0 the servo never arrives, so the first command stays under way for as long
    // as the test needs.
    rig.camera.Change([](CameraSettings& settings) { settings.tiltStep = 0; });
    auto first = std::async(std::launch::async, QCX_setTiltEx, rig.device, 3.0);
    EXPECT_TRUE(WaitUntil([&] { return rig.camera.Get("ST 165") == 1; }));
    auto second = std::async(std::launch::async, QCX_setTiltEx, rig.device, -3.0);

    const auto exchanges = [] { return Simulator::Link().Count("SendSerialComVariableSize"); };
    // More than eight further serial calls give the second command time to break in. Without this
    // wait, finding the first target of 3 degrees, 30000, still in place would prove little.
    EXPECT_TRUE(WaitUntil([&, before = exchanges()] { return exchanges() > before + 8; }));
    EXPECT_EQ(rig.camera.Get("ST 162"), 30000);

    rig.camera.Change([](CameraSettings& settings) { settings.tiltStep = 10; });
    EXPECT_EQ(first.get(), QC_OK);
    EXPECT_EQ(second.get(), QC_OK);
    EXPECT_EQ(QCX_getTilt(rig), -300);
}

TEST(Tilt, MovementsAreCommandedAndReadMirroredWhenUpsideDown)
{
    struct Case
    {
        Model model;
        uint8_t inverted;
        uint8_t movement;
        const char* command;
    };
    for (const auto [model, inverted, movement, command] : {Case{kMotor, 0, QC_TILT_UP, "ST 51 2\r"},
                                                            {kMotor, 0, QC_TILT_DOWN, "ST 51 3\r"},
                                                            {kMotor, 1, QC_TILT_UP, "ST 51 3\r"},
                                                            {kMotor, 1, QC_TILT_STOP, "ST 51 0\r"},
                                                            {kServo, 0, QC_TILT_UP, "ST 164 1\r"},
                                                            {kServo, 1, QC_TILT_UP, "ST 164 -1\r"},
                                                            {kServo, 1, QC_TILT_DOWN, "ST 164 1\r"},
                                                            {kServo, 0, QC_TILT_STOP, "ST 164 0\r"}})
    {
        const Rig rig(SmallCamera(model), Rig::Start::Configured);
        QCX_setOrientation(rig, inverted);
        EXPECT_EQ(QCX_setTiltMovement(rig, movement), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(command));
        // The movement is mirrored once on its way out and again when read, so the caller gets
        // back what it asked for, although the camera holds the opposite. A stop is 0 either way
        // up.
        EXPECT_EQ(QCX_getTiltMovement(rig), movement) << command;
    }
}

TEST(Tilt, WithoutALinkOrASetUpACommandFailsAsASerialOne)
{
    const QC_Handle fresh = QCX_newInstance("fresh");
    EXPECT_THAT((std::vector{QCX_setTiltEx(fresh, 1), QCX_setTiltMovement(fresh, QC_TILT_UP),
                             QCX_getTiltMovement(fresh), QCX_setBearingEx(fresh, 1)}),
                testing::Each(QC_ERR_SERIAL));
    // The argument is checked before the link, so an unknown movement gives its own error even on
    // an instance that was never connected.
    EXPECT_EQ(QCX_setTiltMovement(fresh, QC_TILT_DOWN + 1), QC_ERR_ARGUMENT);
    EXPECT_EQ(QCX_freeInstance(fresh), QC_OK);
}

TEST(Tilt, AnglesAreMirroredWhenUpsideDown)
{
    const Rig rig(SmallCamera(kServo), Rig::Start::Configured);
    QCX_setOrientation(rig, 1);
    EXPECT_EQ(QCX_setTilt(rig, 150), QC_OK);
    // 150 hundredths are 1.5 degrees, mirrored to -1.5 and stored as -15000.
    EXPECT_EQ(rig.camera.Get("ST 163"), -15000);
    EXPECT_EQ(QCX_getTilt(rig), 150);
}

TEST(Tilt, AKorvexMHasNone)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Configured);
    EXPECT_EQ(QCX_setTilt(rig, 9000), QC_OK);
    EXPECT_EQ(QCX_getTilt(rig), 0);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

/// The tilts, in radians, with which the graphics processor was set up since the last look.
std::vector<double> TakeCorrectedTilts()
{
    std::vector<double> tilts;
    for (const auto& call : Simulator::Gpu().Calls("GPU_Correction_SetCommonParameters"))
        tilts.push_back(call.Real(2));
    // Clearing the calls makes each look show just the set-ups since the one before; otherwise the
    // IsEmpty checks would find old ones.
    Simulator::Gpu().ClearCalls();
    return tilts;
}

TEST(TiltCorrection, FollowsARealChangeOfTiltButNotAFailedReading)
{
    const Rig rig(SmallCamera(kMotor), Rig::Start::Capturing, "correction;method;9;\n");
    ASSERT_TRUE(rig.camera.SendFrames());
    ASSERT_THAT(TakeCorrectedTilts(), ElementsAre(0));

    rig.camera.Set("ST 53", 9050); // Less than 0.01 radians.
    EXPECT_EQ(QCX_TiltUpdateCorrection(rig), QC_OK);
    EXPECT_THAT(TakeCorrectedTilts(), IsEmpty());

    // 9300 is 3 degrees, or 0.05236 radians. The earlier 9050 was half a degree, about 0.0087
    // radians, and stayed below the threshold.
    rig.camera.Set("ST 53", 9300);
    rig.camera.TakeCommands();
    EXPECT_EQ(QCX_setTiltImageQualityImprovement(rig), QC_OK);
    EXPECT_EQ(rig.camera.TakeCommands().front(), "ST 182 1\r");
    EXPECT_THAT(TakeCorrectedTilts(), ElementsAre(testing::DoubleNear(0.05236, 1e-5)));
    EXPECT_EQ(QCX_TiltUpdateCorrection(rig), QC_OK);

    // A failed reading must not pass for an angle of 0, which would look like a change of 3
    // degrees and set the correction up again.
    rig.camera.FailExchange("ST ? 53");
    EXPECT_EQ(QCX_TiltUpdateCorrection(rig), QC_ERR_FAILED);
    EXPECT_THAT(TakeCorrectedTilts(), IsEmpty());
}

TEST(TiltCorrection, ReadsNoTiltUnlessTheGraphicsProcessorCorrects)
{
    for (const auto& [lines, result] : {std::pair<std::string, int32_t>{kSerialPlacement, QC_OK}, {kNoCorrection, -1}})
    {
        const Rig rig(SmallCamera(kMotor), Rig::Start::Configured, lines);
        EXPECT_EQ(QCX_TiltUpdateCorrection(rig), result);
        EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
    }
}

} // namespace
} // namespace Testing
