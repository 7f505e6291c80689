// The rules and the count of turns belong to the process, and each test has a process of its own.
#include "api/support/rig.h"
#include "api/surveillance/c_application.h"

namespace Testing
{
namespace
{

using namespace testing;

// The first State whose predicate holds decides: 91 passes both thresholds and is "warm", 90
// passes only the second and is "cold". Supply has no State, so it reports status 0 and no
// message.
const std::string kRules = R"(<KorvexSurveillanceConfig>
  <Category name="Cooler">
    <Data designation="Detector">
      <LogValue datakey="detector_temp"/>
      <State status="alarm" message="warm"><predicate datakey="detector_temp" operator="greater" threshold="90"/></State>
      <State status="ok" message="cold"><predicate datakey="detector_temp" operator="greater" threshold="0"/></State>
    </Data>
  </Category>
  <Category name="Motor">
    <Data designation="Supply"><LogValue datakey="main_rotation_line_voltage"/></Data>
  </Category>
</KorvexSurveillanceConfig>)";

// Status 1 is "ok", and the alarm state reports 3. The two readings are what the simulated camera
// sends until a test sets others.
const std::string kHealthy = "Cooler/Detector 1 cold 80;Motor/Supply 0 - 24;";

int32_t Load(QC_Handle device, const std::string& text = kRules)
{
    return QCX_setSurveillanceConfiguration(device, WriteFile(TestFolder() / "rules.xml", text).c_str());
}

/// Keeps what DescribeResults() makes of each list.
class Alarms
{
public:
    explicit Alarms(QC_Handle device, std::function<void()> then = {})
        : recorder(device, EVT_ALARMS, [this, then](const Received& event) {
              char text[256];
              EXPECT_TRUE(DescribeResults(static_cast<const SurveillanceResultList*>(event.data), text, sizeof text));
              // Runs before the lock is taken, so `then` can call into the library without holding
              // up a reader of the texts.
              if (then)
                  then();
              const std::scoped_lock guard(lock);
              texts.emplace_back(text);
          })
    {
    }

    size_t Count() const { return recorder.Count(); }

    std::string Await(size_t index = 0)
    {
        // The hook appends the text before the recorder counts the event, so `texts` has the index
        // once this returns.
        recorder.Await(index);
        const std::scoped_lock guard(lock);
        return texts[index];
    }

private:
    std::mutex lock;
    std::vector<std::string> texts;
    // Comes last so that it is destroyed first: its destructor waits for a running hook, which
    // still needs the lock and the texts.
    Recorder recorder;
};

TEST(Surveillance, AValueThatCrossesItsThresholdIsReportedOnTheNextFifteenthTurn)
{
    const Rig rig(SmallCamera(Model::KorvexS));
    Alarms alarms(rig);
    ASSERT_EQ(Load(rig), 0);
    QCX_setSurveillanceActive(rig, 1);
    // The switch keeps a state and no count: the single 0 further down must undo both calls.
    QCX_setSurveillanceActive(rig, 1);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(alarms.Await(), kHealthy);

    rig.camera.SetStatus("detector_temp", 200);
    // Reports fall due on turns 1, 16, 31 and 46. These are turns 2 to 15, so the 200 is never
    // reported, and turn 16 carries the 91.
    ASSERT_TRUE(rig.camera.SendTurns(14));
    rig.camera.SetStatus("detector_temp", 91);
    rig.camera.SetStatus("main_rotation_line_voltage", 22.5);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(alarms.Await(1), "Cooler/Detector 3 warm 91;Motor/Supply 0 - 22.5;");

    QCX_setSurveillanceActive(rig, 0);
    // Turns 17 to 45. Turn 31 would report another "warm 91" if the switch were still on. The one
    // turn after switching on again is the 46th, which is due.
    ASSERT_TRUE(rig.camera.SendTurns(29));
    QCX_setSurveillanceActive(rig, 1);
    // The comparison is strict, so exactly 90 is not yet "warm".
    rig.camera.SetStatus("detector_temp", 90);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_THAT(alarms.Await(2), StartsWith("Cooler/Detector 1 cold 90;"));
    QCX_setSurveillanceActive(rig, 0);
    EXPECT_EQ(alarms.Count(), 3);
}

TEST(Surveillance, AFileThatCannotBeUsedAddsNothingAndLeavesTheSwitchDead)
{
    const Rig rig(SmallCamera(Model::KorvexX));
    Alarms alarms(rig);
    WriteFile(TestFolder() / "outside.xml", "<Category name='Outside'><Data/></Category>");
    EXPECT_EQ(QCX_setSurveillanceConfiguration(nullptr, "rules.xml"), -7);
    EXPECT_EQ(QC_setSurveillanceConfiguration(nullptr), -1);
    EXPECT_EQ(QC_setSurveillanceConfiguration(WindowsPath(TestFolder() / "missing.xml").c_str()), -1);
    EXPECT_EQ(Load(rig, ""), -1);
    // Without its last five characters the closing tag is incomplete, and the whole file is
    // refused, not just its end.
    EXPECT_EQ(Load(rig, kRules.substr(0, kRules.size() - 5)), -1);
    // If the entity were resolved, the category in outside.xml would become a rule.
    EXPECT_EQ(Load(rig, "<!DOCTYPE KorvexSurveillanceConfig [<!ENTITY outside SYSTEM 'outside.xml'>]>"
                        "<KorvexSurveillanceConfig>&outside;</KorvexSurveillanceConfig>"),
              -1);
    QCX_setSurveillanceActive(rig, 1);
    // The first of these turns would be due, but with no rules loaded nothing comes. The turn
    // after the next load is the 16th, due again.
    ASSERT_TRUE(rig.camera.SendTurns(15));

    // The list is delivered even when it is empty.
    ASSERT_EQ(Load(rig, "<KorvexSurveillanceConfig/>"), 0);
    QCX_setSurveillanceActive(nullptr, 1);
    QCX_setSurveillanceActive(rig, 1);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_EQ(alarms.Await(), "");
    QCX_setSurveillanceActive(rig, 0);
    EXPECT_EQ(alarms.Count(), 1);
}

TEST(Surveillance, WhatARuleCannotUseIsLoggedWithItsPlaceAsTheFileIsLoaded)
{
    // A true result means that the test has run in a child with logging set in its environment, so
    // this process has nothing left to do.
    if (RerunInChild({.environment = LoggingAt(1)}))
        return;
    const Rig rig(SmallCamera(Model::KorvexS));
    Alarms alarms(rig);
    ASSERT_EQ(Load(rig), 0);
    EXPECT_THAT(ReadLoggerLines(), ElementsAre("SDK loaded"));

    ASSERT_EQ(Load(rig, R"(<KorvexSurveillanceConfig><Category name="Cooler">
      <Data designation="Sane"><State status="alarm"><predicate datakey="detector_temp" operator="equal"/></State></Data>
      <Data designation="Detector">
        <State status="Alarm" message="warm">
          <predicate datakey="detector_temp" operator="grater" threshold="90"/>
          <predicate datakey="detector_temp" operator="greater" threshold="9O" logical="Or"/>
        </State>
        <State status="warning"><predicate operator="lesser" threshold=" -99999999999"/></State>
        <LogValue datakey="Detector_temp"/>
      </Data>
    </Category></KorvexSurveillanceConfig>)"),
              0);
    // Places count from 1, and "Detector" is Data 2 because "Sane" comes before it.
    const std::string data = "Surveillance rule Category \"Cooler\", Data 2 \"Detector\"";
    EXPECT_THAT(ReadLoggerLines(),
                ElementsAre("SDK loaded", data + ", State 1: status \"Alarm\" is unknown, read as info",
                            data + ", State 1, predicate 1: operator \"grater\" is unknown, the predicate never holds",
                            data + ", State 1, predicate 2: threshold \"9O\" is no number, read as 9",
                            data + ", State 2, predicate 1: datakey missing, its value stays -1",
                            data + ", State 2, predicate 1: threshold \" -99999999999\" is out of range, read as "
                                   "-2147483648",
                            data + ", LogValue: datakey \"Detector_temp\" names no variable, its value stays -1"));

    // They are read as they always were: the misspelt alarm only informs.
    QCX_setSurveillanceActive(rig, 1);
    // 95 fails the "grater" predicate, which never holds, but passes the second, whose threshold
    // was read as 9, and "Or" lets one suffice. So the message is "warm", with status 0 for info
    // instead of 3. The leading semicolon in the expected text shows that the rules loaded first
    // are still there, ahead of these.
    rig.camera.SetStatus("detector_temp", 95);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_THAT(alarms.Await(), HasSubstr(";Cooler/Sane 0 - -1;Cooler/Detector 0 warm -1;"));
    QCX_setSurveillanceActive(rig, 0);
}

TEST(Surveillance, ARuleFileCannotWriteLinesOfItsOwnIntoTheLog)
{
    if (RerunInChild({.environment = LoggingAt(1)}))
        return;
    const Rig rig(SmallCamera(Model::KorvexS));
    // The character references turn into real line breaks and a tab when the file is parsed. The
    // log must show them as escapes, so that the complaint stays on one line.
    ASSERT_EQ(Load(rig, R"(<KorvexSurveillanceConfig><Category name="Cooler&#13;&#10;2024-01-31 23:59:59 &gt; forged">
      <Data designation="Detector&#9;"><State status="alarm"><predicate datakey="detector_temp" operator="grater&#10;x" threshold="9"/></State></Data>
    </Category></KorvexSurveillanceConfig>)"),
              0);
    EXPECT_THAT(ReadLoggerLines(),
                ElementsAre("SDK loaded",
                            "Surveillance rule Category \"Cooler\\r\\n2024-01-31 23:59:59 > forged\", Data 1 "
                            "\"Detector\\t\", State 1, predicate 1: operator \"grater\\nx\" is unknown, the "
                            "predicate never holds"));
}

TEST(Surveillance, InstancesShareTheRulesTheBlockAndTheCountButAKorvexUCountsApart)
{
    const Rig first(SmallCamera(Model::KorvexS));
    const Rig second(SmallCamera(Model::KorvexX));
    const Rig dual(SmallCamera(Model::KorvexU));
    Alarms ofSecond(second);
    Alarms ofDual(dual);
    ASSERT_EQ(Load(first), 0);
    QCX_setSurveillanceActive(second, 1);
    QCX_setSurveillanceActive(dual, 1);

    // The rules loaded through the first rig apply here too, but the values are still 0, because
    // neither of the other two cameras has sent a turn. 0 is not greater than 0, so no State
    // holds.
    ASSERT_TRUE(dual.camera.SendTurns());
    EXPECT_EQ(ofDual.Await(), "Cooler/Detector 0 - 0;Motor/Supply 0 - 0;");

    // 14 turns here and one from the second camera make 15 in the shared count. The second
    // camera's next turn is the 16th and due, which makes "warm 95" the first report its recorder
    // gets.
    ASSERT_TRUE(first.camera.SendTurns(14));
    ASSERT_TRUE(second.camera.SendTurns());
    second.camera.SetStatus("detector_temp", 95);
    ASSERT_TRUE(second.camera.SendTurns());
    EXPECT_THAT(ofSecond.Await(), HasSubstr("warm 95"));

    // The KorvexU's own count goes from 1 to 16, and its report shows the 95 that came from the
    // second camera.
    ASSERT_TRUE(dual.camera.SendTurns(15));
    EXPECT_THAT(ofDual.Await(1), HasSubstr("warm 95"));
}

TEST(Surveillance, TheCallbackMaySwitchItOffAndOn)
{
    const Rig rig(SmallCamera(Model::KorvexS));
    int calls = 0;
    Alarms alarms(rig, [&] {
        // Would hang if switching off waited for the callback that is making the call. The first
        // call ends switched on, the later ones switched off.
        QCX_setSurveillanceActive(rig, 0);
        if (++calls == 1)
            QCX_setSurveillanceActive(rig, 1);
    });
    ASSERT_EQ(Load(rig), 0);
    QCX_setSurveillanceActive(rig, 1);
    for (const size_t index : {0, 1})
    {
        ASSERT_TRUE(rig.camera.SendTurns(15));
        EXPECT_EQ(alarms.Await(index), kHealthy);
    }
    // Turn 31 falls due here, but the second call left the switch off. A report now would take
    // index 2 and lack the "warm 95" expected below.
    ASSERT_TRUE(rig.camera.SendTurns(15));

    QCX_setSurveillanceActive(rig, 1);
    rig.camera.SetStatus("detector_temp", 95);
    ASSERT_TRUE(rig.camera.SendTurns());
    EXPECT_THAT(alarms.Await(2), HasSubstr("warm 95"));
}

TEST(Surveillance, MayBeSwitchedLoadedAndFreedDuringCapture)
{
    static std::atomic<int> delivered = 0;
    // A plain function pointer cannot capture, hence the static counter. It grows only by lists
    // whose links and count agree, so a list caught half changed would not count as delivered.
    const QC_PlainCallback count = [](void* data, uint64_t, int32_t, uint32_t) {
        char text[256];
        delivered += DescribeResults(static_cast<const SurveillanceResultList*>(data), text, sizeof text);
    };
    Rig rig(SmallCamera(Model::KorvexS));
    ASSERT_GE(QCX_registerCallback(rig, EVT_ALARMS, reinterpret_cast<QC_Callback>(count), 0), 2);
    ASSERT_EQ(Load(rig), 0);
    rig.camera.SetPace(Simulator::Pace::Lockstep);

    for (int round = 0; round < 5; ++round)
    {
        {
            // The last step is 19, which switches on, so the switch ends on whichever thread
            // finishes last.
            const auto flick = [&] {
                for (uint8_t step = 0; step < 20; ++step)
                    QCX_setSurveillanceActive(rig, step % 2);
            };
            const std::jthread one(flick);
            const std::jthread other(flick);
            EXPECT_EQ(Load(rig), 0);
        }
        // Read after both threads have been joined at the end of the block, so the wait needs a
        // delivery that follows the switching and loading.
        const int before = delivered;
        ASSERT_TRUE(WaitUntil([&] { return delivered > before; }));
    }
    // The capture is not stopped first, since freeing in the middle of it is what is tested. The
    // exchange leaves null behind for the rig's destructor.
    EXPECT_EQ(QCX_freeInstance(std::exchange(rig.device, nullptr)), 0);
}

} // namespace
} // namespace Testing
