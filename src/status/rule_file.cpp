// Reading a rule file into the store.
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/logger.h"
#include "status/hardware_status.h"

#include <cstdlib>
#include <mutex>

namespace ZRV::SDK
{
namespace
{

using Platform::XmlElement;

constexpr uint32_t kUnknownStatus = UINT32_MAX;

std::optional<std::string> FindAttribute(const XmlElement& element, const char16_t* name)
{
    const auto found = element.attributes.find(name);
    return found != element.attributes.end() ? std::optional(Platform::Narrow(found->second)) : std::nullopt;
}

std::string GetAttribute(const XmlElement& element, const char16_t* name, const char* fallback = "")
{
    return FindAttribute(element, name).value_or(fallback);
}

/// As atol() reads it on Windows.
int32_t ToNumber(const std::string& text)
{
    return static_cast<int32_t>(std::clamp<int64_t>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

/// Whether atol() reads all of the text.
bool IsWholeNumber(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    if (text.starts_with('+') || text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && std::ranges::all_of(text, [](char each) { return each >= '0' && each <= '9'; });
}

/// The value whose number is the text's place among the words.
template <class Value>
Value ToChoice(std::string_view text, std::initializer_list<std::string_view> words, Value fallback)
{
    const auto* const found = std::ranges::find(words, text);
    return found != words.end() ? static_cast<Value>(found - words.begin()) : fallback;
}

/// The attribute as a log line shows it.
std::string Describe(const char* name, const std::optional<std::string>& value)
{
    return value ? FormatText("%s \"%s\"", name, value->c_str()) : FormatText("%s missing", name);
}

} // namespace

/// Where an element stands in its file, so that a line of the log leads to it.
struct CHardwareStatus::RulePlace
{
    /// The file's texts are written escaped: a character reference such as &#10; would otherwise start a line.
    void Report(const std::string& problem) const
    {
        std::string place = FormatText("Category \"%s\", Data %d \"%s\"", category.c_str(), data, designation.c_str());
        if (state != 0)
            place += FormatText(", State %d", state);
        if (predicate != 0)
            place += FormatText(", predicate %d", predicate);
        else if (state == 0)
            place += ", LogValue";
        // The names and values come from the file, and stay within their line of the log whatever they hold.
        Logger().LogStr(LogLevel::Failure, "Surveillance rule %s", EscapeControls(place + ": " + problem).c_str());
    }

    void CheckVariable(const std::optional<std::string>& name) const
    {
        if (!IsDecodedVariable(name.value_or("")))
            Report(Describe("datakey", name) + (name ? " names no variable" : "") + ", its value stays -1");
    }

    std::string category;
    std::string designation;
    int32_t data = 0; ///< Each of these counts from 1 among the elements of its name; 0 outside one.
    int32_t state = 0;
    int32_t predicate = 0;
};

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
    const auto name = FindAttribute(category, u"name");
    if (!name)
        return;
    RulePlace place;
    place.category = *name;
    for (const XmlElement& child : category.children)
        if (child.name == u"Data")
        {
            ++place.data;
            items.push_back(ParseData(child, place));
        }
}

CSurveillanceData CHardwareStatus::ParseData(const XmlElement& data, RulePlace place)
{
    place.designation = GetAttribute(data, u"designation");
    CSurveillanceData item(place.category, place.designation);
    for (const XmlElement& child : data.children)
    {
        if (child.name == u"State")
        {
            ++place.state;
            item.AddState(ParseState(child, place));
        }
        else if (child.name == u"LogValue")
        {
            const auto name = FindAttribute(child, u"datakey");
            RulePlace logValue = place;
            logValue.state = 0;
            logValue.CheckVariable(name);
            item.restricted = GetAttribute(child, u"restricted") == "true";
            item.logVariable = RegisterVariable(name.value_or(""));
        }
    }
    return item;
}

CSurveillanceState CHardwareStatus::ParseState(const XmlElement& state, RulePlace place)
{
    CSurveillanceState parsed;
    const auto status = FindAttribute(state, u"status");
    parsed.status = ToChoice(status.value_or(""), {"info", "ok", "warning", "alarm"}, kUnknownStatus);
    if (parsed.status == kUnknownStatus)
    {
        // A state without a status is there to inform.
        if (status)
            place.Report(Describe("status", status) + " is unknown, read as info");
        parsed.status = QC_SURVEILLANCE_INFO;
    }
    parsed.message = GetAttribute(state, u"message");
    for (const XmlElement& child : state.children)
    {
        if (child.name != u"predicate")
            continue;
        ++place.predicate;
        const SPredicate predicate = ParsePredicate(child, place);
        if (std::ranges::find(parsed.predicates, predicate) == parsed.predicates.end())
            parsed.predicates.push_back(predicate);
    }
    return parsed;
}

SPredicate CHardwareStatus::ParsePredicate(const XmlElement& predicate, const RulePlace& place)
{
    const auto name = FindAttribute(predicate, u"datakey");
    place.CheckVariable(name);
    const auto op = FindAttribute(predicate, u"operator");
    const auto known =
        ToChoice(op.value_or(""), {"greater", "equal", "lesser", "not_equal", "greater_equal", "lesser_equal"},
                 SPredicate::Operator::Unknown);
    if (known == SPredicate::Operator::Unknown)
        place.Report(Describe("operator", op) + (op ? " is unknown" : "") + ", the predicate never holds");

    const std::string threshold = GetAttribute(predicate, u"threshold");
    const int32_t value = ToNumber(threshold);
    if (!threshold.empty() && !IsWholeNumber(threshold))
        place.Report(FormatText("threshold \"%s\" is no number, read as %d", threshold.c_str(), value));
    else if (!threshold.empty() && std::strtoll(threshold.c_str(), nullptr, 10) != value)
        place.Report(FormatText("threshold \"%s\" is out of range, read as %d", threshold.c_str(), value));

    return {.logical = ToChoice(GetAttribute(predicate, u"logical"), {"", "Or", "And"}, SPredicate::Logical::None),
            .variable = RegisterVariable(name.value_or("")),
            .op = known,
            .threshold = value,
            .bitPosition = ToNumber(GetAttribute(predicate, u"bitposition", "-1"))};
}

} // namespace ZRV::SDK
