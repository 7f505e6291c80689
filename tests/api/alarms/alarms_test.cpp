#include "api/support/rig.h"

namespace Testing
{
namespace
{

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;

class Alarms : public testing::Test
{
protected:
    /// Makes exactly these alarms and groups active.
    void Raise(const std::vector<int>& active)
    {
        for (int number = 0; number <= 35; ++number)
            rig.camera.Set("AL " + std::to_string(number), std::ranges::count(active, number) != 0 ? 3 : 0);
    }

    const Rig rig{SmallCamera(Model::KorvexM), Rig::Start::Configured};
    AlarmStatusRecord status{{9, 9, 9, 9, 9, 9, 9, 9}, 99};
    AlarmsRecord all{0xFFFF, {9, 9, 9, 9, 9, 9}};
};

TEST_F(Alarms, TheStatusNamesOnlyTheMostUrgentGroupAndItsFirstAlarm)
{
    struct Case
    {
        int group;
        size_t place;
        std::vector<int> details;
    };
    // Everything is active at first, and whatever was reported is then put out.
    std::vector<int> active(36);
    std::iota(active.begin(), active.end(), 0);
    for (const auto& [group, place, details] : std::vector<Case>{{28, 2, {6, 4, 5, 7, 8, 9, -1}},
                                                                 {27, 1, {2, 3, 0, 1, -1}},
                                                                 {26, 0, {19, 20, 21, 22, -1}},
                                                                 {30, 4, {15, 16, 13, 14, 11, 12, -1}},
                                                                 {31, 5, {10, -1}},
                                                                 {34, 6, {-1}},
                                                                 {35, 7, {-1}},
                                                                 {29, 3, {23, 24, 25, -1}}})
    {
        std::array<uint32_t, 8> flags{};
        flags[place] = 1;
        for (const int detail : details)
        {
            Raise(active);
            EXPECT_EQ(QCX_getAlarmStatus(rig, &status), QC_OK);
            EXPECT_THAT(status.groups, ElementsAreArray(flags)) << group;
            EXPECT_EQ(status.detail, detail) << group;
            std::erase(active, detail);
        }
        std::erase(active, group);
    }

    Raise(active);
    EXPECT_EQ(QCX_getAlarmStatus(rig, &status), QC_OK);
    EXPECT_THAT(status.groups, Each(0U));
    EXPECT_EQ(status.detail, -1);
}

TEST_F(Alarms, TheListNamesEveryGroupAndItsLastAlarm)
{
    Raise({26, 19, 22, 28, 6, 4, 31, 34, 29, 24, /* without its group: */ 15});
    EXPECT_EQ(QCX_getAlarms(rig, &all), QC_OK);
    EXPECT_EQ(all.groups, 0b0110'1101);
    EXPECT_THAT(all.details, ElementsAre(22, 0, 4, 24, 0, 255));
}

TEST_F(Alarms, TheMicroStatusNamesTheLowestAlarmAndNoGroup)
{
    for (const auto& [active, detail] :
         std::vector<std::pair<std::vector<int>, int>>{{{17, 20, 26}, 17}, {{0, 1}, 0}, {{25}, 25}, {{26, 28}, -1}})
    {
        Raise(active);
        EXPECT_EQ(QCX_getMicroAlarmStatus(rig, &status), QC_OK);
        EXPECT_THAT(status.groups, Each(0U));
        EXPECT_EQ(status.detail, detail);
    }
}

TEST_F(Alarms, AFailedReadCountsAsInactiveAndOnlyTheLastIsReported)
{
    Raise({28, 27, 2, 3});
    rig.camera.FailExchange("RDAL ? 28", Simulator::kAlways);
    rig.camera.Garble("RDAL ? 02", "AL 2\r\n", Simulator::kAlways);
    EXPECT_EQ(QCX_getAlarmStatus(rig, &status), QC_OK);
    EXPECT_THAT(status.groups, ElementsAre(0, 1, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(status.detail, 3);

    Raise({29});
    rig.camera.FailExchange("RDAL ? 25", Simulator::kAlways);
    EXPECT_EQ(QCX_getAlarms(rig, &all), QC_OK) << "the last group counts, not its details";
    EXPECT_EQ(QCX_getMicroAlarmStatus(rig, &status), QC_ERR_SERIAL);

    rig.camera.Garble("RDAL ? 29", "?\r\n", 2);
    EXPECT_EQ(QCX_getAlarms(rig, &all), QC_ERR_REPLY);
    EXPECT_EQ(QCX_getAlarmStatus(rig, &status), QC_ERR_REPLY);
}

TEST_F(Alarms, AResetGoesThroughEveryGroupAndReportsTheLast)
{
    rig.camera.FailExchange("RDAL 27");
    EXPECT_EQ(QCX_resetAlarmStatus(rig), QC_OK);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("RDAL 27 0\r", "RDAL 29 0\r", "RDAL 31 0\r", "RDAL 26 0\r",
                                                       "RDAL 28 0\r", "RDAL 30 0\r", "RDAL 34 0\r", "RDAL 35 0\r"));
    rig.camera.FailExchange("RDAL 35");
    EXPECT_EQ(QCX_resetAlarmStatus(rig), QC_ERR_SERIAL);
}

} // namespace
} // namespace Testing
