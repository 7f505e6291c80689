// The profiles and camera types on offer. The hardware mask is read once, and each test is a process of its own.
#include "api/support/rig.h"

namespace Testing
{
namespace
{

using testing::ElementsAre;

// Asks for one index below the first profile and for some past the last, so a range that is open
// at either end would show. The text and the mask may be null, the keyword may not.
std::vector<int32_t> ListProfiles()
{
    std::vector<int32_t> offered;
    char keyword[32];
    for (int32_t index = -1; index <= 12; ++index)
        if (QC_getAvailableProfile(index, keyword, sizeof keyword, nullptr, 0, nullptr) == 0)
            offered.push_back(index);
    return offered;
}

// The number of masks found so far is the next index, and the first refusal ends the loop. This
// relies on the indices on offer having no gaps.
std::vector<uint32_t> ListCameraTypeMasks()
{
    std::vector<uint32_t> masks;
    for (uint32_t mask = 0; QC_getAvailableCameraType(static_cast<uint32_t>(masks.size()), nullptr, 0, &mask) == 0;)
        masks.push_back(mask);
    return masks;
}

// Listing the profiles fixes the mask while no file exists. The file written afterwards comes too
// late, and the types lack 0x400.
TEST(Offers, AskingForProfilesFirstHidesTheKorvexUForGood)
{
    EXPECT_THAT(ListProfiles(), ElementsAre(0, 1, 2, 3, 4, 6, 7, 8, 9, 10));
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x7FF;\n");
    EXPECT_THAT(ListCameraTypeMasks(), ElementsAre(0, 0x1, 0x2, 0x8, 0x80, 0xA0, 0x1C, 0x114, 0x200));
}

// Now the types are asked for first, and 0x400 is among them. The profiles follow that answer and
// gain index 11.
TEST(Offers, AskingForCameraTypesFirstShowsIt)
{
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;-5;\n");
    EXPECT_THAT(ListCameraTypeMasks(), ElementsAre(0, 0x1, 0x2, 0x8, 0x80, 0xA0, 0x1C, 0x114, 0x200, 0x400));
    EXPECT_THAT(ListProfiles(), ElementsAre(0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11));
}

// Profile 3 carries the mask 0x16, as the next test shows. It shares only the bit 0x4 with 0x44,
// and that suffices.
TEST(Offers, OneBitInCommonWithTheMaskIsEnough)
{
    WriteFile(SdkFolder() / "config.csv", "hardware;mask;0x44;\n");
    EXPECT_THAT(ListProfiles(), ElementsAre(0, 3, 5, 8, 9));
}

TEST(Offers, ANameIsTranslatedAndCutButAKeywordIsNot)
{
    char keyword[12] = "untouched";
    char text[16] = "";
    uint32_t mask = 0;
    // The keyword has 11 characters and needs a twelfth byte for its end. One byte less is refused
    // and leaves the buffer alone, whereas the text below is cut to four characters and its end.
    EXPECT_EQ(QC_getAvailableProfile(3, keyword, 11, text, sizeof text, &mask), -13);
    EXPECT_STREQ(keyword, "untouched");
    EXPECT_EQ(QC_getAvailableProfile(3, keyword, 12, text, 5, &mask), 0);
    EXPECT_STREQ(keyword, "*QUORVAN_II");
    EXPECT_STREQ(text, "Quor");
    EXPECT_EQ(mask, 0x16U);

    for (const auto& [language, name] :
         {std::pair{Language::EnglishUs, "Unknown"}, {Language::French, "Inconnu"}, {Language::EnglishUk, "Unknown"}})
    {
        // Going back to English after French shows that the name is looked up at each call, not
        // kept from the first.
        SetLanguage(language);
        EXPECT_EQ(QC_getAvailableCameraType(0, text, sizeof text, nullptr), 0);
        EXPECT_STREQ(text, name);
    }

    uint32_t index = 0;
    // Case does not matter, and the first match wins: profile 3 has this keyword too, but 1 is the
    // answer. The shorter keyword below is refused, so a mere beginning does not match.
    EXPECT_EQ(QC_getIndexFromProfileName("*quorvan_ii", &index), 0);
    EXPECT_EQ(index, 1U);
    EXPECT_EQ(QC_getIndexFromProfileName("*QUORVAN", &index), -7);
}

TEST(Offers, TheHardwareTypeIsReportedWithItsFlagsUntilItIsForgotten)
{
    CameraSettings settings = SmallCamera(Model::Scanning);
    settings.flag = 7;
    settings.revision = 1;
    const Rig rig(settings, Rig::Start::Unconfigured);
    EXPECT_EQ(QCX_getHardwareType(rig), 0U);
    EXPECT_EQ(QCX_setHardwareType(rig), -7);
    ASSERT_EQ(rig.Configure(), 0);
    EXPECT_EQ(QCX_getHardwareType(rig), 0x16U);
    // The call reports -2 and yet takes effect: the type reads 0 afterwards, while the device
    // record stays alive.
    EXPECT_EQ(QCX_setHardwareType(rig), -2);
    EXPECT_EQ(QCX_getHardwareType(rig), 0U);
    EXPECT_EQ(Simulator::Link().Live().records, 1U);
}

} // namespace
} // namespace Testing
