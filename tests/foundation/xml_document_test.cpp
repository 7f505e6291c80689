/*
 * Loads XML from files and from strings, and checks what the selecting functions find in it. The
 * cases cover text encodings, paths that must not match, and the state a failed load leaves
 * behind.
 */
#include "foundation/xml_document.h"

#include "support/files.h"

#include <gtest/gtest.h>

namespace ZRV
{
namespace
{

using namespace Testing;

TEST(XmlDocument, ReadsUtf8AndUtf16Alike)
{
    // The first camera has no connectivity, so the search has to go on to the second. The line
    // break and spaces around the role must not appear in its text.
    const std::u16string text = u"<?xml version='1.0' encoding='UTF-8'?>\r\n<Camera_Interface_Application><camera/>"
                                u"<camera><connectivity><role>\r\n esclav\u00E9 </role></connectivity></camera>"
                                u"</Camera_Interface_Application>\r\n";
    const std::string utf8 = Platform::Narrow(text, CodePage::Utf8);
    // The UTF-16 bytes still carry a declaration that says UTF-8, so the byte order mark has to
    // win over it.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, Utf16Bytes(u'\uFEFF' + text)})
    {
        CXmlDocument document;
        ASSERT_TRUE(document.LoadFile(WriteFile("link.xml", bytes).c_str()));
        const XmlElement* const role = SelectSingleElement(document.SelectConnectivity(), "role");
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(Platform::Widen(GetElementText(*role)), u"esclav\u00E9");
    }
}

TEST(XmlDocument, SelectsOnlyElementsOnTheWholePath)
{
    CXmlDocument document;
    ASSERT_TRUE(document.LoadXml(u"<other id='1'><camera><connectivity> </connectivity></camera></other>"));
    EXPECT_EQ(document.SelectConnectivity(), nullptr);
    // In turn these name an attribute, the same attribute without its sign, an element that is not
    // a direct child, a name in the wrong case, and a text node.
    for (const char* path : {"@id", "id", "connectivity", "Camera", "camera/connectivity/text()"})
        EXPECT_EQ(SelectSingleElement(document.GetRoot(), path), nullptr) << path;
    EXPECT_EQ(SelectSingleElement(nullptr, "camera"), nullptr);
    EXPECT_EQ(GetElementText(*SelectSingleElement(document.GetRoot(), "camera/connectivity")), "");
}

TEST(XmlDocument, IsEmptyAfterAFileThatDoesNotLoad)
{
    WriteFile("empty.xml", "");
    WriteFile("cut.xml", "<a><b>");
    for (const char* path : {"missing.xml", "empty.xml", "cut.xml"})
    {
        CXmlDocument document;
        // A good document goes in first, so that a failed load which kept the old content would be
        // noticed.
        ASSERT_TRUE(document.LoadXml(u"<a/>"));
        EXPECT_FALSE(document.LoadFile(path)) << path;
        EXPECT_EQ(document.GetRoot(), nullptr);
    }
}

} // namespace
} // namespace ZRV
