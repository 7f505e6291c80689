/*
 * Writes small semicolon-separated files and reads them back through CConfig and CSection,
 * covering line splitting, number conversion, saving and the search for a file by name. Numbers
 * stay text inside a section and are converted when asked for, so the locale at that moment
 * matters. PlaceOf turns the search into a value: each candidate file states its own place, and
 * the text that comes back tells which one was opened.
 */
#include "foundation/config.h"

#include "support/child_process.h"
#include "support/decimal_comma.h"
#include "support/files.h"

namespace ZRV
{
namespace
{

using namespace Testing;
using Values = CSection::Values;

std::unique_ptr<CConfig> OpenWith(std::string_view content)
{
    return CConfig::Open(WriteFile("file.csv", content).c_str());
}

/// What the file that a name leads to says about its place.
std::string PlaceOf(const char* name)
{
    // This start value survives when no file or no such key is found.
    std::string place = "nowhere";
    ReadConfigSection("file", name).GetValue("place", place);
    return place;
}

TEST(Config, SplitsLinesWithoutTrimmingAndSkipsMalformedOnes)
{
    // A line needs a section, a key and a value; the value ends at the next semicolon, so "a;b" is
    // cut to "a". A later duplicate wins. The # marks a comment only as the very first character,
    // which makes " #x" a section name, and an empty section name is accepted.
    const auto config = OpenWith("# a;comment;1\r\n\r\nno semicolon\none;semicolon\r\n"
                                 "s;twice;1\ns;twice;2\r\ns;empty;\r\ns;Cut;a;b\ns; k ; # v \n"
                                 ";key;unnamed\n #x;key;no comment\ns;last;no line end");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetSection("s")->GetValues(),
              (Values{{"twice", "2"}, {"empty", ""}, {"Cut", "a"}, {" k ", " # v "}, {"last", "no line end"}}));
    EXPECT_EQ(config->GetSection("S"), nullptr);

    // Sections are ordered by name: "", " #x", "s". Index 3 is therefore the first one past the
    // end.
    EXPECT_EQ(config->GetSectionAt(0)->GetName(), "");
    EXPECT_EQ(config->GetSectionAt(1)->GetName(), " #x");
    EXPECT_EQ(config->GetSectionAt(3), nullptr);
    EXPECT_EQ(config->GetSectionAt(-1), nullptr);

    EXPECT_FALSE(config->Load("missing.csv"));
    // A failed Load also drops the sections read before.
    EXPECT_EQ(config->GetSectionAt(0), nullptr);
}

TEST(Config, ReadsNumbersAsTheCLibraryDoes)
{
    // Integers take their base from the prefix: 0x3AB is 939, 010 is octal 8, and 08 stops at the
    // 8 and gives 0. Reals read the same 010 as 10. Integers out of range are clamped, so
    // 4294967297 gives INT32_MAX and does not wrap to 1.
    const std::tuple<const char*, int32_t, double> cases[] = {{"0x3AB", 939, 939},
                                                              {"010", 8, 10},
                                                              {"08", 0, 8},
                                                              {" -2.5e1 mm", -2, -25},
                                                              {"", 0, 0},
                                                              {"word", 0, 0},
                                                              {"4294967297", INT32_MAX, 4294967297.0},
                                                              {"-4294967297", INT32_MIN, -4294967297.0}};
    CSection section;
    int32_t integer = -1;
    double real = -1;
    EXPECT_FALSE(section.GetInt("key", &integer) || section.GetDouble("key", &real));
    // A missing key leaves both outputs at -1, hence the sum of -2.
    EXPECT_EQ(integer + real, -2);

    for (const auto& [text, expectedInteger, expectedReal] : cases)
    {
        section.SetValue("key", text);
        EXPECT_TRUE(section.GetInt("key", &integer) && section.GetDouble("key", &real));
        EXPECT_EQ(integer, expectedInteger) << text;
        EXPECT_EQ(real, expectedReal) << text;
    }
    // With a null output the call just tells whether the key is there.
    EXPECT_TRUE(section.GetInt("key", nullptr) && section.GetDouble("key", nullptr));
}

TEST(Config, ReadsRealsWithAPointOrACommaInEveryLocale)
{
    const std::pair<const char*, double> cases[] = {
        {"1000.75", 1000.75}, {"1000,75", 1000.75}, {"-1,25", -1.25}, {" +2,5e1 mm", 25}, {"0x3AB", 939}, {",5", 0.5},
    };
    // Runs once in the starting locale and once under a decimal comma, with the same expected
    // numbers.
    const auto readAll = [&] {
        CSection section;
        for (const auto& [text, expected] : cases)
        {
            section.SetValue("key", text);
            double real = -1;
            EXPECT_TRUE(section.GetDouble("key", &real));
            EXPECT_EQ(real, expected) << text << (DecimalComma::IsOn() ? " with a decimal comma" : "");
        }
    };
    readAll();

    // Declared outside the block so that the text written under the comma locale outlives that
    // locale.
    CSection written;
    {
        const DecimalComma comma;
        if (!DecimalComma::IsOn())
            GTEST_SKIP() << "This system has no locale with a decimal comma.";
        readAll();
        written.SetDouble("key", 1234.5);
    }
    // Written as the application's locale has it, and read the same without that locale.
    double real = 0;
    EXPECT_TRUE(written.GetDouble("key", &real));
    EXPECT_EQ(real, 1234.5);
    std::string text;
    written.GetValue("key", text);
    EXPECT_EQ(text, "1234,500000");
}

TEST(Config, SavesSortedLinesWithoutComments)
{
    // Upper case sorts before lower case, so Z comes ahead of z. The "100%d" must come out
    // unchanged, which it would not if a value were used as a format.
    const auto config = OpenWith("# lost\nb;z;1\nb;Z;100%d\na;k;v\n");
    config->GetSection("a")->SetDouble("angle", -1.0 / 3);
    // A value set on the configuration itself belongs to no section line and is left out of the
    // file.
    config->SetValue("of the root", "not written");
    ASSERT_TRUE(config->Save(config->GetPath().c_str()));
    EXPECT_EQ(ReadFile("file.csv"), "a;angle;-0.333333;\r\na;k;v;\r\nb;Z;100%d;\r\nb;z;1;\r\n");
    EXPECT_FALSE(config->Save("missing\\file.csv"));
}

TEST(Config, IsLookedForInTheSdkFolderAndThenBesideTheExecutable)
{
    // When this returns true the child does the work, and the parent has nothing left to check.
    if (RerunInChild({.staged = true}))
        return;
    // A plain name is not looked for in the current folder; an explicit ".\" is needed for that.
    WriteFile("config.csv", "file;place;current folder");
    EXPECT_EQ(CConfig::Open("config.csv"), nullptr);
    EXPECT_EQ(PlaceOf(".\\config.csv"), "current folder");

    // The file beside the executable has to come first: once the SDK folder has one, that one wins
    // and the fallback can no longer be seen.
    WriteFile(ExecutablePath().parent_path() / "config.csv", "file;place;executable");
    EXPECT_EQ(PlaceOf("\\config.csv"), "executable");
    WriteFile(SdkFolder() / "config.csv", "file;place;SDK");
    EXPECT_EQ(PlaceOf("config.csv"), "SDK");
    EXPECT_EQ(PlaceOf("\\config.csv"), "SDK");
}

TEST(Config, IsReadByItsExtensionInAnyCase)
{
    EXPECT_EQ(PlaceOf(WriteFile("a.CsV", "file;place;here").c_str()), "here");
    // In "b.csv/a" the extension belongs to the folder, so the file itself has none.
    for (const char* name : {"a.ini", "a.csv.bak", "b.csv/a"})
        EXPECT_EQ(PlaceOf(WriteFile(name, "file;place;here").c_str()), "nowhere") << name;
}

} // namespace
} // namespace ZRV
