/*
 * Drives the bearing calls against a simulated camera and checks the codes they return, the values
 * they read and the serial text they send. A test builds its own rig, prepares replies or failures
 * on the camera where it needs them, makes the call and then takes the commands. Taking them also
 * clears them, so an expectation covers just what was sent since the take before it.
 */
#include "api/support/rig.h"

#include <cmath>

namespace Testing
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Bearing, IsSentInTenthsAndMoreFinelyWhileStaring)
{
    for (const auto& [model, whileStaring] : {std::pair{Model::KorvexS, "ST 192 2007500\r"},
                                              {Model::KorvexX, "ST 192 2007500\r"},
                                              {Model::KorvexU, "ST 192 2007500\r"},
                                              {Model::KorvexM, "ST 126 2007\r"}})
    {
        const Rig rig(SmallCamera(model), Rig::Start::Capturing, kNoCorrection);
        SCOPED_TRACE(*rig.settings.name);
        // The argument is in hundredths of a degree: 12345 is 123.45 degrees, cut to 1234 tenths.
        EXPECT_EQ(QCX_setBearing(rig, 12345), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 176 1234\r"));

        // The finer command is used only once a frame has come from the standing camera. 200.75
        // degrees is then 2007500 ten-thousandths, but still 2007 tenths for a Korvex M.
        ASSERT_TRUE(rig.camera.SendFrames());
        rig.camera.TakeCommands();
        EXPECT_EQ(QCX_setBearingEx(rig, 200.75), QC_OK);
        EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(whileStaring));
    }
}

TEST(Bearing, IsReadInDegreesOrCutToHundredths)
{
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Configured);
    rig.camera.Set("ST 192", 1234599);
    double degrees = 0;
    int32_t hundredths = 0;
    EXPECT_EQ(QCX_getBearingEx(rig, &degrees), QC_OK);
    EXPECT_DOUBLE_EQ(degrees, 123.4599);
    // 123.4599 degrees is 12345.99 hundredths, and the fraction is cut, not rounded.
    EXPECT_EQ(QCX_getBearing(rig, &hundredths), QC_OK);
    EXPECT_EQ(hundredths, 12345);

    // A reply without a value fails the read and sets the output to 0, so the 12345 from before
    // does not survive.
    rig.camera.Garble("ST ? 192", "ST 192\r\n");
    EXPECT_EQ(QCX_getBearing(rig, &hundredths), QC_ERR_SERIAL);
    EXPECT_EQ(hundredths, 0);
}

TEST(Bearing, WhatTheCameraCannotTakeIsNotSent)
{
    const Rig rig(SmallCamera(Model::KorvexS), Rig::Start::Configured);
    for (const double degrees : {NAN, INFINITY, -INFINITY})
        EXPECT_EQ(QCX_setBearingEx(rig, degrees), QC_ERR_NOT_A_NUMBER);
    // The second would wrap round to 10 degrees in 32 bits.
    for (const double degrees : {1e6, 429496739.6, -1e300})
        EXPECT_EQ(QCX_setBearingEx(rig, degrees), QC_ERR_SERIAL);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

TEST(Bearing, AKorvexStandsAndTurnsAgain)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Configured);
    // Fixed comes first, so that the second pass starts from a standing camera and shows that it
    // turns again.
    for (const auto& [mode, command] :
         {std::pair<uint8_t, const char*>{QC_BEARING_FIXED, "ST 176 0\r"}, {QC_BEARING_ROTATING, "ST 167 1\r"}})
    {
        uint8_t read = 0;
        EXPECT_EQ(QCX_setBearingMovement(rig, mode), QC_OK);
        EXPECT_EQ(QCX_getBearingMovement(rig, &read), QC_OK);
        EXPECT_EQ(read, mode);
        EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre(command, "ST ? 125\r"));
    }
}

TEST(Bearing, AQuorvanHDOnlyStandsWhereItIs)
{
    const Rig rig(SmallCamera(Model::Demonstrator), Rig::Start::Configured);
    EXPECT_EQ(QCX_setBearingEx(rig, 90), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST ? 25\r", "ST ? 05\r", "ST 24 0\r", "ST  5 1\r"));
    // It already stands after the first call, so the two queries are all that is sent. The call
    // succeeds although 180 goes nowhere, as 90 did before.
    EXPECT_EQ(QCX_setBearingEx(rig, 180), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST ? 25\r", "ST ? 05\r"));

    int32_t hundredths = 1;
    EXPECT_EQ(QCX_getBearing(rig, &hundredths), QC_ERR_UNSUPPORTED);
    EXPECT_EQ(hundredths, 0);

    uint8_t mode = 9;
    rig.camera.Set("ST 25", 1); // Both fixed and turning.
    EXPECT_EQ(QCX_getBearingMovement(rig, &mode), QC_ERR_FAILED);
    // Unlike the failed bearing read above, this failure leaves the output untouched.
    EXPECT_EQ(mode, 9);
}

TEST(Bearing, AQuorvanHDThatFailsToStandIsMadeToTurnAgain)
{
    const Rig rig(SmallCamera(Model::Demonstrator), Rig::Start::Configured);
    rig.camera.FailExchange("ST 24 0");
    EXPECT_EQ(QCX_setBearingMovement(rig, QC_BEARING_FIXED), QC_ERR_SERIAL);
    // The failure of the first command does not stop the second; both are then undone in reverse
    // order.
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST 24 0\r", "ST  5 1\r", "ST  5 0\r", "ST 24 1\r"));
    rig.camera.FailExchange("ST 24 0");
    EXPECT_EQ(QCX_setBearingEx(rig, 90), QC_ERR_SERIAL);
    EXPECT_THAT(rig.camera.TakeCommands(),
                ElementsAre("ST ? 25\r", "ST ? 05\r", "ST 24 0\r", "ST  5 1\r", "ST  5 0\r", "ST 24 1\r"));

    // The first command fails, and the line does not open again for the second.
    rig.camera.FailExchange("ST  5 0");
    Simulator::Link().Force("InitSerialCom", 0, 1);
    // Both failures are joined in one result, so comparing it with a single code would miss them.
    EXPECT_EQ(QCX_setBearingMovement(rig, QC_BEARING_ROTATING), QC_ERR_SERIAL | QC_ERR_SERIAL_OPEN);
}

TEST(Bearing, TheOtherCamerasHaveNone)
{
    const Rig rig(SmallCamera(Model::KorvexUInfrared), Rig::Start::Configured);
    double degrees = 0;
    uint8_t mode = 0;
    // Setting a bearing fails with another code than the three other calls, though nothing is sent
    // for either.
    EXPECT_EQ(QCX_setBearingEx(rig, 1), QC_ERR_SERIAL);
    EXPECT_EQ(QCX_getBearingEx(rig, &degrees), QC_ERR_FAILED);
    EXPECT_EQ(QCX_setBearingMovement(rig, QC_BEARING_FIXED), QC_ERR_FAILED);
    EXPECT_EQ(QCX_getBearingMovement(rig, &mode), QC_ERR_FAILED);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

} // namespace
} // namespace Testing
