/*
 * Checks how a loaded profile converts between temperatures and 16-bit pixel values through the
 * law pixel = a T^2 + b T + c. Each test packs a law into chunk bytes, writes them out as a
 * profile, loads that through the library and compares statuses and answers. Outputs are usually
 * preset to a marker value, so a call that fails must also be seen to leave them alone.
 */
#include "chunks.h"

namespace Testing
{
namespace
{

struct Law
{
    // Braced initialisers follow the order of the fields, so a fourth number is the median, and a
    // fifth and sixth are the minimum and maximum.
    double a, b, c;
    int32_t median = 25;
    int32_t minimum = -30;
    int32_t maximum = 120;
};

using LoadedProfile = std::unique_ptr<QC_TemperatureProfile, decltype(&PROF_free)>;

// The handle is owned from here on, so a profile made within a call expression lives until that
// whole statement ends.
LoadedProfile Load(const std::string& chunks)
{
    QC_Profile profile = nullptr;
    EXPECT_EQ(PROF_load(WriteProfile(chunks).c_str(), &profile), QC_OK);
    return {profile, PROF_free};
}

std::string LawChunk(const Law& law)
{
    // The packed order is not that of the struct: the range comes first, then the coefficients
    // from c down to a.
    return Chunk(kTemperatureLaw, Packed(law.minimum, law.median, law.maximum, law.c, law.b, law.a));
}

TEST(Temperature, AProfileTellsItsRangeAndLogsItsScript)
{
    const auto profile = Load(Chunk(kScript, "GAIN 2\r") + LawChunk({0.5, 10, 1000}));
    int32_t lowest = 0, median = 0, highest = 0;
    EXPECT_EQ(PROF_getMinTemperatureValue(profile.get(), &lowest), QC_OK);
    EXPECT_EQ(PROF_getMedTemperatureValue(profile.get(), &median), QC_OK);
    EXPECT_EQ(PROF_getMaxTemperatureValue(profile.get(), &highest), QC_OK);
    EXPECT_EQ(std::tuple(lowest, median, highest), std::tuple(-30, 25, 120));
    EXPECT_EQ(ReadScriptLog(), "GAIN 2\r");
}

TEST(Temperature, BecomesAPixelValueWithinSixteenBits)
{
    // At 20 the law gives 200 + 200 + 1000 = 1400; at -3 it gives 974.5, whose fraction is cut.
    // 400 is above the maximum of 120, yet is worked out as 85000 and then held at 65535. The laws
    // with 1e300 overflow a double to infinity and must still end at a limit.
    const std::tuple<Law, int32_t, uint16_t> cases[] = {
        {{0.5, 10, 1000}, 20, 1400}, {{0.5, 10, 1000}, -3, 974}, {{0.5, 10, 1000}, 400, 65535},
        {{0, 1, -0.3}, -5, 0},       {{-1e300, 0, 0}, 99999, 0}, {{1e300, 0, 0}, 99999, 65535},
    };
    for (const auto& [law, temperature, expected] : cases)
    {
        uint16_t pixel = 7;
        EXPECT_EQ(PROF_temperature2PixelValue(Load(LawChunk(law)).get(), temperature, &pixel), QC_OK);
        EXPECT_EQ(pixel, expected) << temperature;
    }
}

TEST(Temperature, IsTheRootNearerTheMedianOrAFailure)
{
    constexpr int32_t kUntouched = 777;
    // The midpoint of -40 and 20 is -10: a median of -11 picks -40, and at -10 the tie goes to the
    // larger root. INT32_MIN makes the distance to 20 exceed 32 bits. 949 is below the law's
    // lowest value, 950 at T = -10, so no root exists; 1400 / 1e-30 does not fit the result.
    const std::tuple<Law, uint16_t, int32_t> cases[] = {
        // The roots are -40 and 20.
        {{0.5, 10, 1000, 25}, 1400, 20},
        {{0.5, 10, 1000, -11}, 1400, -40},
        {{0.5, 10, 1000, -10}, 1400, 20},
        {{0.5, 10, 1000, INT32_MIN}, 1400, -40},
        {{0, 10, 1000}, 1255, 25},
        {{0, 10, 1000}, 745, -25},
        {{0.5, 10, 1000}, 949, kUntouched},
        {{0, 1e-30, 0}, 1400, kUntouched},
        // The roots are -20 and 40, and the second is the one of the larger sign.
        {{0.5, -10, 1000, 10}, 1400, 40},
    };
    for (const auto& [law, pixel, expected] : cases)
    {
        int32_t temperature = kUntouched;
        EXPECT_EQ(PROF_pixelValue2Temperature(Load(LawChunk(law)).get(), pixel, &temperature),
                  expected == kUntouched ? QC_ERR_FAILED : QC_OK);
        EXPECT_EQ(temperature, expected);
    }
}

TEST(Temperature, OfANearlyStraightLawLosesNothingToRounding)
{
    constexpr int32_t kNone = 777;
    // a T^2 + 100 T + 30000 is 1000 at -290 for a = 0. The root nearer the median of 0, worked out to 400 digits and
    // cut toward zero; the other is -1648 for 0.05, and beyond 32 bits for 1e-9 and less.
    const std::pair<double, int32_t> cases[] = {
        {0.5, kNone},  {0.05, -351},  {1e-3, -290},   {1e-6, -290}, {1e-9, -290},
        {1e-12, -290}, {1e-15, -290}, {1e-300, -290}, {0, -290},    {-1e-9, -289},
    };
    // For a = 1e-300 the textbook -b + sqrt(b^2 - 4ac) comes to 100 - 100 = 0 and loses the root
    // at -290. Turning the sign of b moves that cancellation to the other root, so both signs are
    // tried.
    for (const auto& [a, expected] : cases)
        for (const double sign : {1.0, -1.0})
        {
            // With -100 T the law is the same turned about T = 0, and so are its roots.
            const auto profile = Load(LawChunk({a, sign * 100, 30000, 0}));
            int32_t temperature = kNone;
            EXPECT_EQ(PROF_pixelValue2Temperature(profile.get(), 1000, &temperature),
                      expected == kNone ? QC_ERR_FAILED : QC_OK);
            EXPECT_EQ(temperature, expected == kNone ? kNone : static_cast<int32_t>(sign) * expected)
                << "a " << a << ", b " << sign * 100;
        }
}

TEST(Temperature, ALawThatMeansNothingIsTakenAsNone)
{
    // Besides coefficients that are not finite, these are flat laws, which tie no temperature to a
    // pixel value, and a minimum of 121 above a maximum of 120.
    const Law laws[] = {{NAN, 1, 1},      {1, NAN, 1},       {1, 1, NAN},
                        {INFINITY, 1, 1}, {1, -INFINITY, 1}, {1, 1, INFINITY},
                        {0, 0, 1000},     {0, -0.0, 0},      {0.5, 10, 1000, 25, 121, 120}};
    for (const Law& law : laws)
    {
        const auto profile = Load(LawChunk(law));
        ASSERT_NE(profile, nullptr);
        int32_t temperature = 7;
        uint16_t pixel = 7;
        EXPECT_EQ(PROF_getMinTemperatureValue(profile.get(), &temperature), QC_ERR_NOT_READY);
        EXPECT_EQ(PROF_getMedTemperatureValue(profile.get(), &temperature), QC_ERR_NOT_READY);
        EXPECT_EQ(PROF_getMaxTemperatureValue(profile.get(), &temperature), QC_ERR_NOT_READY);
        EXPECT_EQ(PROF_temperature2PixelValue(profile.get(), 20, &pixel), QC_ERR_NOT_READY);
        EXPECT_EQ(PROF_pixelValue2Temperature(profile.get(), 1400, &temperature), QC_ERR_NOT_READY);
        EXPECT_EQ(std::pair(temperature, pixel), std::pair(7, uint16_t{7})) << law.a << " " << law.b << " " << law.c;
    }

    // A range of one temperature, and a law that does not take a square, still mean something.
    int32_t lowest = 0;
    EXPECT_EQ(PROF_getMinTemperatureValue(Load(LawChunk({0.5, 10, 1000, 25, 25, 25})).get(), &lowest), QC_OK);
    EXPECT_EQ(lowest, 25);
    uint16_t pixel = 0;
    EXPECT_EQ(PROF_temperature2PixelValue(Load(LawChunk({0, 1e-30, 0})).get(), 1, &pixel), QC_OK);
}

TEST(Temperature, NeedsAFileAWholeLawAndSomewhereToAnswer)
{
    const auto sound = Load(LawChunk({1, 1, 1}));
    QC_Profile profile = sound.get();
    // A failed load clears the handle passed in; the profile itself stays owned by the other
    // variable.
    EXPECT_EQ(PROF_load("missing.profile", &profile), QC_ERR_FAILED);
    EXPECT_EQ(profile, nullptr);
    EXPECT_EQ(PROF_load(nullptr, &profile), QC_ERR_ARGUMENT);
    EXPECT_EQ(PROF_load("camera.profile", nullptr), QC_ERR_ARGUMENT);
    EXPECT_EQ(PROF_free(nullptr), QC_OK);

    int32_t temperature = 0;
    EXPECT_EQ(PROF_getMinTemperatureValue(nullptr, &temperature), QC_ERR_ARGUMENT);
    EXPECT_EQ(PROF_pixelValue2Temperature(sound.get(), 1, nullptr), QC_ERR_ARGUMENT);
    // The law takes three 32-bit integers and three doubles, 36 bytes, so 35 are one too few, and
    // the chunk that follows must not supply the last. The missing law is reported ahead of the
    // null output.
    for (const std::string& chunks : {std::string(), LawChunk({1, 1, 1}).substr(0, 43),
                                      Chunk(kTemperatureLaw, std::string(35, 1)) + Chunk(kGain, Packed(1))})
        EXPECT_EQ(PROF_temperature2PixelValue(Load(chunks).get(), 1, nullptr), QC_ERR_NOT_READY);
}

} // namespace
} // namespace Testing
