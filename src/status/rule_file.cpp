// Reading a rule file into the store.
#include "foundation/file.h"
#include "status/hardware_status.h"

#include <cstdlib>
#include <mutex>

namespace ZRV::SDK
{
namespace
{

using Platform::XmlElement;

std::string GetAttribute(const XmlElement& element, const char16_t* name, const char* fallback = "")
{
    const auto found = element.attributes.find(name);
    return found != element.attributes.end() ? Platform::Narrow(found->second) : fallback;
}

/// As atol() reads it on Windows.
int32_t ToNumber(const std::string& text)
{
    return static_cast<int32_t>(std::clamp<int64_t>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

/// The value whose number is the text's place among the words.
template <class Value>
Value ToChoice(std::string_view text, std::initializer_list<std::string_view> words, Value fallback)
{
    const auto* const found = std::ranges::find(words, text);
    return found != words.end() ? static_cast<Value>(found - words.begin()) : fallback;
}

} // namespace

bool CHardwareStatus::LoadSurveillanceConfig(const char* path)
{
    const auto content = ReadWholeFile(CHeapStringA(path).ToWide());
    const auto root = content ? Platform::ParseXmlBytes(*content) : std::nullopt;
    if (root)
        AddRules(*root);
    return root.has_value();
}

void CHardwareStatus::AddRules(const XmlElement& root)
{
    Items items;
    if (root.name == u"KorvexSurveillanceConfig")
        for (const XmlElement& child : root.children)
            if (child.name == u"Category")
                ParseCategory(child, items);

    const std::scoped_lock guard(lock);
    ruleSet.splice(ruleSet.end(), items);
    configured = true;
}

void CHardwareStatus::ParseCategory(const XmlElement& category, Items& items)
{
    if (!category.attributes.contains(u"name"))
        return;
    for (const XmlElement& child : category.children)
        if (child.name == u"Data")
            items.push_back(ParseData(child, GetAttribute(category, u"name")));
}

CSurveillanceData CHardwareStatus::ParseData(const XmlElement& data, const std::string& category)
{
    CSurveillanceData item(category, GetAttribute(data, u"designation"));
    for (const XmlElement& child : data.children)
    {
        if (child.name == u"State")
            item.AddState(ParseState(child));
        else if (child.name == u"LogValue")
        {
            item.restricted = GetAttribute(child, u"restricted") == "true";
            item.logVariable = RegisterVariable(GetAttribute(child, u"datakey"));
        }
    }
    return item;
}

CSurveillanceState CHardwareStatus::ParseState(const XmlElement& state)
{
    CSurveillanceState parsed;
    parsed.status = ToChoice(GetAttribute(state, u"status"), {"info", "ok", "warning", "alarm"}, parsed.status);
    parsed.message = GetAttribute(state, u"message");
    for (const XmlElement& child : state.children)
    {
        if (child.name != u"predicate")
            continue;
        const SPredicate predicate = ParsePredicate(child);
        if (std::ranges::find(parsed.predicates, predicate) == parsed.predicates.end())
            parsed.predicates.push_back(predicate);
    }
    return parsed;
}

SPredicate CHardwareStatus::ParsePredicate(const XmlElement& predicate)
{
    return {.logical = ToChoice(GetAttribute(predicate, u"logical"), {"", "Or", "And"}, SPredicate::Logical::None),
            .variable = RegisterVariable(GetAttribute(predicate, u"datakey")),
            .op = ToChoice(GetAttribute(predicate, u"operator"),
                           {"greater", "equal", "lesser", "not_equal", "greater_equal", "lesser_equal"},
                           SPredicate::Operator::Unknown),
            .threshold = ToNumber(GetAttribute(predicate, u"threshold")),
            .bitPosition = ToNumber(GetAttribute(predicate, u"bitposition", "-1"))};
}

} // namespace ZRV::SDK
