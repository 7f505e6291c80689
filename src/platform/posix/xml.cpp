/*
 * Turns XML into a tree of plain elements through libxml2. Both entry points share one parser call
 * and differ in who decides the encoding. A recursive walk then copies names, attributes and text
 * out, so nothing in the result points into the document, which is freed on return.
 */
#include "platform/xml.h"

#include "platform/code_page.h"

#include <memory>
#include <mutex>

#include <libxml/parser.h>

namespace ZRV::Platform
{
namespace
{

std::u16string FromXml(const xmlChar* text)
{
    return text != nullptr ? Widen(reinterpret_cast<const char*>(text), CodePage::Utf8) : u"";
}

template <class Node>
std::u16string ReadName(const Node& node)
{
    const bool hasPrefix = node.ns != nullptr && node.ns->prefix != nullptr;
    return hasPrefix ? FromXml(node.ns->prefix) + u':' + FromXml(node.name) : FromXml(node.name);
}

template <class Node>
std::u16string ReadText(const Node& node)
{
    // Attributes can pass as nodes because libxml2 gives both structures the same leading fields.
    // The content is a fresh copy that must be freed, and for an element it includes the text of
    // its descendants.
    const std::unique_ptr<xmlChar, xmlFreeFunc> text(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(&node)),
                                                     xmlFree);
    return FromXml(text.get());
}

XmlElement ReadElement(const xmlNode& node)
{
    XmlElement element{ReadName(node), ReadText(node), {}, {}};
    for (const xmlAttr* attribute = node.properties; attribute != nullptr; attribute = attribute->next)
        element.attributes.emplace(ReadName(*attribute), ReadText(*attribute));
    for (const xmlNode* child = node.children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            element.children.push_back(ReadElement(*child));
    return element;
}

std::optional<XmlElement> Parse(std::string_view source, const char* encoding, int options)
{
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);

    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(source.data(), static_cast<int>(source.size()), nullptr, encoding,
                      options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    // A document with a DOCTYPE is refused, so no entity that it declares itself reaches the tree.
    if (!document || document->intSubset != nullptr)
        return std::nullopt;
    const xmlNode* const root = xmlDocGetRootElement(document.get());
    if (root == nullptr)
        return std::nullopt;
    return ReadElement(*root);
}

} // namespace

std::optional<XmlElement> ParseXmlText(const std::u16string& text)
{
    // The text is UTF-8 by now, whatever encoding its declaration names, so the declaration must
    // be ignored.
    return Parse(Narrow(text, CodePage::Utf8), "UTF-8", XML_PARSE_IGNORE_ENC);
}

std::optional<XmlElement> ParseXmlBytes(std::span<const uint8_t> bytes)
{
    // With no encoding given, the parser goes by the byte order mark or the declaration.
    return Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, nullptr, 0);
}

} // namespace ZRV::Platform
