// Reading single elements of small XML files.
#pragma once

#include "foundation/heap_string.h"
#include "platform/xml.h"

namespace ZRV
{

using Platform::XmlElement;

/// One thread at a time. Its elements live until the next load.
class CXmlDocument
{
public:
    /// The file is UTF-8, or UTF-16 with a byte order mark. @return False when it is missing or not well-formed.
    bool LoadFile(const CHeapStringA& path) { return LoadFileW(path.ToWide()); }
    bool LoadFileW(const CHeapStringW& path);
    bool LoadXml(const CHeapStringW& text);

    /// These two answer null when there is no such element.
    const XmlElement* GetRoot() const;
    const XmlElement* SelectConnectivity() const;

private:
    XmlElement document; ///< The root is its only child.
};

/// Follows element names with slashes between them. @return The first match; null for none and for a null node.
const XmlElement* SelectSingleElement(const XmlElement* node, std::string_view path);

/// The element's text without the white space around it.
std::string GetElementText(const XmlElement& element);

} // namespace ZRV
