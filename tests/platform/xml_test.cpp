/*
 * Feeds documents to the XML parser both as decoded UTF-16 text and as raw bytes, and checks the
 * tree of names, attributes, text and children that comes back. Malformed documents and those with
 * a document type must give no tree by either way in.
 */
#include "platform/xml.h"

#include "platform/code_page.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace ZRV::Platform
{
namespace
{

std::optional<XmlElement> ParseBytes(const std::string& bytes)
{
    return ParseXmlBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

TEST(Xml, GivesTheSameTreeOnEverySystem)
{
    const auto root = ParseXmlText(u"<?xml version='1.0'?><!-- before -->"
                                   u"<rules a='1 &lt; 2' b=''> x<item id='7'>\u00E9&amp;</item><!-- note -->"
                                   u"<item><![CDATA[<y>]]><leaf/></item></rules>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, u"rules");
    EXPECT_EQ(root->attributes, (decltype(root->attributes){{u"a", u"1 < 2"}, {u"b", u""}}));
    EXPECT_EQ(root->text, u" x\u00E9&<y>");
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].attributes.at(u"id"), u"7");
    EXPECT_EQ(root->children[0].text, u"\u00E9&");
    EXPECT_EQ(root->children[1].children.at(0).name, u"leaf");
}

TEST(Xml, BytesFollowTheEncodingThatTheyDeclareAndDecodedTextDoesNot)
{
    const std::string latin = "<?xml version='1.0' encoding='ISO-8859-1'?>";
    // The same letter arrives as one Latin-1 byte, as two UTF-8 bytes after a byte order mark, and
    // as UTF-16 after its mark.
    for (const std::string& bytes : {latin + "<a>\xE9</a>", std::string("\xEF\xBB\xBF<a>\xC3\xA9</a>"),
                                     Testing::Utf16Bytes(u"\uFEFF<a>\u00E9</a>")})
        EXPECT_EQ(ParseBytes(bytes).value_or(XmlElement()).text, u"\u00E9") << bytes;

    for (const std::u16string encoding : {u"UTF-8", u"UTF-16", u"ISO-8859-1"})
    {
        const auto root = ParseXmlText(u"<?xml version='1.0' encoding='" + encoding + u"'?><a>\u00E9</a>");
        EXPECT_EQ(root.value_or(XmlElement()).text, u"\u00E9") << Narrow(encoding);
    }
}

TEST(Xml, RefusesWhatIsMalformedOrDeclaresEntities)
{
    // The file exists, so the refusals below cannot come from a missing one.
    Testing::WriteFile("secret.txt", "secret");
    std::string bottomless;
    // No tag is closed, so this is malformed at any depth; a parser that recursed once per level
    // could run out of stack before finding that out.
    for (int depth = 0; depth < 100000; ++depth)
        bottomless += "<a>";

    for (const std::string& document : std::vector<std::string>{
             "", "text", "<a>", "<a></b>", "<a/><b/>", "<a>&e;</a>", bottomless,
             "<!DOCTYPE a [<!ENTITY e SYSTEM 'secret.txt'>]><a>&e;</a>", "<!DOCTYPE a [<!ENTITY e 'inner'>]><a>&e;</a>",
             "<!DOCTYPE a SYSTEM 'secret.txt'><a/>"})
    {
        EXPECT_FALSE(ParseXmlText(Widen(document))) << document.substr(0, 80);
        EXPECT_FALSE(ParseBytes(document)) << document.substr(0, 80);
    }
}

} // namespace
} // namespace ZRV::Platform
