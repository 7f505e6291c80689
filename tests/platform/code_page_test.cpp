#include "platform/code_page.h"

#include "support/system.h"

#include <gtest/gtest.h>

namespace ZRV::Platform
{
namespace
{

using namespace std::literals;

TEST(CodePage, ConvertsUtf8OfEveryLengthBothWays)
{
    const std::string narrow = "a\0\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\xB7"s;
    const std::u16string wide = u"a\0\u00E9\u20AC\U0001F4F7"s;
    EXPECT_EQ(Widen(narrow, CodePage::Utf8), wide);
    EXPECT_EQ(Narrow(wide, CodePage::Utf8), narrow);
    EXPECT_EQ(Widen({}), u"");
    EXPECT_EQ(Narrow({}), "");
}

TEST(CodePage, ReplacesWhatIsMalformedAndGoesOn)
{
    EXPECT_EQ(Widen("a\xFFz\xC3", CodePage::Utf8), u"a\uFFFDz\uFFFD");
    const std::u16string loneSurrogates{0xDC00, u'z', 0xD800};
    EXPECT_EQ(Narrow(loneSurrogates, CodePage::Utf8), "\xEF\xBF\xBDz\xEF\xBF\xBD");
}

TEST(CodePage, AnsiIsTheSystemsOwn)
{
    const std::string acute = Testing::kOnWindows ? "\xE9" : "\xC3\xA9";
    EXPECT_EQ(Widen(acute), u"\u00E9");
    EXPECT_EQ(Narrow(u"\u00E9"), acute);
}

} // namespace
} // namespace ZRV::Platform
