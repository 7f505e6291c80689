#include "platform/xml.h"

#include "platform/windows/wide.h"

#include <cstring>
#include <memory>

#include <windows.h>

#include <msxml2.h>
#include <wrl/client.h>

namespace ZRV::Platform
{
namespace
{

using Microsoft::WRL::ComPtr;

// The toolchain has no library of the identifiers of MSXML 6.
constexpr GUID kDomDocument60{0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr GUID kDocumentInterface{0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

struct ComFailure
{
};

void Check(HRESULT result)
{
    if (FAILED(result))
        throw ComFailure();
}

/// COM for the calling thread. A thread that is already in the multithreaded apartment stays there.
class ComScope
{
public:
    ComScope() = default;
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    ~ComScope()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }

private:
    HRESULT result = CoInitialize(nullptr);
};

using SystemString = std::unique_ptr<wchar_t, decltype(&SysFreeString)>;

std::u16string ReadText(IXMLDOMNode& node, HRESULT (IXMLDOMNode::*get)(BSTR*))
{
    BSTR text = nullptr;
    Check((node.*get)(&text));
    return FromWide(SystemString(text, SysFreeString).get());
}

XmlElement ReadElement(IXMLDOMNode& node)
{
    XmlElement element{ReadText(node, &IXMLDOMNode::get_nodeName), ReadText(node, &IXMLDOMNode::get_text), {}, {}};

    ComPtr<IXMLDOMNamedNodeMap> attributes;
    Check(node.get_attributes(&attributes));
    LONG count = 0;
    Check(attributes->get_length(&count));
    for (LONG i = 0; i < count; ++i)
    {
        ComPtr<IXMLDOMNode> attribute;
        Check(attributes->get_item(i, &attribute));
        if (attribute)
            element.attributes.emplace(ReadText(*attribute.Get(), &IXMLDOMNode::get_nodeName),
                                       ReadText(*attribute.Get(), &IXMLDOMNode::get_text));
    }

    ComPtr<IXMLDOMNode> child;
    Check(node.get_firstChild(&child));
    while (child)
    {
        DOMNodeType type{};
        Check(child->get_nodeType(&type));
        if (type == NODE_ELEMENT)
            element.children.push_back(ReadElement(*child.Get()));
        ComPtr<IXMLDOMNode> next;
        Check(child->get_nextSibling(&next));
        child = next;
    }
    return element;
}

/// `load(document, loaded)` hands the source to a new document.
template <class Load>
std::optional<XmlElement> Parse(Load load)
try
{
    const ComScope com;
    ComPtr<IXMLDOMDocument2> document;
    Check(CoCreateInstance(kDomDocument60, nullptr, CLSCTX_ALL, kDocumentInterface,
                           reinterpret_cast<void**>(document.GetAddressOf())));
    Check(document->put_async(VARIANT_FALSE));
    Check(document->put_validateOnParse(VARIANT_FALSE));
    Check(document->put_resolveExternals(VARIANT_FALSE));
    Check(document->put_preserveWhiteSpace(VARIANT_TRUE));

    VARIANT_BOOL loaded = VARIANT_FALSE;
    Check(load(*document.Get(), &loaded));
    if (loaded == VARIANT_FALSE)
        return std::nullopt;

    ComPtr<IXMLDOMDocumentType> declaration;
    ComPtr<IXMLDOMElement> root;
    Check(document->get_doctype(&declaration));
    Check(document->get_documentElement(&root));
    if (declaration || !root)
        return std::nullopt;
    return ReadElement(*root.Get());
}
catch (const ComFailure&)
{
    return std::nullopt;
}

} // namespace

std::optional<XmlElement> ParseXmlText(const std::u16string& text)
{
    return Parse([&](IXMLDOMDocument2& document, VARIANT_BOOL* loaded) {
        const SystemString source(SysAllocString(AsWide(text)), SysFreeString);
        return source ? document.loadXML(source.get(), loaded) : E_OUTOFMEMORY;
    });
}

std::optional<XmlElement> ParseXmlBytes(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return std::nullopt;
    return Parse([&](IXMLDOMDocument2& document, VARIANT_BOOL* loaded) {
        const std::unique_ptr<SAFEARRAY, decltype(&SafeArrayDestroy)> array(
            SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size())), SafeArrayDestroy);
        if (!array)
            return E_OUTOFMEMORY;
        std::memcpy(array->pvData, bytes.data(), bytes.size());
        VARIANT source{};
        V_VT(&source) = VT_ARRAY | VT_UI1;
        V_ARRAY(&source) = array.get();
        return document.load(source, loaded);
    });
}

} // namespace ZRV::Platform
