// The system's XML reader. It refuses a document type declaration, so it never reads an external entity.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ZRV::Platform
{

struct XmlElement
{
    std::u16string name;
    std::u16string text; ///< Of the element and all that is inside it.
    std::map<std::u16string, std::u16string> attributes;
    std::vector<XmlElement> children;
};

/// Parses text that is already decoded. @return The root element; nothing when the document is not well-formed.
std::optional<XmlElement> ParseXmlText(const std::u16string& text);

/// Parses the bytes of a file, in the encoding that they declare.
std::optional<XmlElement> ParseXmlBytes(std::span<const uint8_t> bytes);

} // namespace ZRV::Platform
