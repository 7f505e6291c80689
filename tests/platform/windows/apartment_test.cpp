/*
 * Parses small XML texts on a thread without a COM apartment, then inside each kind of apartment,
 * and checks after each parse that the thread's apartment state is what it was before.
 */
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <objbase.h>

namespace ZRV::Platform
{
namespace
{

bool IsInAnApartment()
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    // The call fails on a thread that has no apartment, so success alone answers the question.
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier));
}

TEST(Xml, IsReadInEveryApartmentAndLeavesComAsItWas)
{
    EXPECT_TRUE(ParseXmlText(u"<a/>"));
    EXPECT_FALSE(IsInAnApartment());

    for (const DWORD apartment : {COINIT_MULTITHREADED, COINIT_APARTMENTTHREADED})
    {
        ASSERT_EQ(CoInitializeEx(nullptr, apartment), S_OK);
        EXPECT_EQ(ParseXmlText(u"<role>slave</role>").value().text, u"slave");
        EXPECT_TRUE(IsInAnApartment());
        CoUninitialize();
        EXPECT_FALSE(IsInAnApartment());
    }
}

} // namespace
} // namespace ZRV::Platform
