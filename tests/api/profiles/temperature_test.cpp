#include "chunks.h"

namespace Testing
{
namespace
{

struct Law
{
    double a, b, c;
    int32_t median = 25;
};

using LoadedProfile = std::unique_ptr<QC_TemperatureProfile, decltype(&PROF_free)>;

LoadedProfile Load(const std::string& chunks)
{
    QC_Profile profile = nullptr;
    EXPECT_EQ(PROF_load(WriteProfile(chunks).c_str(), &profile), QC_OK);
    return {profile, PROF_free};
}

std::string LawChunk(const Law& law)
{
    return Chunk(kTemperatureLaw, Packed(-30, law.median, 120, law.c, law.b, law.a));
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
    const std::tuple<Law, int32_t, uint16_t> cases[] = {
        {{0.5, 10, 1000}, 20, 1400}, {{0.5, 10, 1000}, -3, 974}, {{0.5, 10, 1000}, 400, 65535},
        {{0, 1, -0.3}, -5, 0},       {{-1e300, 0, 0}, 99999, 0}, {{NAN, 0, 0}, 1, 65535},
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
    const std::tuple<Law, uint16_t, int32_t> cases[] = {
        // The roots are -40 and 20.
        {{0.5, 10, 1000, 25}, 1400, 20},         {{0.5, 10, 1000, -11}, 1400, -40}, {{0.5, 10, 1000, -10}, 1400, 20},
        {{0.5, 10, 1000, INT32_MIN}, 1400, -40}, {{0, 10, 1000}, 1255, 25},         {{0, 10, 1000}, 745, -25},
        {{0.5, 10, 1000}, 949, kUntouched},      {{0, 0, 1000}, 1400, kUntouched},  {{0, 1e-30, 0}, 1400, kUntouched},
        {{1, NAN, 0}, 1400, kUntouched},
    };
    for (const auto& [law, pixel, expected] : cases)
    {
        int32_t temperature = kUntouched;
        EXPECT_EQ(PROF_pixelValue2Temperature(Load(LawChunk(law)).get(), pixel, &temperature),
                  expected == kUntouched ? QC_ERR_FAILED : QC_OK);
        EXPECT_EQ(temperature, expected);
    }
}

TEST(Temperature, NeedsAFileAWholeLawAndSomewhereToAnswer)
{
    const auto sound = Load(LawChunk({1, 1, 1}));
    QC_Profile profile = sound.get();
    EXPECT_EQ(PROF_load("missing.profile", &profile), QC_ERR_FAILED);
    EXPECT_EQ(profile, nullptr);
    EXPECT_EQ(PROF_load(nullptr, &profile), QC_ERR_ARGUMENT);
    EXPECT_EQ(PROF_load("camera.profile", nullptr), QC_ERR_ARGUMENT);
    EXPECT_EQ(PROF_free(nullptr), QC_OK);

    int32_t temperature = 0;
    EXPECT_EQ(PROF_getMinTemperatureValue(nullptr, &temperature), QC_ERR_ARGUMENT);
    EXPECT_EQ(PROF_pixelValue2Temperature(sound.get(), 1, nullptr), QC_ERR_ARGUMENT);
    for (const std::string& chunks : {std::string(), LawChunk({1, 1, 1}).substr(0, 43),
                                      Chunk(kTemperatureLaw, std::string(35, 1)) + Chunk(kGain, Packed(1))})
        EXPECT_EQ(PROF_temperature2PixelValue(Load(chunks).get(), 1, nullptr), QC_ERR_NOT_READY);
}

} // namespace
} // namespace Testing
