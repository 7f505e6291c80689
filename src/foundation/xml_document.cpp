/*
 * Loads XML text into a tree under a nameless holder element and looks elements up by path. The
 * holder lets a path begin with the root's own name.
 */
#include "foundation/xml_document.h"

#include "foundation/file.h"

namespace ZRV
{

bool CXmlDocument::LoadFileW(const CHeapStringW& path)
{
    const auto content = ReadWholeFile(path);
    return LoadXml(content ? DecodeTextToWide(*content, CodePage::Utf8) : nullptr);
}

bool CXmlDocument::LoadXml(const CHeapStringW& text)
{
    // Cleared before parsing, so a failed load leaves no root, and pointers from the last load end
    // here either way.
    document.children.clear();
    auto root = text.IsEmpty() ? std::nullopt : Platform::ParseXmlText(text.Get());
    if (root)
        document.children.push_back(std::move(*root));
    return root.has_value();
}

const XmlElement* CXmlDocument::GetRoot() const
{
    return document.children.empty() ? nullptr : &document.children.front();
}

const XmlElement* CXmlDocument::SelectConnectivity() const
{
    return SelectSingleElement(&document, "Camera_Interface_Application/camera/connectivity");
}

const XmlElement* SelectSingleElement(const XmlElement* node, std::string_view path)
{
    if (node == nullptr || path.empty())
        return node;

    const std::string_view step = path.substr(0, path.find('/'));
    const std::u16string name = Platform::Widen(step);
    // The last step has no slash after it: for "b" the step plus one is 2, and the minimum keeps
    // it at 1.
    path.remove_prefix(std::min(step.size() + 1, path.size()));
    // A child with the right name but without the rest of the path does not end the search; its
    // next sibling is tried.
    for (const XmlElement& child : node->children)
        if (const XmlElement* const match = child.name == name ? SelectSingleElement(&child, path) : nullptr)
            return match;
    return nullptr;
}

std::string GetElementText(const XmlElement& element)
{
    constexpr const char* kWhiteSpace = " \t\r\n";
    std::string text = Platform::Narrow(element.text);
    // For blank text the search answers npos, and npos + 1 wraps to 0, so everything is erased.
    text.erase(text.find_last_not_of(kWhiteSpace) + 1);
    text.erase(0, text.find_first_not_of(kWhiteSpace));
    return text;
}

} // namespace ZRV
