#include "foundation/config.h"

#include "foundation/file.h"
#include "foundation/logger.h"
#include "foundation/path.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ZRV
{
namespace
{

constexpr CConfigProvider<CConfigCSV> kCsvProvider;

using CConfigProviderRegistry = std::array<std::pair<std::string_view, const CConfigProviderBase*>, 1>;
constexpr CConfigProviderRegistry kProviders{{{".CSV", &kCsvProvider}}};

std::string FindConfigFile(const char* name)
{
    if (TextOrEmpty(name).starts_with('.'))
        return name;
    std::string path = JoinPath(Platform::Narrow(GetSDKFolder().Text()), name);
    if (PathExistsA(path.c_str()))
        return path;
    return JoinPath(Platform::Narrow(GetExecutableFolderW().Text()), name);
}

/// Removes the text up to the separator, and the separator. @return That text; all of it when there is no separator.
std::string_view ConsumeField(std::string_view& text, char separator)
{
    const std::string_view field = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return field;
}

/// As strtod(), but with a point or a comma for the decimal separator, whatever the locale: files are written in the
/// locale of the process that writes them, so that one file reads the same in every process.
double ReadReal(std::string text)
{
    const std::string_view separator = std::localeconv()->decimal_point;
    for (size_t found = 0; (found = text.find_first_of(".,", found)) != std::string::npos; found += separator.size())
        text.replace(found, 1, separator);
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

bool CSection::GetValue(const char* key, std::string& value) const
{
    const auto found = values.find(key);
    if (found != values.end())
        value = found->second;
    return found != values.end();
}

bool CSection::GetInt(const char* key, int32_t* value) const
{
    using Limits = std::numeric_limits<int32_t>;
    std::string text;
    if (!GetValue(key, text))
        return false;
    if (value != nullptr)
        *value = static_cast<int32_t>(
            std::clamp<int64_t>(std::strtoll(text.c_str(), nullptr, 0), Limits::min(), Limits::max()));
    return true;
}

bool CSection::GetDouble(const char* key, double* value) const
{
    std::string text;
    if (!GetValue(key, text))
        return false;
    if (value != nullptr)
        *value = ReadReal(text);
    return true;
}

void CSection::SetValue(std::string_view key, std::string_view value)
{
    values[std::string(key)] = value;
}

void CSection::SetDouble(const char* key, double value)
{
    SetValue(key, std::to_string(value));
}

CSection* CSection::GetSection(const char* childName) const
{
    const auto found = children.find(childName);
    return found != children.end() ? found->second.get() : nullptr;
}

CSection* CSection::GetSectionAt(int32_t index) const
{
    return index >= 0 && index < std::ssize(children) ? std::next(children.begin(), index)->second.get() : nullptr;
}

CSection& CSection::MakeSection(std::string_view childName)
{
    const std::string key(childName);
    if (!children.contains(key))
        children.emplace(key, std::make_unique<CSection>(key));
    return *children.at(key);
}

void CSection::Clear()
{
    values.clear();
    children.clear();
}

std::unique_ptr<CConfig> CConfig::Open(const char* name)
{
    const std::string path = FindConfigFile(name);
    const CConfigProviderBase* const provider = CConfigProviderBase::Find(CHeapStringA(path).Extension());
    if (provider == nullptr)
        return nullptr;

    std::unique_ptr<CConfig> config = provider->Create();
    if (!config->Load(path.c_str()))
        return nullptr;
    config->foundAt = path;
    return config;
}

bool CConfigCSV::Load(const char* path)
{
    const auto content = ReadWholeFile(CHeapStringA(path).ToWide());
    Parse(content ? AsText(*content) : "", path);
    return content.has_value();
}

void CConfigCSV::Parse(std::string_view text, const char* path)
{
    Clear();
    for (int32_t number = 1; !text.empty(); ++number)
    {
        std::string_view line = ConsumeField(text, '\n');
        line.remove_suffix(line.ends_with('\r') ? 1 : 0);
        if (line.empty() || line.starts_with('#'))
            continue;
        if (std::ranges::count(line, ';') < 2)
        {
            Trace("%s(%d) : Error reading configuration file line=\"%s\"\n", path, number, line);
            continue;
        }
        CSection& section = MakeSection(ConsumeField(line, ';'));
        const std::string_view key = ConsumeField(line, ';');
        section.SetValue(key, ConsumeField(line, ';'));
    }
}

std::string CConfigCSV::Format() const
{
    std::string text;
    for (const auto& [sectionName, section] : GetChildren())
        for (const auto& [key, value] : section->GetValues())
            text += FormatText("%s;%s;%s;\r\n", sectionName, key, value);
    return text;
}

bool CConfigCSV::Save(const char* path) const
try
{
    if (WriteWholeFile(CHeapStringA(path).ToWide(), AsBytes(Format())))
        return true;
    Trace("Unable to open file \"%s\" for writing.\n", path);
    return false;
}
catch (...)
{
    Trace("Exception while saving file \"%s\".\n", path);
    return false;
}

const CConfigProviderBase* CConfigProviderBase::Find(std::string_view extension)
{
    for (const auto& [known, provider] : kProviders)
        if (EqualsIgnoringCase(extension, known))
            return provider;
    return nullptr;
}

CSection ReadConfigSection(const char* sectionName, const char* fileName)
{
    const auto config = CConfig::Open(fileName);
    CSection* const section = config ? config->GetSection(sectionName) : nullptr;
    return section != nullptr ? std::move(*section) : CSection();
}

} // namespace ZRV
