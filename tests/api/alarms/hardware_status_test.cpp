#include "api/support/rig.h"

namespace Testing
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int32_t kUntouched = -77;

/// The record as an application built with another header sees it.
using Words = std::array<int32_t, 32>;

Words Untouched(uint32_t mask)
{
    Words words;
    words.fill(kUntouched);
    words.back() = mask;
    return words;
}

/// Every variable reads 1000 more than its number.
Words Query(const Rig& rig, uint32_t mask, int32_t expectedResult = QC_OK)
{
    for (int variable = 0; variable <= 53; ++variable)
        rig.camera.Set("ST " + std::to_string(variable), 1000 + variable);
    auto record = std::bit_cast<HardwareStatusRecord>(Untouched(mask));
    EXPECT_EQ(QCX_getHardwareStatus(rig, &record), expectedResult);
    return std::bit_cast<Words>(record);
}

TEST(HardwareStatus, EachBitReadsItsVariablesInOrderIntoTheirFields)
{
    struct Value
    {
        int variable;
        size_t offset;
    };
    struct Case
    {
        Model model;
        uint32_t mask;
        std::vector<Value> values;
    };
    for (const auto& [model, mask, values] : std::vector<Case>{
             {Model::KorvexM, 0xFFFFFF80, {}},
             {Model::KorvexM, 1, {{0, 0x00}, {18, 0x30}, {36, 0x54}, {35, 0x58}, {34, 0x5C}, {33, 0x60}}},
             {Model::KorvexM, 2, {{8, 0x10}, {13, 0x1C}, {14, 0x20}, {28, 0x4C}, {38, 0x64}}},
             {Model::KorvexM, 4, {{9, 0x0C}, {17, 0x2C}, {27, 0x48}, {37, 0x68}}},
             {Model::KorvexM, 8, {{5, 0x04}, {11, 0x14}, {21, 0x34}, {30, 0x50}, {25, 0x40}}},
             {Model::KorvexM, 16, {{6, 0x08}, {12, 0x18}, {16, 0x28}, {22, 0x38}, {39, 0x6C}, {26, 0x44}}},
             {Model::KorvexU, 32 | 64, {{49, 0x70}, {52, 0x74}, {53, 0x78}}},
             {Model::Scanning, 32, {{23, 0x3C}, {50, 0x70}}},
             {Model::Demonstrator, 32, {}}})
    {
        const Rig rig(SmallCamera(model), Rig::Start::Configured);
        Words expected = Untouched(mask);
        std::vector<std::string> queries;
        for (const auto [variable, offset] : values)
        {
            expected[offset / 4] = 1000 + variable;
            queries.push_back((variable < 10 ? "ST ? 0" : "ST ? ") + std::to_string(variable) + "\r");
        }
        if (model == Model::Scanning)
            expected[0x24 / 4] = -1;
        EXPECT_EQ(Query(rig, mask), expected) << mask;
        EXPECT_EQ(rig.camera.TakeCommands(), queries);
    }
}

TEST(HardwareStatus, TheFirstFailedReadEndsTheQuery)
{
    const Rig rig(SmallCamera(Model::Scanning), Rig::Start::Configured);
    rig.camera.Garble("ST ? 18", "ST 18\r\n");
    Words expected = Untouched(0x7F);
    expected[0] = 1000;
    EXPECT_EQ(Query(rig, 0x7F, QC_ERR_REPLY), expected);
    EXPECT_THAT(rig.camera.TakeCommands(), ElementsAre("ST ? 00\r", "ST ? 18\r"));
}

TEST(HardwareStatus, OnlyTheAllowedVariablesCanBeSet)
{
    const Rig rig(SmallCamera(Model::KorvexM), Rig::Start::Configured);
    for (HardwareStatusValue value{0, -5}; value.id < 200; ++value.id)
        EXPECT_THAT(QCX_setHardwareStatus(rig, &value), testing::AnyOf(QC_OK, QC_ERR_ARGUMENT));
    EXPECT_THAT(rig.camera.TakeCommands(),
                ElementsAre("ST  4 -5\r", "ST 10 -5\r", "ST 20 -5\r", "ST 24 -5\r", "ST 29 -5\r", "ST 40 -5\r",
                            "ST 41 -5\r", "ST 49 -5\r", "ST 51 -5\r"));

    for (const HardwareStatusValue refused : {HardwareStatusValue{5, 1}, {4, 10000000}})
        EXPECT_EQ(QCX_setHardwareStatus(rig, &refused), QC_ERR_ARGUMENT);
    EXPECT_THAT(rig.camera.TakeCommands(), IsEmpty());
}

} // namespace
} // namespace Testing
