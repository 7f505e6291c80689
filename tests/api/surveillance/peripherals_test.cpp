/*
 * Changes the compass, clinometer and GPS readings of simulated cameras and checks when
 * EVT_PERIPHERALS comes and what it carries. A turning camera is looked at when its turn ends, a
 * staring one at each frame, and an event needs a reading that has changed.
 */
#include "api/support/rig.h"
#include "api/surveillance/c_application.h"

namespace Testing
{
namespace
{

using namespace testing;

TEST(Peripherals, AMovedCompassIsRaisedAtTheEndOfTheTurnAndReadFromC)
{
    WriteFile(SdkFolder() / "peripherics.csv", "Compass;heading;0.5;\n");
    for (const Model model : {Model::KorvexS, Model::KorvexX})
    {
        const Rig rig(SmallCamera(model));
        PeripheralReadings readings{};
        // The readings are taken in the hook, while the event's data is good. `readings` is
        // declared before the recorder and so outlives the hook.
        const Recorder events(rig, EVT_PERIPHERALS, [&](const Received& event) {
            readings = ReadPeripherals(static_cast<IPeripherics*>(event.data));
        });
        rig.camera.SetCompass({5, 0, 0, 0});
        ASSERT_TRUE(rig.camera.SendTurns());
        // With the setting of 0.5, a heading of 5 raised nothing in the first turn, while 11 must.
        // Seven of the turn's eight frames are not enough; the eighth ends it.
        rig.camera.SetCompass({11, 0, 0, 9});
        ASSERT_TRUE(rig.camera.SendFrames(7));
        EXPECT_EQ(events.Count(), 0);

        ASSERT_TRUE(rig.camera.SendFrames());
        ASSERT_EQ(events.Count(), 1);
        EXPECT_EQ(events.Await().size, 7);
        EXPECT_EQ(events.Await().imageNumber, 2);
        EXPECT_EQ(readings.changeFlags, QC_CHANGED_COMPASS);
        EXPECT_EQ(readings.period, 100);
        EXPECT_THAT(readings.compass, FieldsAre(11, 0, 0, 9));

        rig.camera.SetClinometer({-300, -2, 180, 1, 4});
        rig.camera.SetGpsTime({.timeUtc = 120000, .latitude = -48'000'000, .extraWord = 77});
        // Two turns bring a single event, since the readings change only once. The compass flag is
        // absent because the heading stayed at 11.
        ASSERT_TRUE(rig.camera.SendTurns(2));
        ASSERT_EQ(events.Count(), 2);
        EXPECT_EQ(readings.changeFlags, QC_CHANGED_CLINOMETER | QC_CHANGED_POSITION | QC_CHANGED_TIME);
        EXPECT_THAT(readings.clinometer, FieldsAre(-300, -2, 180, 1, 4));
        EXPECT_EQ(readings.gpsTime.latitude, -48'000'000);
        EXPECT_EQ(readings.gpsTime.extraWord, 77);
    }
}

TEST(Peripherals, EveryStaringFrameIsLookedAt)
{
    const Rig rig(SmallCamera(Model::KorvexS));
    const Recorder events(rig, EVT_PERIPHERALS);
    rig.camera.Execute("ST 176 900");
    for (uint16_t heading = 1; heading <= 2; ++heading)
    {
        rig.camera.SetCompass({heading, 0, 0, 0});
        ASSERT_TRUE(rig.camera.SendFrames());
    }
    ASSERT_THAT(events.Events(), ElementsAre(Field(&Received::size, 0xFFFF), Field(&Received::size, 0xFFFF)));

    CompassRecord compass{};
    // Asked through the first event's pointer, the interface gives the second frame's heading: it
    // shows the latest readings, not those of the event.
    static_cast<IPeripherics*>(events.Await().data)->GetCompass(&compass);
    EXPECT_EQ(compass.heading, 2);
}

TEST(Peripherals, OtherCamerasAndRejectedFootersRaiseNothing)
{
    for (const Model model : {Model::KorvexM, Model::KorvexU, Model::KorvexS})
    {
        const Rig rig(SmallCamera(model));
        const Recorder events(rig, EVT_PERIPHERALS);
        rig.camera.SetCompass({900, 1, 1, 0});
        // The KorvexS does raise the event, as the first test shows, so here its footer has to be
        // spoiled to keep it silent.
        if (model == Model::KorvexS)
            rig.camera.Spoil(Simulator::FrameFault::WrongImageType, 1, 7);
        ASSERT_TRUE(rig.camera.SendTurns());
        EXPECT_EQ(events.Count(), 0) << *rig.settings.name;
    }
}

} // namespace
} // namespace Testing
