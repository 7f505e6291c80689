/*
 * Checks how the compass, clinometer, GPS and time readings are taken from an image footer, and
 * when a change in them is flagged. Update takes a whole footer, the getters hand out the current
 * records, and GetChangeFlags compares the last footer with the one before it. Thresholds come
 * from a CSV file in the SDK folder.
 */
#include "status/peripherics.h"
#include "support/files.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

namespace ZRV::SDK
{
namespace
{

using namespace testing;
using Footer = std::array<uint8_t, 448>;

TEST(Peripherics, RecordsStartEmptyAndTakeTheirFieldsFromTheFooter)
{
    Peripherics_private peripherics;
    GpsTimeRecord gps;
    peripherics.GetGpsTime(&gps);
    const GpsTimeRecord initial{.latitude = 10};
    EXPECT_EQ(std::memcmp(&gps, &initial, sizeof gps), 0);
    EXPECT_EQ(peripherics.GetChangeFlags(), 0);
    peripherics.GetCompass(nullptr);
    peripherics.GetClinometer(nullptr);
    peripherics.GetGpsTime(nullptr);

    // Each byte holds its own offset.
    Footer footer;
    std::iota(footer.begin(), footer.end(), uint8_t{0});
    // Together with the byte before it this makes 0xE848. The low 12 bits are a signed tilt, 0x848
    // - 0x1000 = -1976, and the top four are a signed number too, where 0xE is -2.
    footer[0x49] = 0xE8;
    peripherics.Update(footer);

    CompassRecord compass;
    ClinometerRecord clinometer;
    peripherics.GetCompass(&compass);
    peripherics.GetClinometer(&clinometer);
    peripherics.GetGpsTime(&gps);
    EXPECT_EQ(peripherics.GetStatusWord(), 0x1110);
    EXPECT_THAT(compass, FieldsAre(0x5150, 0x5352, 0x5554, 0x5756));
    EXPECT_THAT(clinometer, FieldsAre(0x848 - 0x1000, -2, 0x4B4A, 0x4D4C, 0x4F4E));
    const GpsTimeRecord expected{0x5958,     0x5B5A,     0x5F5E5D5C, 0x63626160,       0x67666564, 0x6B6A6968,
                                 0x6F6E6D6C, 0x73727170, 0x77767574, 0x7B7A7978,       0x7D7C,     0x7E,
                                 0x7F,       0x828180,   0x858483,   0x8786 - 0x10000, 0xB9B8,     0xBBBA};
    EXPECT_EQ(std::memcmp(&gps, &expected, sizeof gps), 0);
}

TEST(Peripherics, AReadingIsFlaggedOnlyPastItsThreshold)
{
    struct Case
    {
        const char* line;
        size_t offset;
        size_t size;
        int64_t before, after;
        uint32_t flags;
    };
    // Flag 1 is the compass, 2 the GPS, 4 the clinometer and 8 the time. Compass readings count in
    // tenths: with a threshold of 0.5, 100 to 105 is not past it but 100 to 94 is, and 3599 to 0
    // is not treated as a wrap. Positions compare in whole millions: with a threshold of 1, a move
    // of 1,999,999 counts as 1 and 2,000,000 as 2. The time's default threshold is 1, so 7 to 8
    // passes unflagged and 7 to 5 does not.
    const Case cases[] = {
        {"", 0x50, 2, 100, 101, 1},
        {"", 0x56, 2, 0, 9, 0},
        {"Compass;heading;0.5", 0x50, 2, 100, 105, 0},
        {"Compass;heading;0.5", 0x50, 2, 100, 94, 1},
        {"Compass;heading;0.5", 0x50, 2, 3599, 0, 1},
        {"Compass;heading;4000", 0x50, 2, 0, 40000, 0},
        {"Compass;pitch;2", 0x52, 2, -10, 10, 0},
        {"Compass;pitch;2", 0x52, 2, -10, 11, 1},
        {"Compass;roll;2", 0x54, 2, -10, 10, 0},
        {"Compass;roll;2", 0x54, 2, -10, 11, 1},
        {"", 0x48, 2, 1, 0x0FFF, 4},
        {"", 0x48, 2, 1, 0xF001, 0},
        // The tilt, the temperature and the range code. Full scale at range 1 is 1.35 radians from end to end.
        {"Clinometer;tilt;1", 0x48, 6, 0x0000'00C5'0800, 0x0000'00C5'07FF, 0},
        {"Clinometer;tilt;1", 0x48, 6, 0x0001'00C5'0800, 0x0001'00C5'07FF, 4},
        {"", 0x48, 6, 0x0002'00C5'0800, 0x0001'00C5'07FF, 0},
        {"", 0x60, 4, 0, 999'999, 0},
        {"", 0x64, 4, 0, -1'000'000, 2},
        {"GPS;latitude;1", 0x60, 4, 0, 1'999'999, 0},
        {"GPS;latitude;1", 0x60, 4, 0, 2'000'000, 2},
        {"GPS;longitude;1", 0x64, 4, 0, 1'999'999, 0},
        {"", 0x60, 4, 0, INT32_MIN, 2},
        {"", 0x60, 4, INT32_MAX, INT32_MIN, 0},
        {"", 0x5C, 4, 7, 8, 0},
        {"", 0x5C, 4, 7, 5, 8},
        {"", 0x5C, 4, 0xFFFFFFFF, 0, 8},
        {"Time;date;0", 0x5C, 4, 7, 8, 8},
        // A negative threshold is 0: every move counts, and a reading that stays is never flagged.
        {"Compass;heading;-0.5", 0x50, 2, 100, 101, 1},
        {"Compass;pitch;-2", 0x52, 2, -10, -9, 1},
        {"Clinometer;tilt;-1", 0x48, 2, 1, 0x0FFF, 4},
        {"GPS;latitude;-1", 0x60, 4, 0, 999'999, 0},
        {"GPS;longitude;-1", 0x64, 4, 0, 1'000'000, 2},
        {"Time;date;-1", 0x5C, 4, 7, 8, 8},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(&each - cases);
        // Written before the object is made, so that its thresholds are in place by then. An empty
        // line leaves the defaults.
        Testing::WriteFile(Testing::SdkFolder() / "peripherics.csv", std::string(each.line) + ";\n");
        Peripherics_private peripherics;
        Footer footer{};
        for (const int64_t value : {each.before, each.after})
        {
            // Copies the low bytes of the number, which relies on a little-endian machine;
            // negative values keep their two's complement form.
            std::memcpy(&footer[each.offset], &value, each.size);
            peripherics.Update(footer);
        }
        // Only the step from `before` to `after` counts. The first Update may have raised flags of
        // its own, and the second replaces them.
        EXPECT_EQ(peripherics.GetChangeFlags(), each.flags);
        peripherics.Update(footer);
        EXPECT_EQ(peripherics.GetChangeFlags(), 0);
    }
}

TEST(Peripherics, TiltFollowsTheRangeAndTheTemperature)
{
    EXPECT_NEAR(ClinometerTilt(2000, 197, 0), 0.3102028216, 1e-9);
    EXPECT_NEAR(ClinometerTilt(-2000, 130, 1), -0.6575594271, 1e-9);
    // Comparisons with NaN are false, which fits the case above where a reading at range code 2 is
    // followed by one at range 1 and no flag is raised.
    EXPECT_TRUE(std::isnan(ClinometerTilt(0, 197, 2)));
}

} // namespace
} // namespace ZRV::SDK
